#pragma once
// The game scene as `tilebrawl --headless` runs it, for the match benchmarks: a fresh profile
// in memory, the systems the scene needs with drawing off, and the scene registered with
// `options` (the autopilot is the caller's choice).

#include <cstdint>
#include <memory>
#include <utility>

#include "app/game_scene.h"
#include "common/config.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/render/headless_render_backend.h"
#include "platform/render/render_system.h"
#include "platform/storage/player_prefs.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/ui_system.h"
#include "progression/player_data.h"

namespace tb::bench {

inline std::unique_ptr<Engine> MakeHeadlessGame(uint64_t seed, GameSceneOptions options) {
  PlayerPrefs::OpenInMemory();
  Config::Reset();
  PlayerData::ResetInstance();
  EngineDef def;
  def.seed = seed;
  auto engine = std::make_unique<Engine>(std::move(def));
  engine->AddSystem<InputSystem>();
  engine->AddSystem<UiSystem>();
  engine->AddSystem<TweenSystem>();
  engine->AddSystem<AudioSystem>(std::make_unique<HeadlessAudioBackend>());
  engine->AddSystem<RenderSystem>(std::make_unique<HeadlessRenderBackend>(1280, 720)).SetDrawing(false);
  RegisterGameScene(*engine, std::move(options));
  return engine;
}

}  // namespace tb::bench
