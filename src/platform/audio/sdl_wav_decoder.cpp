// WAV decoding through SDL: every encoding SDL reads, converted to 16-bit samples.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "platform/audio/audio_clip.h"

namespace tb {

namespace {

// SDL sizes its buffers by what the chunks claim, so a few damaged bytes could ask for
// gigabytes: the file must be a RIFF WAVE (SDL also takes headerless variants) whose every
// chunk fits in it. Empty when it is, else the problem.
std::string WavChunksProblem(const std::vector<uint8_t>& b) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return "not a WAV file (no RIFF WAVE header)";
  size_t pos = 12;
  while (b.size() - pos >= 8) {
    const uint8_t* p = b.data() + pos;
    uint64_t length = p[4] | (p[5] << 8) | (p[6] << 16) | (uint64_t(p[7]) << 24);
    if (length > b.size() - pos - 8) {
      std::string id;
      for (int i = 0; i < 4; ++i) id += (p[i] >= 32 && p[i] < 127) ? static_cast<char>(p[i]) : '?';
      return "WAV chunk '" + id + "' claims " + std::to_string(length) + " bytes; the file has " +
             std::to_string(b.size() - pos - 8) + " after it (damaged or cut short)";
    }
    pos += 8 + static_cast<size_t>(length) + (length & 1);
    if (pos >= b.size()) break;
  }
  return {};
}

}  // namespace

std::unique_ptr<AudioClip> AudioClip::FromWav(const std::vector<uint8_t>& bytes, std::string_view name,
                                              std::string* error) {
  auto fail = [&](std::string why) -> std::unique_ptr<AudioClip> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return fail("WAV file too large");
  if (std::string problem = WavChunksProblem(bytes); !problem.empty()) return fail(std::move(problem));
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return fail(SDL_GetError());
  SDL_AudioSpec spec{};
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) return fail(SDL_GetError());
  struct Freer {
    Uint8* p;
    ~Freer() { SDL_FreeWAV(p); }
  } freer{buf};
  if (!FormatSupported(spec.freq, spec.channels))
    return fail("WAV of " + std::to_string(spec.channels) + " channels at " + std::to_string(spec.freq) +
                " Hz; 1 to " + std::to_string(kMaxChannels) + " channels at " + std::to_string(kMinFrequency) +
                " to " + std::to_string(kMaxFrequency) + " Hz are played");
  // A data chunk may be empty (and SDL then hands back no buffer at all).
  if (!buf || len == 0) return fail("WAV without sound data");
  SDL_AudioCVT cvt;
  int rc = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, spec.channels, spec.freq);
  if (rc < 0) return fail(SDL_GetError());
  std::vector<int16_t> samples;
  if (rc == 0) {
    samples.resize(len / 2);
    if (!samples.empty()) std::memcpy(samples.data(), buf, samples.size() * 2);
  } else {
    if (len > static_cast<Uint32>(std::numeric_limits<int>::max() / std::max(1, cvt.len_mult)))
      return fail("WAV too long to convert");
    std::vector<Uint8> work(static_cast<size_t>(len) * cvt.len_mult);
    std::memcpy(work.data(), buf, len);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(len);
    if (SDL_ConvertAudio(&cvt) != 0) return fail(SDL_GetError());
    // Fewer bytes than one sample convert to none at all.
    samples.resize(static_cast<size_t>(cvt.len_cvt) / 2);
    if (!samples.empty()) std::memcpy(samples.data(), work.data(), samples.size() * 2);
  }
  // Fewer bytes than one whole frame: nothing to play.
  if (samples.size() < static_cast<size_t>(spec.channels)) return fail("WAV without sound data");
  return std::make_unique<AudioClip>(std::string(name), spec.freq, spec.channels, std::move(samples));
}

}  // namespace tb
