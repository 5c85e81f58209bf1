// A whole headless practice match, 45 s of game (2250 fixed steps, 2700 frames of 1/60 s)
// with the player running to and fro and striking, beside raw Box2D stepping the same
// bodies (the arena's static boxes and four fighters) in the same run. The scene's start-up
// (its first frame) is not timed. Reports both times, their ratio (target: at most 3) and
// the allocations of the match's frames.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <vector>

#include "app/practice_scene.h"
#include "common/config.h"
#include "fighters/character.h"
#include "match/game_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/input/input_system.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_2d.h"
#include "platform/render/headless_render_backend.h"
#include "platform/render/render_system.h"
#include "platform/storage/player_prefs.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/ui_system.h"
#include "support/alloc_counter.h"
#include "support/raw_box2d.h"

namespace tb {
namespace {

constexpr int kFrames = 2700;  // 45 s at 60 frames a second
constexpr int kSteps = 2250;   // the fixed steps of 0.02 s those frames make
constexpr float kStep = 0.02f;

// The engine of a headless run (as the game makes it for --headless), in practice.
struct Practice {
  std::unique_ptr<Engine> engine;
  InputSystem* input = nullptr;

  Practice() {
    PlayerPrefs::OpenInMemory();
    Config::Reset();
    EngineDef def;
    def.seed = 2;  // a layout where the scripted runs meet a dummy (at 1 they miss every one)
    engine = std::make_unique<Engine>(std::move(def));
    input = &engine->AddSystem<InputSystem>();
    engine->AddSystem<UiSystem>();
    engine->AddSystem<TweenSystem>();
    engine->AddSystem<AudioSystem>(std::make_unique<HeadlessAudioBackend>());
    engine->AddSystem<RenderSystem>(std::make_unique<HeadlessRenderBackend>(1280, 720)).SetDrawing(false);
    RegisterPracticeScene(*engine);
    engine->scenes().LoadScene("practice");
    engine->Frame(1.0f / 60);  // the scene is built and awakes
  }

  // The player runs right and left and taps attack.
  void Frame(int i) {
    if (i % 150 == 60) input->InjectKey(KeyCode::D, (i / 150) % 2 == 0);
    if (i % 150 == 120) input->InjectKey(KeyCode::A, (i / 150) % 2 == 1);
    if (i % 40 == 0) input->InjectKey(KeyCode::J, true);
    if (i % 40 == 5) input->InjectKey(KeyCode::J, false);
    engine->Frame(1.0f / 60);
  }
};

// Raw Box2D: the arena's static shapes as the practice engine made them, and four fighters
// (body, feet and front probes) that run back and forth.
struct RawMatch {
  b2World world{b2Vec2(0, -9.81f)};
  bench::CountingListener listener;
  std::vector<b2Body*> fighters;
  int staticShapes = 0;

  explicit RawMatch(Engine& arena) {
    world.SetContactListener(&listener);
    std::vector<Collider2D*> all;
    arena.FindObjectsOfType(all);
    for (const Collider2D* c : all) {
      if (c->attachedRigidbody() || !c->inWorld()) continue;
      b2BodyDef def;
      Vector3 p = c->transform().position();
      def.position.Set(p.x, p.y);
      b2Body* body = world.CreateBody(&def);
      for (int i = 0; i < c->shapeCount(); ++i) {
        ColliderShape s = c->shape(i);
        if (s.kind != ColliderShape::Kind::Box) continue;
        bench::AddBox(body, s.center, s.size, c->gameObject().layer(), c->isTrigger(), c->friction());
        ++staticShapes;
      }
    }
    std::vector<Character*> people;
    arena.FindObjectsOfType(people);
    for (size_t i = 0; i < 4; ++i) {
      Vector3 at = i < people.size() ? people[i]->transform().position() : Vector3{static_cast<float>(i) * 3, 8, 0};
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position.Set(at.x, at.y);
      def.fixedRotation = true;
      def.gravityScale = 10;
      b2Body* b = world.CreateBody(&def);
      bench::AddBox(b, {0, 0.8f}, {0.8f, 1.6f}, PhysicsLayer::kFighter, false, 0);
      bench::AddBox(b, {0, 0}, {0.5f, 0.3f}, PhysicsLayer::kProbe, true, 0);
      bench::AddBox(b, {0.7f, 0.5f}, {0.4f, 0.4f}, PhysicsLayer::kProbe, true, 0);
      fighters.push_back(b);
    }
  }

  void Step(int n) {
    for (size_t i = 0; i < fighters.size(); ++i) {
      float dir = ((n / 90 + static_cast<int>(i)) % 2) ? 1.0f : -1.0f;
      fighters[i]->SetLinearVelocity(b2Vec2(6 * dir, fighters[i]->GetLinearVelocity().y));
    }
    world.Step(kStep, 8, 3);
  }
};

void BM_PracticeMatch45s(benchmark::State& state) {
  Resources::SetRoot(TILEBRAWL_ASSET_DIR);
  // No sink and no console: trace lines are not built (a capture would store each one).
  Log::SetConsoleEnabled(false);
  using Clock = std::chrono::steady_clock;
  Clock::duration inMatch{}, inRaw{};
  long long allocations = 0;
  int landed = 0, shapes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Practice practice;
    RawMatch raw(*practice.engine);
    shapes = raw.staticShapes;
    state.ResumeTiming();
    long long before = bench::allocations.load();
    auto t0 = Clock::now();
    for (int i = 0; i < kFrames; ++i) practice.Frame(i);
    auto t1 = Clock::now();
    allocations += bench::allocations.load() - before;
    for (int n = 0; n < kSteps; ++n) raw.Step(n);
    auto t2 = Clock::now();
    inMatch += t1 - t0;
    inRaw += t2 - t1;
    state.PauseTiming();
    if (GameManager::instance())
      for (MatchFighter* f : GameManager::instance()->characters) {
        const auto* c = static_cast<const Character*>(f);
        landed += c->currentHp < c->hp;
      }
    benchmark::DoNotOptimize(raw.listener.count);
    state.ResumeTiming();
  }
  const double runs = static_cast<double>(state.iterations());
  const double matchMs = std::chrono::duration<double, std::milli>(inMatch).count() / runs;
  const double rawMs = std::chrono::duration<double, std::milli>(inRaw).count() / runs;
  state.counters["match_ms"] = matchMs;
  state.counters["raw_box2d_ms"] = rawMs;
  state.counters["ratio"] = rawMs > 0 ? matchMs / rawMs : 0;
  state.counters["arena_boxes"] = shapes;
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / runs / kFrames;
  Log::SetConsoleEnabled(true);
  if (landed == 0) state.SkipWithError("nobody was hurt: the match did not play");
}
BENCHMARK(BM_PracticeMatch45s)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tb

BENCHMARK_MAIN();
