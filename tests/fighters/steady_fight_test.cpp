// A fight once warmed up allocates nothing: two fighters trading blows with a weapon each,
// their strikes, hits, damage numbers and animation names all made before the counted frames.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "fighters/fight_fixture.h"

// The replaced operators pair malloc with free; the compiler cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};
}  // namespace

void* operator new(std::size_t n) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace tb::test {
namespace {

TEST(SteadyFightTest, TradingBlowsWithWeaponsAllocatesNothingOnceWarm) {
  struct Case {
    ItemType striker, struck;
  } cases[] = {{ItemType::None, ItemType::None}, {ItemType::Sword, ItemType::Punch}, {ItemType::Gun2, ItemType::FireSword}};
  for (const Case& c : cases) {
    FightFixture f;
    f.AddGround(-20, 20);
    // The striker walks in and strikes; the anchored one stays in reach however hard it is hit.
    ScriptedFighter& striker = f.AddBot({0, 0.05f}, true);
    ScriptedFighter& struck = f.AddBot({1.2f, 0.05f}, false);
    struck.anchored = true;
    f.StartMatch();
    FightFixture::SetHealth(striker, 1000000);
    FightFixture::SetHealth(struck, 1000000);
    striker.hasItemType = c.striker;
    struck.hasItemType = c.struck;
    striker.target = &struck;
    struck.target = &striker;
    auto strike = [&](int frames) {
      for (int i = 0; i < frames; ++i) {
        if (i % 20 == 0) striker.AttackOnce();
        if (i % 20 == 10) struck.AttackOnce();
        striker.Walk(striker.transform().position().x < 0.4f ? 1.0f : 0.0f);
        f.Step();
      }
    };
    strike(600);
    const int hpBefore = struck.currentHp;
    allocations = 0;
    counting = true;
    strike(600);
    counting = false;
    EXPECT_LT(struck.currentHp, hpBefore) << "no blow landed: " << EnumName(c.striker);
    EXPECT_EQ(allocations.load(), 0) << EnumName(c.striker) << " against " << EnumName(c.struck);
  }
}

}  // namespace
}  // namespace tb::test
