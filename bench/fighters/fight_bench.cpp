// Two fighters trading blows on the fight fixture: the cost of one simulated frame (physics,
// logic, animation, effects, pools), and the heap allocations of a frame once warmed up.

#include <benchmark/benchmark.h>

#include "fighters/fight_fixture.h"
#include "support/alloc_counter.h"

namespace tb::test {
namespace {

void Trade(ScriptedFighter& a) {
  if (a.characterState == CharacterState::Idle && a.doneAttack) a.AttackOnce();
}

void BM_TwoFightersTradingBlows(benchmark::State& state) {
  FightFixture f;
  f.AddGround(-20, 20);
  ScriptedFighter& a = f.AddBot({-0.7f, 0.05f}, true);
  ScriptedFighter& b = f.AddBot({0.7f, 0.05f}, false);
  a.anchored = b.anchored = true;
  f.StartMatch();
  for (ScriptedFighter* c : {&a, &b}) FightFixture::SetHealth(*c, 100000000);
  // Warm up: every pool and list grows to its peak, every animation name is composed.
  for (int i = 0; i < 600; ++i) {
    Trade(a);
    Trade(b);
    f.Step();
  }
  const int hpBefore = a.currentHp + b.currentHp;
  long long before = bench::allocations.load();
  for (auto _ : state) {
    Trade(a);
    Trade(b);
    f.Step();
  }
  long long made = bench::allocations.load() - before;
  state.counters["allocations_per_frame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
  state.counters["blows_landed"] = static_cast<double>(hpBefore - a.currentHp - b.currentHp > 0);
  if (made != 0) state.SkipWithError("a fight frame allocated after warm-up");
  if (hpBefore == a.currentHp + b.currentHp && state.iterations() > 200) state.SkipWithError("no blow landed");
}
BENCHMARK(BM_TwoFightersTradingBlows)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tb::test

BENCHMARK_MAIN();
