#include "platform/audio/sdl_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"

namespace tb {
namespace {
constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kMixChannels = 48;
// Voice ids: channel in the low byte, that channel's play count above it.
VoiceId MakeVoice(int channel, uint32_t generation) { return (generation << 8) | static_cast<uint32_t>(channel); }
}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  // No format changes allowed: SDL converts for the device, and our clips are made for this.
  if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kChannels, 1024, nullptr, 0) != 0) {
    if (error) *error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
  // Keeps the number of channels the mixer actually granted; generation_ must stay the same
  // length, since it is indexed by channel.
  b->channels_ = Mix_AllocateChannels(kMixChannels);
  b->generation_.assign(b->channels_, 0);
  return b;
}

// Playback stops before the chunks are freed, and the chunks go before the mixer closes. The
// sample buffers outlive this body, as chunks_ is destroyed after it.
SdlAudioBackend::~SdlAudioBackend() {
  Mix_HaltChannel(-1);
  for (auto& [key, c] : chunks_)
    if (c.chunk) Mix_FreeChunk(c.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::Chunk(const AudioClip& clip, float pitch) {
  if (pitch <= 0) pitch = 1;
  // Pitch is keyed in thousandths, so 1.0 and 1.0004 share one chunk.
  auto key = std::make_pair(&clip, static_cast<int>(std::lround(pitch * 1000)));
  auto it = chunks_.find(key);
  if (it != chunks_.end()) return it->second.chunk;
  // The entry is made before converting and stays after a failure, so a clip that cannot be
  // decoded is tried and logged once per pitch key.
  Converted& c = chunks_[key];
  if (clip.hasSamples()) {
    c.pcm = ResamplePcm16(clip.samples().data(), clip.frames(), clip.channels(), clip.frequency(), pitch, kChannels,
                          kRate);
  } else if (!clip.path().empty()) {
    // Compressed clips: the mixer decodes them to the device format, then we resample.
    Mix_Chunk* decoded = Mix_LoadWAV(clip.path().c_str());
    if (!decoded) {
      Log::Error("Audio clip '" + clip.name() + "' could not be decoded: " + Mix_GetError());
      return nullptr;
    }
    const auto* s = reinterpret_cast<const int16_t*>(decoded->abuf);
    // alen counts bytes; a stereo 16-bit frame takes 4, so 4000 bytes are 1000 frames.
    c.pcm = ResamplePcm16(s, decoded->alen / (2 * kChannels), kChannels, kRate, pitch, kChannels, kRate);
    Mix_FreeChunk(decoded);
  }
  if (c.pcm.empty()) return nullptr;
  // The mixer keeps a pointer to these samples instead of copying them, so c.pcm must not be
  // resized or freed while the chunk exists.
  c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.pcm.data()), static_cast<Uint32>(c.pcm.size() * 2));
  return c.chunk;
}

void SdlAudioBackend::Prepare(const AudioClip& clip, float pitch) {
  // Converting every clip of a scene at once costs tens of milliseconds before its first
  // frame; queue it instead and convert a few per frame (a clip played first converts then).
  if (pitch <= 0) pitch = 1;
  if (chunks_.count(std::make_pair(&clip, static_cast<int>(std::lround(pitch * 1000))))) return;
  for (const auto& p : pending_)
    if (p.first == &clip && p.second == pitch) return;
  pending_.emplace_back(&clip, pitch);
}

// The seconds are ignored. The clock is checked after each conversion, so at least one queued clip
// is handled per call and a long one can overrun the 1.5 ms.
void SdlAudioBackend::Advance(float) {
  if (pending_.empty()) return;
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::microseconds(1500);
  size_t done = 0;
  while (done < pending_.size()) {
    Chunk(*pending_[done].first, pending_[done].second);
    ++done;
    if (Clock::now() >= until) break;
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(done));
}

// Id 0x0302 means channel 2, generation 3. Once that channel's generation moves to 4, the id no
// longer matches and gives -1.
int SdlAudioBackend::ChannelOf(VoiceId voice) const {
  if (!voice) return -1;
  int ch = static_cast<int>(voice & 0xff);
  if (ch >= channels_ || MakeVoice(ch, generation_[ch]) != voice) return -1;
  return ch;
}

// The chunk is fetched before the old voice is halted, yet the old voice stops even if there is no
// chunk. With nothing to reuse, -1 asks the mixer for a free channel.
VoiceId SdlAudioBackend::Play(const AudioClip& clip, float pitch, float volume, bool loop, VoiceId restart) {
  Mix_Chunk* chunk = Chunk(clip, pitch);
  int reuse = ChannelOf(restart);
  if (reuse >= 0) Mix_HaltChannel(reuse);
  if (!chunk) return 0;
  int ch = Mix_PlayChannel(reuse, chunk, loop ? -1 : 0);
  if (ch < 0 && channels_ < 255) {
    // Every channel busy: add more rather than cut a sound the game asked for.
    channels_ = Mix_AllocateChannels(std::min(255, channels_ + 16));
    generation_.resize(channels_, 0);
    ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  }
  if (ch < 0) return 0;
  // Volume belongs to the channel and outlasts a sound, so it is set on every play; 0.5 of the
  // maximum 128 is 64.
  Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  // Raising the count before making the id gives channel 0 a first id of 256, distinct from 0 for
  // no voice.
  generation_[ch] = (generation_[ch] + 1) & 0xffffff;
  return MakeVoice(ch, generation_[ch]);
}

void SdlAudioBackend::Stop(VoiceId voice) {
  int ch = ChannelOf(voice);
  if (ch >= 0) {
    Mix_HaltChannel(ch);
    // Makes the stopped id stale, so it cannot affect a later sound on this channel.
    generation_[ch] = (generation_[ch] + 1) & 0xffffff;
  }
}

bool SdlAudioBackend::IsPlaying(VoiceId voice) const {
  int ch = ChannelOf(voice);
  // A sound that ended by itself keeps a matching generation, so the mixer must be asked as well.
  return ch >= 0 && Mix_Playing(ch) != 0;
}

void SdlAudioBackend::SetVolume(VoiceId voice, float volume) {
  int ch = ChannelOf(voice);
  if (ch >= 0) Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlAudioBackend::StopAll() {
  Mix_HaltChannel(-1);
  for (auto& g : generation_) g = (g + 1) & 0xffffff;
}

// A channel started while others are held plays: Mix_PlayChannel clears its pause.
void SdlAudioBackend::PauseAll() { Mix_Pause(-1); }

void SdlAudioBackend::ResumeAll() { Mix_Resume(-1); }

int SdlAudioBackend::playingCount() const { return Mix_Playing(-1); }

}  // namespace tb
