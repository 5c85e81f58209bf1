#pragma once
// AudioBackend: where sounds play. The SDL_mixer one uses a device; the headless one keeps
// the same observable state (what plays, for how long, looping or not) on a clock the audio
// system advances by real (unscaled) frame time. A voice is one playing of a clip; its id
// goes stale when the voice stops or its channel is taken.

#include <cstdint>

namespace tb {

class AudioClip;

using VoiceId = uint32_t;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  // Does the work a first play would need for this clip at this pitch (resampling).
  virtual void Prepare(const AudioClip& clip, float pitch) = 0;
  // Starts the clip from its beginning; `restart` is the caller's previous voice, which is
  // stopped and whose channel is reused. 0 when nothing could play.
  virtual VoiceId Play(const AudioClip& clip, float pitch, float volume, bool loop, VoiceId restart) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void StopAll() = 0;
  // Holds every voice playing now where it is (it still counts as playing); voices started
  // afterwards play as usual. ResumeAll lets the held ones go on.
  virtual void PauseAll() = 0;
  virtual void ResumeAll() = 0;
  virtual int playingCount() const = 0;
  // Real time passed (the headless clock); device backends ignore it.
  virtual void Advance(float /*seconds*/) {}
};

}  // namespace tb
