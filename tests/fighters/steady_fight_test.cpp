// A fight once warmed up allocates nothing: two fighters trading blows with a weapon each,
// their strikes, hits, damage numbers and animation names all made before the counted frames.

#include <gtest/gtest.h>

#include <cstdlib>

#include "fighters/fight_fixture.h"
#include "support/new_count.h"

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
    test::StartCountingNews();
    strike(600);
    const int allocations = test::StopCountingNews();
    EXPECT_LT(struck.currentHp, hpBefore) << "no blow landed: " << EnumName(c.striker);
    EXPECT_EQ(allocations, 0) << EnumName(c.striker) << " against " << EnumName(c.struck);
  }
}

}  // namespace
}  // namespace tb::test
