// Whole headless matches of the game scene: the autopilot pressing the HUD's buttons for the
// player and three bots playing by their rules, as `tilebrawl --headless --matches N` plays
// them. The scene's start-up and the countdown are not timed; the fighting is, from the start
// signal to the decision (or 45 s of game). Reports matches simulated per second, the time a
// 45 s match takes at that pace, and the heap allocations per frame after warm-up.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/game_scene.h"
#include "common/config.h"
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
#include "platform/ui/ui_system.h"
#include "progression/player_data.h"
#include "support/alloc_counter.h"
#include "support/headless_game.h"

namespace tb {
namespace {

constexpr float kGameFrame = 1.0f / 60;
constexpr int kMatchFrames = 45 * 60;
// Frames of fighting left out of the allocation count while pools and lists fill.
constexpr int kWarmUpFrames = 120;

struct GameMatchRun {
  std::unique_ptr<Engine> engine;
  bool decided = false;

  explicit GameMatchRun(uint64_t seed) {
    GameSceneOptions options;
    options.arena = 1 + static_cast<int>(seed % 6);
    options.autopilot = true;
    options.onResult = [this](const MatchOutcome&) { decided = true; };
    engine = bench::MakeHeadlessGame(seed, std::move(options));
    engine->scenes().LoadScene(kGameScene);
    // The countdown: until the start signal.
    for (int i = 0; i < 60 * 10; ++i) {
      engine->Frame(kGameFrame);
      if (GameManager::instance() && GameManager::instance()->gameState == GameState::Playing) break;
    }
  }
};

void BM_GameMatch(benchmark::State& state) {
  Resources::SetRoot(TILEBRAWL_ASSET_DIR);
  // Quiet, but without keeping the lines: a capture's own strings would count as the game's.
  const bool console = Log::ConsoleEnabled();
  Log::SetConsoleEnabled(false);
  using Clock = std::chrono::steady_clock;
  Clock::duration fighting{};
  long long allocations = 0, countedFrames = 0, frames = 0;
  int matches = 0, undecided = 0;
  uint64_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    GameMatchRun run(seed++);
    if (!GameManager::instance() || GameManager::instance()->gameState != GameState::Playing) {
      state.SkipWithError("the match never started");
      break;
    }
    state.ResumeTiming();
    auto t0 = Clock::now();
    long long before = 0;
    int i = 0;
    for (; i < kMatchFrames && !run.decided; ++i) {
      if (i == kWarmUpFrames) before = bench::allocations.load();
      const long long mark = bench::allocations.load();
      run.engine->Frame(kGameFrame);
      // The frame that decides the match builds its result and banner: not a steady frame.
      if (run.decided && i >= kWarmUpFrames) before += bench::allocations.load() - mark;
    }
    fighting += Clock::now() - t0;
    frames += i;
    if (i > kWarmUpFrames) {
      allocations += bench::allocations.load() - before;
      countedFrames += i - kWarmUpFrames;
    }
    ++matches;
    undecided += !run.decided;
    state.PauseTiming();
    run.engine.reset();
    state.ResumeTiming();
  }
  const double seconds = std::chrono::duration<double>(fighting).count();
  const double gameSeconds = static_cast<double>(frames) * kGameFrame;
  state.counters["matches_per_s"] = seconds > 0 ? matches / seconds : 0;
  state.counters["ms_per_45s_match"] = gameSeconds > 0 ? 1000 * seconds / gameSeconds * 45 : 0;
  state.counters["game_s_per_match"] = matches > 0 ? gameSeconds / matches : 0;
  state.counters["allocations_per_frame"] =
      countedFrames > 0 ? static_cast<double>(allocations) / static_cast<double>(countedFrames) : 0;
  state.counters["undecided"] = undecided;
  Log::SetConsoleEnabled(console);
}
BENCHMARK(BM_GameMatch)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tb

BENCHMARK_MAIN();
