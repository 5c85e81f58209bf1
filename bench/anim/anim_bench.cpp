// Four fighters with hats, one frame: updating their animations (callbacks included) without
// drawing, then drawing them with the software renderer at 1280x720. A steady frame must
// not allocate.

#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skeleton_loader.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/render/camera.h"
#include "platform/render/headless_render_backend.h"
#include "platform/render/render_system.h"
#include "platform/render/sdl_render_backend.h"
#include "support/alloc_counter.h"

namespace tb {
namespace {

struct Dress {
  const char* body;
  const char* weapon;
  const char* suffix;
};
constexpr std::array<Dress, 4> kDresses = {{{"Blue", "", ""},
                                            {"Jinx", "steel_sword", "_sword"},
                                            {"Red", "ak47", "_gun"},
                                            {"Knight", "thunder_gloves", "_punch"}}};
// Each fighter goes through these, one after the other, the way a fight switches states.
constexpr std::array<const char*, 6> kCycle = {"run", "attack_1", "attack_2", "jump_2", "power_4", "idle"};

// A fighter that moves on to its next animation when one completes, and follows the hat.
class Brawler final : public Component {
 public:
  SkeletonAnimation* body = nullptr;
  SkeletonAnimation* hat = nullptr;
  const char* suffix = "";
  int step = 0;
  int blows = 0;
  std::array<std::string, kCycle.size()> names;

  void Begin() {
    for (size_t i = 0; i < kCycle.size(); ++i) names[i] = std::string(kCycle[i]) + suffix;
    Next();
  }
  void Next() {
    const std::string& name = names[static_cast<size_t>(step++) % names.size()];
    TrackEntry e = body->SetAnimation(0, name, false);
    e.SetComplete([this](TrackEntry) { Next(); });
    e.SetEvent([this](TrackEntry, const EventData&) { ++blows; });
  }
  void LateUpdate() override {
    Vector3 tip;
    if (body->TryGetBoneWorldPosition("hat_tip", tip)) hat->transform().SetPosition(tip);
  }
};

void Populate(Engine& engine) {
  Resources::SetRoot(TILEBRAWL_ASSET_DIR);
  for (size_t i = 0; i < kDresses.size(); ++i) {
    const Dress& d = kDresses[i];
    GameObject& fighter = engine.CreateObject("fighter");
    fighter.transform().SetPosition({-6.0f + 4.0f * static_cast<float>(i), -3, 0});
    if (i % 2) fighter.transform().SetLocalScale({-1, 1, 1});
    auto& body = fighter.AddComponent<SkeletonAnimation>();
    body.Initialize("skeletons/fighter.json");
    body.SetSortingLayer("Character");
    body.SetTimeScale(2);  // the game's rate for fighters
    std::string_view parts[2] = {d.body, d.weapon};
    body.SetCombinedSkin("character-combined", std::span<const std::string_view>(parts, *d.weapon ? 2 : 1));
    GameObject& hatObject = engine.CreateObject("hat");
    hatObject.transform().SetLocalScale(fighter.transform().localScale());
    auto& hat = hatObject.AddComponent<SkeletonAnimation>();
    hat.Initialize("skeletons/hat.json");
    hat.SetSortingLayer("Character");
    hat.SetSortingOrder(1);
    char id[16];
    std::snprintf(id, sizeof id, "%02d", static_cast<int>(i * 5 + 3));
    hat.SetAnimation(0, id, true);
    auto& brawler = fighter.AddComponent<Brawler>();
    brawler.body = &body;
    brawler.hat = &hat;
    brawler.suffix = d.suffix;
    brawler.Begin();
  }
}

void Measure(benchmark::State& state, Engine& engine) {
  engine.RunFrames(240);  // every animation of the cycle played once: buffers at their size
  long long before = bench::allocations.load();
  for (auto _ : state) engine.Frame(1.0f / 60);
  long long perFrame = (bench::allocations.load() - before) / static_cast<long long>(state.iterations());
  state.counters["allocations_per_frame"] = static_cast<double>(perFrame);
  if (auto* render = engine.GetSystem<RenderSystem>())
    state.counters["triangles"] = static_cast<double>(render->lastFrame().triangles);
  if (perFrame != 0) state.SkipWithError("a steady-state frame allocated");
}

// Animation only: the state machines, events and completions, poses and bone transforms.
void BM_FourFightersWithHats_Update(benchmark::State& state) {
  Engine engine;
  Populate(engine);
  Measure(state, engine);
}
BENCHMARK(BM_FourFightersWithHats_Update)->Unit(benchmark::kMicrosecond);

std::unique_ptr<Engine> DrawingEngine(bool withFighters, bool software) {
  auto engine = std::make_unique<Engine>();
  std::unique_ptr<RenderBackend> backend;
  if (software) backend = SdlRenderBackend::Offscreen(1280, 720);
  else backend = std::make_unique<HeadlessRenderBackend>(1280, 720);
  if (!backend) return nullptr;
  engine->AddSystem<RenderSystem>(std::move(backend));
  Camera& cam = engine->CreateObject("camera").AddComponent<Camera>();
  cam.orthographicSize = 5.5f;  // the match camera: about 65 pixels per unit at 720 high
  if (withFighters) Populate(*engine);
  return engine;
}

// The same frame with the drawing work of ours (meshes built and handed to a backend that
// only counts them): what the animation runtime costs before any pixel is filled.
void BM_FourFightersWithHats_HeadlessDraw(benchmark::State& state) {
  auto engine = DrawingEngine(true, false);
  Measure(state, *engine);
}
BENCHMARK(BM_FourFightersWithHats_HeadlessDraw)->Unit(benchmark::kMicrosecond);

// The same frame drawn with the software renderer (clearing the 1280x720 target included).
void BM_FourFightersWithHats_SoftwareFrame(benchmark::State& state) {
  auto engine = DrawingEngine(true, true);
  if (!engine) return state.SkipWithError("no offscreen renderer");
  Measure(state, *engine);
}
BENCHMARK(BM_FourFightersWithHats_SoftwareFrame)->Unit(benchmark::kMicrosecond);

// The empty frame on the same renderer, to tell what the fighters themselves cost.
void BM_EmptySoftwareFrame(benchmark::State& state) {
  auto engine = DrawingEngine(false, true);
  if (!engine) return state.SkipWithError("no offscreen renderer");
  Measure(state, *engine);
}
BENCHMARK(BM_EmptySoftwareFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tb

BENCHMARK_MAIN();
