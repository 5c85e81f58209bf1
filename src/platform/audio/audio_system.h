#pragma once
// AudioSystem: the engine's audio backend, and the clock of the headless one (real frame
// time: sounds go on while game time stands still). AudioSources of an engine without an
// audio system add a headless one on first play.

#include <memory>

#include "platform/audio/audio_backend.h"
#include "platform/core/engine.h"

namespace tb {

class AudioSystem final : public EngineSystem {
 public:
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  // The device backend when a device opens, else headless with one log line.
  static std::unique_ptr<AudioBackend> OpenDeviceOrHeadless();

  void OnFrameBegin() override;
  int order() const override { return -50; }

  AudioBackend& backend() { return *backend_; }
  // Stops every sound of every source.
  void StopAll() { backend_->StopAll(); }
  // Holds what plays now (a paused match) and lets it go on; sounds started between play.
  void PauseAll() { backend_->PauseAll(); }
  void ResumeAll() { backend_->ResumeAll(); }

  // This engine's audio system, added (headless) when there is none.
  static AudioSystem& Of(Engine& engine);

 private:
  std::unique_ptr<AudioBackend> backend_;
};

}  // namespace tb
