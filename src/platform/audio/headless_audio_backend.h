#pragma once
// Plays nothing, but a voice "plays" for the clip's length at its pitch (forever when it
// loops) on the clock that Advance moves.

#include <vector>

#include "platform/audio/audio_backend.h"

namespace tb {

class HeadlessAudioBackend final : public AudioBackend {
 public:
  // Room for a busy match's voices, so a blow's sound allocates nothing.
  HeadlessAudioBackend() { voices_.reserve(64); }
  const char* name() const override { return "headless"; }
  void Prepare(const AudioClip&, float) override {}
  VoiceId Play(const AudioClip& clip, float pitch, float volume, bool loop, VoiceId restart) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetVolume(VoiceId voice, float volume) override;
  void StopAll() override;
  void PauseAll() override;
  void ResumeAll() override;
  int playingCount() const override;
  void Advance(float seconds) override;

  // Seconds into the voice's clip (wrapped for loops), or -1 when it is not playing.
  float Position(VoiceId voice) const;
  float Volume(VoiceId voice) const;
  // How many plays were started in total (restarts included).
  int playsStarted() const { return started_; }

 private:
  struct Voice {
    VoiceId id;
    float length, position, volume;
    bool loop;
    bool held = false;  // paused by PauseAll
  };
  const Voice* Find(VoiceId id) const;
  std::vector<Voice> voices_;
  VoiceId next_ = 1;
  int started_ = 0;
};

}  // namespace tb
