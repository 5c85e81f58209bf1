/*
 * Runs one light attack from press back to idle, and fails if the bot loses no health or the log
 * holds a line above Info.
 */
#include <gtest/gtest.h>

#include "fighters/fight_fixture.h"

namespace tb::test {
namespace {

TEST(FightSmoke, PlayerStandsAttacksAndReturnsToIdle) {
  FightFixture f;
  f.AddGround(-10, 10);
  Player& p = f.AddPlayer({0, 0.2f});
  ScriptedFighter& bot = f.AddBot({1.5f, 0.2f});
  f.StartMatch();
  f.Step(20);
  EXPECT_TRUE(p.IsOnGround());
  EXPECT_EQ(p.characterState, CharacterState::Idle);
  EXPECT_EQ(p.CurrentAnimName(), "idle");
  p.AttackBtnClicked();
  // Released at once, because a button held down builds toward the charge.
  p.AttackBtnUp();
  f.Step(1);
  EXPECT_EQ(p.characterState, CharacterState::Attack);
  EXPECT_EQ(p.CurrentAnimName(), "attack_1");
  int before = bot.currentHp;
  EXPECT_TRUE(f.StepUntil([&] { return p.characterState == CharacterState::Idle; }));
  EXPECT_LT(bot.currentHp, before);
  for (auto& l : f.log.lines()) if (l.level > LogLevel::Info) ADD_FAILURE() << l.text;
}

}  // namespace
}  // namespace tb::test
