// One engine frame with 1,000 updating components, and the allocations a steady frame makes.

#include <benchmark/benchmark.h>

#include "support/alloc_counter.h"
#include "platform/core/engine.h"

namespace tb {
namespace {

class Spinner final : public Component {
 public:
  // Scaled by the frame's time, so a 1/60 s frame adds 90 / 60 = 1.5 to the angle.
  void Update() override { transform().SetLocalRotation(transform().localRotation() + Time::DeltaTime() * 90.0f); }
};

class Mover final : public Component {
 public:
  void FixedUpdate() override { transform().Translate({0.01f, 0, 0}); }
};

// The coroutine keeps the reference, not a copy, and never returns by itself, so the int must
// outlive the routine. Here it is a member of the component that starts it.
Routine Ticker(int& n) {
  for (;;) {
    co_await WaitSeconds(0.05f);
    ++n;
  }
}

class Ticking final : public Component {
 public:
  void Start() override { StartRoutine(Ticker(ticks)); }
  int ticks = 0;
};

void FillScene(Engine& engine, int count) {
  for (int i = 0; i < count; ++i) {
    GameObject& o = engine.CreateObject("spinner");
    o.AddComponent<Spinner>();
    // Of 1,000 objects, 100 get a Mover and 20 a Ticking. Multiples of 50 are multiples of 10 too,
    // so those 20 carry all three components.
    if (i % 10 == 0) o.AddComponent<Mover>();
    if (i % 50 == 0) o.AddComponent<Ticking>();
  }
}

void BM_EngineFrame1000(benchmark::State& state) {
  Engine engine;
  const int count = 1000;
  FillScene(engine, count);
  engine.RunFrames(10);  // starts, routine frames, vectors at their size

  long long before = bench::allocations.load();
  for (auto _ : state) engine.Frame(1.0f / 60.0f);
  long long made = bench::allocations.load() - before;

  // Rate and invert together give time / (components * iterations): a 50 us frame over 1,000
  // spinners reads as 50n. The movers' and routines' cost is spread over the spinners too.
  state.counters["ns_per_component_update"] = benchmark::Counter(
      static_cast<double>(count) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocations_per_frame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
  if (made != 0) state.SkipWithError("a steady-state frame allocated");
}
BENCHMARK(BM_EngineFrame1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tb

BENCHMARK_MAIN();
