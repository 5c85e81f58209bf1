// What the arena does to a fighter standing in it: lava and trap ticks, how far beside a strip
// a fighter still feels it, and the die layer.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fighters/fight_fixture.h"

namespace tb::test {
namespace {

TEST(HazardTest, LavaAndTrapTickOncePerSecondAndThePlayerFeelsTheFirstAtOnce) {
  struct Case {
    const char* tag;
    bool player;
    float share;                 // of the health left, rounded up
    std::vector<int> tickFrames;  // 0.02 s frames after the strip appears
  } cases[] = {
      {"Lava", false, 0.2f, {50, 100, 150}},
      {"Trap", false, 0.1f, {50, 100, 150}},
      // At once, then the count starts a second behind: two seconds to the next tick.
      {"Lava", true, 0.2f, {1, 100, 150}},
      {"Trap", true, 0.1f, {1, 100, 150}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tag << (c.player ? " under the player" : " under a bot"));
    FightFixture f;
    f.AddGround(-20, 20);
    Player& p = f.AddPlayer({-12, 0.05f});
    ScriptedFighter& b = f.AddBot({0, 0.05f});
    b.anchored = true;  // lava's push would carry it off the strip
    f.StartMatch();
    f.Step(5);
    Character& who = c.player ? static_cast<Character&>(p) : b;
    FightFixture::SetHealth(who, 100);
    if (c.player) {
      p.transform().SetPosition({0, 0.05f, 0});
      FightFixture::SetHealth(b, 100);
      b.transform().SetPosition({15, 0.05f, 0});
      f.Step(5);
    }
    ASSERT_EQ(who.currentHp, 100);
    f.AddHazard(-6, 6, c.tag);  // a wide strip: the player's push leaves it on the strip

    std::vector<int> ticks;
    int hp = who.currentHp;
    for (int frame = 1; frame <= 170; ++frame) {
      f.Step();
      if (who.currentHp == hp) continue;
      ticks.push_back(frame);
      EXPECT_EQ(hp - who.currentHp, static_cast<int>(std::ceil(static_cast<float>(hp) * c.share))) << frame;
      hp = who.currentHp;
    }
    ASSERT_EQ(ticks.size(), c.tickFrames.size());
    for (size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], c.tickFrames[i], 1) << i;
  }
}

// A lava tick pushes the fighter back the way it came (20 against its facing); a trap's
// does not push.
TEST(HazardTest, LavaPushesTheFighterBackAgainstItsFacingAndATrapDoesNot) {
  struct Case {
    const char* tag;
    bool player;
    bool faceRight;
    float push;  // sign of the move, 0 for none
  } cases[] = {
      {"Lava", true, true, -1}, {"Lava", true, false, 1}, {"Lava", false, true, -1},
      {"Lava", false, false, 1}, {"Trap", true, true, 0},  {"Trap", false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tag << (c.player ? " under the player" : " under a bot")
                                    << (c.faceRight ? " facing right" : " facing left"));
    FightFixture f;
    f.AddGround(-20, 20);
    Character* who = nullptr;
    if (c.player)
      who = &f.AddPlayer({0, 0.05f}, c.faceRight);
    else
      who = &f.AddBot({0, 0.05f}, c.faceRight);
    f.StartMatch();
    f.Step(5);
    FightFixture::SetHealth(*who, 100);
    ASSERT_NEAR(who->transform().position().x, 0, 0.05f);
    f.AddHazard(-8, 8, c.tag);
    const int hp = who->currentHp;
    ASSERT_TRUE(f.StepUntil([&] { return who->currentHp < hp; }, 60));  // the first tick
    f.Step(10);
    const float moved = who->transform().position().x;
    if (c.push == 0) {
      EXPECT_NEAR(moved, 0, 0.05f);
    } else {
      EXPECT_GT(moved * c.push, 0.3f) << moved;  // one step at 20 is 0.4
      EXPECT_LT(moved * c.push, 3.0f) << moved;
      EXPECT_EQ(who->facingRight, c.faceRight);  // pushed back, not turned
    }
  }
}

TEST(HazardTest, ATickDuringASkillIsSpentWithoutHarm) {
  FightFixture f;
  f.AddGround(-20, 20);
  ScriptedFighter& b = f.AddBot({0, 0.05f});
  b.anchored = true;
  f.StartMatch();
  f.Step(5);
  FightFixture::SetHealth(b, 100);
  f.AddHazard(-3, 3, "Trap");
  f.Step(45);
  b.AttackSkill();
  ASSERT_TRUE(f.StepUntil([&] { return b.onTrapCntTime < 0.5f; }, 10));  // the tick came and went
  EXPECT_EQ(b.characterState, CharacterState::SkillAttack);
  EXPECT_EQ(b.currentHp, 100);
}

TEST(HazardTest, TheDieLayerKillsThroughTheBodyAndThroughTheFeetProbe) {
  struct Case {
    const char* name;
    bool throughBody;  // else the feet probe
    bool inSkill;
  } cases[] = {
      {"walking into a die block", true, false},
      {"falling onto a die floor that only the probe heeds", false, false},
      {"falling onto it during a skill", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FightFixture f;
    if (c.throughBody) {
      f.AddGround(-20, 20);
      f.AddDieBlock(2, 3, 0.5f, 3);  // clear of the feet probe, in the way of the body
    } else {
      f.AddGround(-20, -2);
      f.AddDieBlock(-2, 20, -1, 0, "Collider");
    }
    ScriptedFighter& b = f.AddBot({-5, 0.05f}, true);
    f.StartMatch();
    f.Step(5);
    FightFixture::SetHealth(b, 100);
    if (c.inSkill) b.AttackSkill();
    if (c.throughBody) {
      b.Walk(1);
    } else {
      b.transform().SetPosition({0, 1.5f, 0});
    }
    ASSERT_TRUE(f.StepUntil([&] { return !b.IsLive(); }, 120));
    EXPECT_TRUE(b.dieByDieLayer);
    // The body takes what is left; the probe takes 10000, well past zero.
    EXPECT_EQ(b.currentHp, c.throughBody ? 0 : 100 - 10000);
  }
}

TEST(HazardTest, ADieBlockNamedColliderDoesNotKillOnBodyContact) {
  FightFixture f;
  f.AddGround(-20, 20);
  f.AddDieBlock(2, 3, 0.5f, 3, "Collider");  // in the way of the body, clear of the feet probe
  ScriptedFighter& b = f.AddBot({-2, 0.05f}, true);
  f.StartMatch();
  f.Step(5);
  FightFixture::SetHealth(b, 100);
  b.Walk(1);
  f.Step(150);  // long enough to walk into it and lean on it
  EXPECT_TRUE(b.IsLive());
  EXPECT_EQ(b.currentHp, 100);
  EXPECT_GT(b.transform().position().x, 0.5f);  // it did get there
}

// How much a strip takes and when, and its reach beside its edges.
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
