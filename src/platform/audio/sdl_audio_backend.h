#pragma once
// SDL_mixer backend: one mixer channel per playing voice, 16-bit stereo at 44.1 kHz. Each
// clip is converted (and resampled for its pitch, as the mixer has no pitch control) once,
// on first use or in the frames after Prepare (a short slice of each frame), and kept for the
// process.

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
  void PauseAll() override;
  void ResumeAll() override;
  int playingCount() const override;
  // Converts prepared clips for a short slice of the frame.
  void Advance(float seconds) override;
  // Clips prepared but not converted yet.
  size_t pendingCount() const { return pending_.size(); }

 private:
  SdlAudioBackend() = default;
  Mix_Chunk* Chunk(const AudioClip& clip, float pitch);
  int ChannelOf(VoiceId voice) const;

  struct Converted {
    std::vector<int16_t> pcm;
    Mix_Chunk* chunk = nullptr;
  };
  std::map<std::pair<const AudioClip*, int>, Converted> chunks_;
  std::vector<std::pair<const AudioClip*, float>> pending_;  // prepared, not yet converted
  std::vector<uint32_t> generation_;  // per channel; a voice id carries its channel's
  int channels_ = 0;
};

}  // namespace tb
