#pragma once
// AudioSource: one sound channel on an object — a clip with volume (0..1), pitch and loop.
// Play starts the clip from its beginning (a source already playing restarts); Stop ends
// it; disabling or destroying the source stops it too. Pitch and loop apply from the next
// Play; volume also to what is playing.

#include "platform/audio/audio_backend.h"
#include "platform/core/component.h"

namespace tb {

class AudioClip;
class AudioSystem;

class AudioSource final : public Component {
 public:
  const AudioClip* clip() const { return clip_; }
  void SetClip(const AudioClip* clip);
  float volume() const { return volume_; }
  void SetVolume(float volume);
  // A gain over the volume (a player's music or effects level), 0..1; the voice plays at
  // volume × gain, at once for what is playing.
  float mixGain() const { return gain_; }
  void SetMixGain(float gain);
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool playOnAwake = false;

  void Play();
  void Stop();
  bool isPlaying() const;
  // The backend's voice of the last play (0: none), to ask the backend about it.
  VoiceId voice() const { return voice_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  AudioSystem& system() const;

  const AudioClip* clip_ = nullptr;
  float volume_ = 1;
  float gain_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  VoiceId voice_ = 0;
};

}  // namespace tb
