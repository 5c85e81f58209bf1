/*
 * Simulates playback as a list of voices whose positions move only in Advance. A voice counts as
 * playing while it is listed, held or not, so stopping and running out both work by erasing it,
 * and a stale id finds nothing.
 */
#include "platform/audio/headless_audio_backend.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"

namespace tb {

VoiceId HeadlessAudioBackend::Play(const AudioClip& clip, float pitch, float volume, bool loop, VoiceId restart) {
  Stop(restart);
  // A 2 s clip at pitch 2 lasts 1 s.
  float length = clip.length() / (pitch > 0 ? pitch : 1.0f);
  // The old voice is already gone here, even when nothing new starts. A looping clip of zero
  // length is still listed and plays until stopped.
  if (length <= 0 && !loop) return 0;
  ++started_;
  voices_.push_back({next_, length, 0, volume, loop});
  return next_++;
}

void HeadlessAudioBackend::Stop(VoiceId voice) {
  if (voice) std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

const HeadlessAudioBackend::Voice* HeadlessAudioBackend::Find(VoiceId id) const {
  for (const auto& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

bool HeadlessAudioBackend::IsPlaying(VoiceId voice) const { return voice && Find(voice); }

void HeadlessAudioBackend::SetVolume(VoiceId voice, float volume) {
  for (auto& v : voices_)
    if (v.id == voice) v.volume = volume;
}

void HeadlessAudioBackend::StopAll() { voices_.clear(); }

void HeadlessAudioBackend::PauseAll() {
  for (auto& v : voices_) v.held = true;
}

void HeadlessAudioBackend::ResumeAll() {
  for (auto& v : voices_) v.held = false;
}

int HeadlessAudioBackend::playingCount() const { return static_cast<int>(voices_.size()); }

void HeadlessAudioBackend::Advance(float seconds) {
  if (seconds <= 0) return;
  for (auto& v : voices_) {
    if (v.held) continue;
    v.position += seconds;
    // A 2 s loop at 1.5 s, advanced by 1 s, wraps to 0.5 s. Zero length is left out because fmod
    // by 0 gives NaN.
    if (v.loop && v.length > 0) v.position = std::fmod(v.position, v.length);
  }
  std::erase_if(voices_, [](const Voice& v) { return !v.held && !v.loop && v.position >= v.length; });
}

float HeadlessAudioBackend::Position(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->position : -1;
}

float HeadlessAudioBackend::Volume(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->volume : 0;
}

}  // namespace tb
