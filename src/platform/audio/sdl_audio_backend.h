#pragma once
// SDL_mixer backend: one mixer channel per playing voice, 16-bit stereo at 44.1 kHz. Each
// clip is converted (and resampled for its pitch, as the mixer has no pitch control) once,
// on first use or Prepare, and kept for the process.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/audio_backend.h"

struct Mix_Chunk;

namespace tb {

class SdlAudioBackend final : public AudioBackend {
 public:
  // Opens the default device; null and `error` when there is none (the caller then goes on
  // without sound).
  static std::unique_ptr<SdlAudioBackend> Open(std::string* error = nullptr);
  ~SdlAudioBackend() override;

  const char* name() const override { return "sdl-mixer"; }
  void Prepare(const AudioClip& clip, float pitch) override;
  VoiceId Play(const AudioClip& clip, float pitch, float volume, bool loop, VoiceId restart) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetVolume(VoiceId voice, float volume) override;
  void StopAll() override;
  int playingCount() const override;

 private:
  SdlAudioBackend() = default;
  Mix_Chunk* Chunk(const AudioClip& clip, float pitch);
  int ChannelOf(VoiceId voice) const;

  struct Converted {
    std::vector<int16_t> pcm;
    Mix_Chunk* chunk = nullptr;
  };
  std::map<std::pair<const AudioClip*, int>, Converted> chunks_;
  std::vector<uint32_t> generation_;  // per channel; a voice id carries its channel's
  int channels_ = 0;
};

}  // namespace tb
