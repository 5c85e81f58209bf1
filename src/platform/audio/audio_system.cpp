/*
 * Owns the backend that audio sources play through and forwards unscaled frame time to it once per
 * frame.
 */
#include "platform/audio/audio_system.h"

#include "platform/audio/headless_audio_backend.h"
#include "platform/audio/sdl_audio_backend.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace tb {

// A null backend becomes a headless one, so backend_ can be dereferenced without a check.
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<HeadlessAudioBackend>()) {}

std::unique_ptr<AudioBackend> AudioSystem::OpenDeviceOrHeadless() {
  std::string error;
  if (auto device = SdlAudioBackend::Open(&error)) return device;
  Log::Notice("Audio: no sound device (" + error + "), playing silently");
  return std::make_unique<HeadlessAudioBackend>();
}

void AudioSystem::OnFrameBegin() { backend_->Advance(Time::UnscaledDeltaTime()); }

// Whichever caller comes first on an engine without an audio system creates the headless one.
AudioSystem& AudioSystem::Of(Engine& engine) {
  if (auto* s = engine.GetSystem<AudioSystem>()) return *s;
  return engine.AddSystem<AudioSystem>(std::make_unique<HeadlessAudioBackend>());
}

}  // namespace tb
