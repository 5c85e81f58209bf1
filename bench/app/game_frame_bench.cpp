// One frame of a headless match: the player's fighter played by the autopilot through the
// HUD's buttons, three bots, the HUD's clock and upkeep, physics, animation, at 60 frames a
// second. Only frames of a running match with all four fighters standing at their start are
// timed (the frame in which one falls included); then the game scene is loaded again, as
// the next match does, and played untimed through its curtain, its banner and two seconds
// of fighting. One engine serves every match, as in a run. Reports the time per frame and the heap allocations per timed frame,
// counted at malloc level (SDL, Box2D and SQLite included; target 0).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>
#include <utility>

#include "app/game_scene.h"
#include "common/config.h"
#include "common/object_pool.h"
#include "fighters/player.h"
#include "match/game_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/input/input_system.h"
#include "platform/render/headless_render_backend.h"
#include "platform/render/render_system.h"
#include "platform/storage/player_prefs.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "progression/player_data.h"
#include "support/alloc_counter.h"
#include "support/headless_game.h"

namespace tb {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kWarmFrames = 120;      // of fighting, before the timed frames
constexpr int kMostFramesPerMatch = 1800;

// A headless game scene as `--headless --scene game` makes it.
struct HeadlessMatch {
  std::unique_ptr<Engine> engine;

  HeadlessMatch() {
    GameSceneOptions options;
    options.autopilot = true;
    engine = bench::MakeHeadlessGame(1, std::move(options));
  }

  static int Standing() {
    int n = 0;
    if (GameManager* gm = GameManager::instance())
      for (MatchFighter* c : gm->characters) n += c->IsLive();
    return n;
  }
  static bool Playing() { return GameManager::instance() && GameManager::instance()->gameState == GameState::Playing; }
  // Loads the game scene, plays through the curtain and the banner, then a little fighting;
  // false when the match never starts.
  // Bots that walk and strike at once can lose a fighter in the untimed seconds: such a
  // match is skipped for the next one.
  bool Next() {
    for (int attempt = 0; attempt < 20; ++attempt) {
      if (ObjectPool::Instance) ObjectPool::Instance->ReleaseAll();
      engine->scenes().LoadScene(kGameScene);
      engine->Frame(kFrame);  // the load happens in a frame
      for (int i = 0; i < 60 * 10 && !Playing(); ++i) engine->Frame(kFrame);
      for (int i = 0; i < kWarmFrames && Playing(); ++i) engine->Frame(kFrame);
      if (Playing() && Standing() == 4) return true;
    }
    return false;
  }
};

void BM_GameMatchFrame(benchmark::State& state) {
  Resources::SetRoot(TILEBRAWL_ASSET_DIR);
  // No log sink and no console: trace lines are not even built, as in a normal run.
  Log::SetConsoleEnabled(false);
  auto match = std::make_unique<HeadlessMatch>();
  bool started = false;
  int framesHere = 0;
  long long allocations = 0, frames = 0, matches = 0, falls = 0;
  long long steadyAllocations = 0, fallFrames = 0;  // frames in which nobody fell
  for (auto _ : state) {
    if (!started || !HeadlessMatch::Playing() || HeadlessMatch::Standing() < 4 || framesHere >= kMostFramesPerMatch) {
      state.PauseTiming();
      if (started) falls += HeadlessMatch::Standing() < 4;
      started = true;
      if (!match->Next()) {
        state.SkipWithError("the match did not start with four fighters");
        break;
      }
      ++matches;
      framesHere = 0;
      state.ResumeTiming();
    }
    const long long before = bench::allocations.load(std::memory_order_relaxed);
    match->engine->Frame(kFrame);
    const long long made = bench::allocations.load(std::memory_order_relaxed) - before;
    allocations += made;
    if (HeadlessMatch::Standing() == 4) steadyAllocations += made;
    else ++fallFrames;
    ++frames;
    ++framesHere;
  }
  match.reset();
  Log::SetConsoleEnabled(true);
  state.counters["allocations_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
  // A fall costs its first-use names and, for the player's kill, the rank points written to
  // the profile (SQLite allocates for the write); every other frame should cost nothing.
  const long long steadyFrames = frames - fallFrames;
  state.counters["steady_allocations_per_frame"] =
      steadyFrames ? static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames) : 0;
  state.counters["allocations"] = static_cast<double>(allocations);
  state.counters["matches"] = static_cast<double>(matches);
  state.counters["falls"] = static_cast<double>(falls);
  state.counters["steady_allocations"] = static_cast<double>(steadyAllocations);
}
BENCHMARK(BM_GameMatchFrame)->Unit(benchmark::kMicrosecond);

// The layout of the match HUD's canvases as a frame asks for it, in a running match: with
// nothing changed (the last layout stands) and with one widget moved every frame (the tree is
// laid out again). Reports the widgets and the layouts made per frame.
void BM_HudLayout(benchmark::State& state) {
  Resources::SetRoot(TILEBRAWL_ASSET_DIR);
  Log::SetConsoleEnabled(false);
  const bool change = state.range(0) != 0;
  auto match = std::make_unique<HeadlessMatch>();
  if (!match->Next()) {
    state.SkipWithError("the match did not start with four fighters");
    Log::SetConsoleEnabled(true);
    return;
  }
  std::vector<Canvas*> canvases;
  match->engine->FindObjectsOfType(canvases);
  std::erase_if(canvases, [](Canvas* c) { return c->renderMode != CanvasRenderMode::ScreenSpace || c->parentCanvas(); });
  Transform* moved = nullptr;
  int widgets = 0;
  for (Canvas* c : canvases) {
    std::vector<RectTransform*> rects;
    c->gameObject().GetComponentsInChildren(rects);
    widgets += static_cast<int>(rects.size());
    if (!moved && c->transform().childCount() > 0) moved = c->transform().GetChild(0);
  }
  if (!moved) {
    state.SkipWithError("no HUD canvas");
    Log::SetConsoleEnabled(true);
    return;
  }
  for (Canvas* c : canvases) c->UpdateLayout();
  int64_t passesBefore = 0;
  for (Canvas* c : canvases) passesBefore += c->layoutPasses();
  const Vector3 home = moved->localPosition();
  long long frames = 0;
  for (auto _ : state) {
    if (change) moved->SetLocalPosition({home.x + static_cast<float>(frames % 2), home.y, home.z});
    for (Canvas* c : canvases) c->UpdateLayout();
    ++frames;
  }
  moved->SetLocalPosition(home);
  int64_t passes = -passesBefore;
  for (Canvas* c : canvases) passes += c->layoutPasses();
  state.counters["canvases"] = static_cast<double>(canvases.size());
  state.counters["widgets"] = widgets;
  state.counters["layouts_per_frame"] = frames ? static_cast<double>(passes) / static_cast<double>(frames) : 0;
  match.reset();
  Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_HudLayout)->ArgName("changed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tb

BENCHMARK_MAIN();
