/*
 * Forwards a component's sound settings to the engine's audio backend, addressing what plays by
 * the voice id of the last Play. Volume, gain and pitch are stored first, so values set while
 * silent reach the backend with the next Play.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"

namespace tb {

AudioSystem& AudioSource::system() const { return AudioSystem::Of(engine()); }

void AudioSource::SetClip(const AudioClip* clip) {
  if (clip_ == clip) return;
  Stop();
  clip_ = clip;
  if (clip_) system().backend().Prepare(*clip_, pitch_);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (voice_) system().backend().SetVolume(voice_, volume_ * gain_);
}

void AudioSource::SetMixGain(float gain) {
  gain_ = std::clamp(gain, 0.0f, 1.0f);
  if (voice_) system().backend().SetVolume(voice_, volume_ * gain_);
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = pitch > 0 ? pitch : 1;
  if (clip_) system().backend().Prepare(*clip_, pitch_);
}

void AudioSource::Play() {
  if (!clip_ || !isActiveAndEnabled()) return;
  // Passing the old voice lets the backend replace it, so a replay does not layer over itself.
  voice_ = system().backend().Play(*clip_, pitch_, volume_ * gain_, loop_, voice_);
}

void AudioSource::Stop() {
  if (!voice_) return;
  // Looks the system up directly, since system() would add a missing one just to stop a sound.
  if (auto* s = engine().GetSystem<AudioSystem>()) s->backend().Stop(voice_);
  voice_ = 0;
}

bool AudioSource::isPlaying() const {
  if (!voice_) return false;
  auto* s = engine().GetSystem<AudioSystem>();
  return s && s->backend().IsPlaying(voice_);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace tb
