// The player's control rules on a headless fight: where the horizontal intent comes from,
// which presses are dropped, the end of the match, the charge, an attack held through a
// freeze, the skill keys, and the gun that keeps firing after an air attack lands.

#include <gtest/gtest.h>

#include "fighters/fight_fixture.h"
#include "platform/input/input_system.h"
#include "platform/physics/rigidbody_2d.h"

namespace tb::test {
namespace {

// A duel with keyboard input: the player at the origin, a bot out of reach.
class PlayerControlTest : public ::testing::Test {
 protected:
  PlayerControlTest() : input(fx.engine.AddSystem<InputSystem>()) {
    fx.AddGround(-20, 20);
    p = &fx.AddPlayer({0, 0.05f});
    bot = &fx.AddBot({12, 0.05f});
    bot->anchored = true;
    FightFixture::SetHealth(*bot, 1000000);  // shots must not decide the match
    fx.StartMatch();
    fx.Step(5);
  }
  // Puts the player in `state` as the state machine would have left it.
  void Put(CharacterState state) {
    p->prevCharState = p->characterState;
    p->characterState = state;
  }

  FightFixture fx;
  InputSystem& input;
  Player* p = nullptr;
  ScriptedFighter* bot = nullptr;
};

TEST_F(PlayerControlTest, HorizontalIntentComesFromTheButtonsOrElseTheKeyboard) {
  // Keyboard alone.
  input.InjectKey(KeyCode::D, true);
  fx.Step(2);
  EXPECT_EQ(p->axisX, 1);
  // The step that turns Idle into Move still goes at the air speed; walking follows.
  EXPECT_EQ(p->characterState, CharacterState::Move);
  EXPECT_FLOAT_EQ(p->targetVel.x, p->speedMoveInAir);
  fx.Step(1);
  EXPECT_FLOAT_EQ(p->targetVel.x, p->speedMove);

  // A held move button overrides the keyboard, which is ignored until the button lets go.
  p->MoveBtnClicked(true);
  fx.Step(1);
  EXPECT_EQ(p->axisX, -1);
  p->MoveBtnLeave();
  fx.Step(1);
  EXPECT_EQ(p->axisX, 1);  // D is still down

  // Let go of both: the axis reads 0 and the fighter stops and stands.
  input.InjectKey(KeyCode::D, false);
  fx.Step(3);
  EXPECT_EQ(p->axisX, 0);
  EXPECT_EQ(p->characterState, CharacterState::Idle);
  EXPECT_NEAR(p->rb2D()->velocity().x, 0, 1e-3);
}

TEST_F(PlayerControlTest, ARemappedKeyMakesTheRequestTheDefaultKeyMade) {
  struct Case {
    const char* action;
    KeyCode before, after;
    bool (*requested)(const Player&);
  } cases[] = {
      {"Attack", KeyCode::J, KeyCode::L, [](const Player& pl) { return pl.attackBtnDown; }},
      {"MoveRight", KeyCode::D, KeyCode::N, [](const Player& pl) { return pl.axisX == 1; }},
      {"Jump", KeyCode::Space, KeyCode::B,
       [](const Player& pl) { return pl.isPressedJump || pl.characterState == CharacterState::StartJump; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    auto pressAndLook = [&](KeyCode key) {
      EXPECT_TRUE(fx.StepUntil([&] { return p->IsOnGround() && p->CanAction(); }, 300));
      input.InjectKey(key, true);
      fx.Step(1);
      const bool asked = c.requested(*p);
      input.InjectKey(key, false);
      fx.Step(2);
      return asked;
    };
    EXPECT_TRUE(pressAndLook(c.before));
    ASSERT_TRUE(input.map().BindKey(c.action, 0, c.after).changed);
    EXPECT_TRUE(pressAndLook(c.after));
    EXPECT_FALSE(pressAndLook(c.before));  // the old key asks for nothing now
  }
}

TEST_F(PlayerControlTest, HeldButtonDuringAStunKeepsTheAxisUntilTheFighterMayActAgain) {
  p->MoveBtnClicked(true);
  fx.Step(1);
  ASSERT_EQ(p->axisX, -1);
  // Still stunned, the other button is pressed: the old intent stays.
  Put(CharacterState::Attacked);
  p->MoveBtnClicked(false);
  p->Update();
  EXPECT_EQ(p->axisX, -1);
  // Free again: the held button counts.
  Put(CharacterState::Idle);
  p->Update();
  EXPECT_EQ(p->axisX, 1);
  p->MoveBtnLeave();
}

TEST_F(PlayerControlTest, PressesAreDroppedWhenTheFighterMayNotAct) {
  struct Case {
    const char* name;
    CharacterState state;
    bool doneAttack;
    bool jumpTaken;
    bool attackTaken;
  } cases[] = {
      {"standing", CharacterState::Idle, true, true, true},
      {"taking off", CharacterState::StartJump, true, false, true},
      {"high kick", CharacterState::HighAttack, true, false, true},
      {"stunned", CharacterState::Attacked, true, false, false},
      {"knocked down", CharacterState::Fall, true, false, false},
      {"still striking", CharacterState::Attack, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p->characterState = c.state;
    p->doneAttack = c.doneAttack;
    p->isPressedJump = false;
    p->JumpBtnClicked();
    EXPECT_EQ(p->isPressedJump, c.jumpTaken);
    p->attackBtnDown = false;
    p->AttackBtnClicked();
    EXPECT_EQ(p->attackBtnDown, c.attackTaken);
    p->isPressedJump = false;
  }
}

TEST_F(PlayerControlTest, ADecidedMatchStandsTheFighterOnceItIsOnTheGround) {
  p->MoveBtnClicked(false);
  fx.Step(3);
  ASSERT_EQ(p->characterState, CharacterState::Move);
  // Decided while in the air: it still steers until it lands.
  p->JumpBtnClicked();
  ASSERT_TRUE(fx.StepUntil([&] { return !p->IsOnGround() && p->characterState == CharacterState::OnJumping; }, 60));
  fx.game->gameState = GameState::End;
  fx.Step(1);
  EXPECT_FLOAT_EQ(p->targetVel.x, p->speedMoveInAir);
  // Landed: it stands, the button held or not.
  ASSERT_TRUE(fx.StepUntil([&] { return p->IsOnGround(); }, 200));
  fx.Step(2);
  // (The held button sets the axis again every frame; each physics step clears it.)
  EXPECT_EQ(p->characterState, CharacterState::Idle);
  EXPECT_EQ(p->targetVel.x, 0);
  fx.Step(5);
  EXPECT_EQ(p->characterState, CharacterState::Idle);
}

TEST_F(PlayerControlTest, AChargeHoldsTheFighterInPlaceWhateverIsHeld) {
  p->hasItemType = ItemType::Sword;
  p->MoveBtnClicked(false);
  fx.Step(1);
  Put(CharacterState::PowerAttack);
  fx.Step(1);
  EXPECT_EQ(p->axisX, 0);
  EXPECT_EQ(p->targetVel.x, 0);
  p->MoveBtnLeave();
}

TEST_F(PlayerControlTest, AnAttackHeldThroughAFreezeIsReleasedWithIt) {
  // A freeze swallows the button's release, so its end lets go of the attack; a charge
  // keeps its charge time.
  for (CharacterState state : {CharacterState::Attack, CharacterState::PowerAttack}) {
    SCOPED_TRACE(EnumName(state));
    p->attackBtnDown = true;
    p->attackBtnUp = false;
    p->powerTimeCnt = 0.7f;
    p->SlowMotionAction(true);
    p->characterState = state;
    EXPECT_TRUE(p->attackBtnDown);
    p->SlowMotionAction(false);
    EXPECT_TRUE(p->attackBtnUp);
    EXPECT_FALSE(p->attackBtnDown);
    EXPECT_FLOAT_EQ(p->powerTimeCnt, state == CharacterState::PowerAttack ? 0.7f : 0.0f);
    p->characterState = CharacterState::Idle;
  }
}

TEST_F(PlayerControlTest, SkillKeysFireOnlyStandingAndFreeToAct) {
  struct Case {
    const char* name;
    bool inAir;
    CharacterState state;
    bool fires;
  } cases[] = {
      {"standing", false, CharacterState::Idle, true},
      {"in the air", true, CharacterState::OnJumping, false},
      {"stunned", false, CharacterState::Attacked, false},
      {"already in a skill", false, CharacterState::SkillAttack, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.inAir) p->transform().SetPosition({0, 4, 0});
    p->characterState = c.state;
    p->doneAttack = true;
    p->characterSkill = CharacterSkill::Rasengan;
    p->SkillKeyPressed(CharacterSkill::Kame);
    EXPECT_EQ(p->characterSkill, c.fires ? CharacterSkill::Kame : CharacterSkill::Rasengan);
    if (c.fires) {
      EXPECT_EQ(p->characterState, CharacterState::SkillAttack);
    }
  }
}

TEST_F(PlayerControlTest, AGunAirAttackKeepsFiringAfterLandingUntilANormalGunRunsOut) {
  for (ItemType gun : {ItemType::Gun2, ItemType::Gun}) {
    SCOPED_TRACE(gun == ItemType::Gun ? "normal gun" : "gun that never runs out");
    ASSERT_TRUE(fx.StepUntil([&] { return p->IsOnGround() && p->characterState == CharacterState::Idle; }, 300));
    p->hasItemType = gun;
    p->shootGunCnt = 0;
    p->jumpCnt = 0;  // a gun's landing keeps the count (the next jump would be a high kick)
    p->JumpBtnClicked();
    ASSERT_TRUE(fx.StepUntil([&] { return p->characterState == CharacterState::OnJumping && !p->IsOnGround(); }, 120));
    p->AttackBtnClicked();
    p->AttackBtnUp();  // the button is not held
    ASSERT_EQ(p->characterState, CharacterState::AirAttack);
    ASSERT_TRUE(fx.StepUntil([&] { return p->IsOnGround(); }, 300));
    fx.Step(3);
    EXPECT_EQ(p->characterState, CharacterState::AirAttack);
    EXPECT_EQ(p->CurrentAnimName(), p->attack_2_anim());
    // Further presses are dropped while it fires.
    p->AttackBtnClicked();
    EXPECT_FALSE(p->attackBtnDown);
    if (gun == ItemType::Gun2) {
      fx.StepSeconds(2);
      EXPECT_EQ(p->characterState, CharacterState::AirAttack);
      EXPECT_EQ(p->hasItemType, ItemType::Gun2);
      // A stun ends the fire.
      p->AttackedNormal(false, 1, bot, false);
      EXPECT_NE(p->characterState, CharacterState::AirAttack);
    } else {
      ASSERT_TRUE(fx.StepUntil([&] { return p->hasItemType != ItemType::Gun; }, 600));
      fx.Step(2);
      EXPECT_EQ(p->characterState, CharacterState::Idle);
    }
  }
}

}  // namespace
}  // namespace tb::test
