#pragma once
// The systems a headless game scene needs in a test: input, widgets, tweens and a renderer
// that lays out but draws nothing.

#include <memory>

#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/render/headless_render_backend.h"
#include "platform/render/render_system.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/ui_system.h"

namespace tb::test {

inline void AddHeadlessGameSystems(Engine& engine) {
  engine.AddSystem<InputSystem>();
  engine.AddSystem<UiSystem>();
  engine.AddSystem<TweenSystem>();
  engine.AddSystem<RenderSystem>(std::make_unique<HeadlessRenderBackend>(1280, 720)).SetDrawing(false);
}

}  // namespace tb::test
