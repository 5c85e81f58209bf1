// Lava and traps under a fighter: how much they take and how often, and how far beside a
// strip a fighter still feels it.

#include <gtest/gtest.h>

#include "fighters/fight_fixture.h"

namespace tb::test {
namespace {

struct HazardCase {
  const char* tag;
  float x;        // where the fighter stands; the strip runs from 2 to 6
  bool player;
  float seconds;  // standing there once the match is on
  int loss;       // of 100 health
};

TEST(Hazards, WhatAStripTakesAndWhen) {
  const HazardCase cases[] = {
      {"Lava", 4, false, 0.5f, 0},    // a bot feels it only after a second
      {"Lava", 4, false, 1.1f, 20},   // a fifth of what is left, once a second
      {"Lava", 4, false, 2.1f, 36},   // 20, then 16 of the 80 left
      {"Trap", 4, false, 1.1f, 10},   // a tenth
      {"Trap", 4, true, 0.1f, 10},    // the player's fighter feels it at once
      {"Trap", 6.45f, false, 1.1f, 10},  // just beside the strip: still in reach
      {"Trap", 6.55f, false, 1.1f, 0},   // a little further: out of reach
      {"Trap", 1.55f, false, 1.1f, 10},  // the same on the other side
      {"Trap", 1.45f, false, 1.1f, 0},
      {"Ground", 4, false, 1.1f, 0},     // a plain strip is no hazard
  };
  for (const HazardCase& c : cases) {
    FightFixture f;
    f.AddGround(-20, 20);
    f.AddHazard(2, 6, c.tag);
    Character* fighter = nullptr;
    if (c.player) {
      fighter = &f.AddPlayer({c.x, 0.05f});
    } else {
      ScriptedFighter& bot = f.AddBot({c.x, 0.05f});
      bot.anchored = true;
      fighter = &bot;
    }
    FightFixture::SetHealth(*fighter, 100);
    f.StartMatch();  // ends one frame into the match
    f.StepSeconds(c.seconds - 0.02f);
    EXPECT_EQ(100 - fighter->currentHp, c.loss) << c.tag << " at " << c.x << (c.player ? " (player)" : "");
  }
}

TEST(Hazards, NothingBeforeTheMatchAndLeavingStartsTheCountOver) {
  FightFixture f;
  f.AddGround(-20, 20);
  f.AddHazard(2, 6, "Lava");
  ScriptedFighter& bot = f.AddBot({4, 0.05f});
  FightFixture::SetHealth(bot, 100);
  f.StepSeconds(1.5f);  // the match has not started
  EXPECT_EQ(bot.currentHp, 100);
  f.StartMatch();
  // Hopping on the lava: each jump off it starts the count over.
  for (int i = 0; i < 4; ++i) {
    FightFixture::SetHealth(bot, 100);
    f.StepSeconds(0.7f);
    bot.Jump();
    EXPECT_TRUE(f.StepUntil([&] { return bot.transform().position().y > 0.5f; }, 30)) << "jump " << i;
    EXPECT_TRUE(f.StepUntil([&] { return bot.IsOnGround() && bot.characterState != CharacterState::OnJumping; }, 200));
    EXPECT_EQ(bot.currentHp, 100) << "jump " << i;
  }
}

}  // namespace
}  // namespace tb::test
