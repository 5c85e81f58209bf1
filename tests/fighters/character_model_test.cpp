// The fighter model: gating, facing, the skill freeze, jumps, the charge and the anchors.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "fighters/fight_fixture.h"
#include "fighters/char_ui.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/physics/rigidbody_2d.h"

namespace tb::test {
namespace {

class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override { f.AddGround(-20, 20); }
  FightFixture f;
};

TEST_F(ModelTest, NothingRunsBeforeTheMatchButHatAndPlateFollowTheBones) {
  Player& p = f.AddPlayer({0, 0.05f});
  f.Step(10);
  EXPECT_FALSE(p.ConditionUpdate());
  p.AttackBtnClicked();  // dropped: the match has not started
  f.Step(2);
  EXPECT_EQ(p.characterState, CharacterState::Idle);
  Vector3 tip;
  ASSERT_TRUE(p.anim->TryGetBoneWorldPosition("hat_tip", tip));
  // Placed in Update, before the skeleton moves on: one frame behind the bone at most.
  Vector3 hat = p.hatAnim->transform().position();
  EXPECT_NEAR(hat.x, tip.x, 0.02f);
  EXPECT_NEAR(hat.y, tip.y, 0.02f);
  ASSERT_TRUE(p.anim->TryGetBoneWorldPosition("hp_tip", tip));
  EXPECT_NEAR(p.playerUI->transform().position().y, tip.y, 0.02f);
}

TEST_F(ModelTest, ASetWithItsOwnHeadgearWearsNoSecondHat) {
  ScriptedFighter& b = f.AddBot({0, 0.05f});
  struct Case {
    const char* skin;
    bool hat;
  } cases[] = {{"Ninja", false}, {"Blue", true}, {"Knight", false}, {"Jinx", true}, {"Astronaut", false}};
  for (const auto& c : cases) {  // in turn, so a set taken off gives the hat back
    b.InitInfo(c.skin, "Bot", false, nullptr);
    EXPECT_EQ(b.hatAnim->gameObject().activeSelf(), c.hat) << c.skin;
  }
}

TEST_F(ModelTest, PlatesOfOverlappingFightersEndUpApart) {
  Player& p = f.AddPlayer({0, 0.05f});
  ScriptedFighter& b = f.AddBot({0.3f, 0.05f});
  ScriptedFighter& c = f.AddBot({0.1f, 0.05f});
  f.Step(40);
  std::vector<float> xs;
  for (Character* who : {static_cast<Character*>(&p), static_cast<Character*>(&b), static_cast<Character*>(&c)})
    xs.push_back(who->playerUI->transform().position().x);
  std::sort(xs.begin(), xs.end());
  for (size_t i = 1; i < xs.size(); ++i)
    EXPECT_GE(xs[i] - xs[i - 1], CharUI::kWidth) << "plates " << i - 1 << " and " << i;
  // Apart again, the plates go back over their fighters.
  b.transform().SetPosition({8, 0.05f, 0});
  c.transform().SetPosition({-8, 0.05f, 0});
  f.Step(40);
  for (Character* who : {static_cast<Character*>(&p), static_cast<Character*>(&b), static_cast<Character*>(&c)})
    EXPECT_NEAR(who->playerUI->nudge(), 0, 0.01f);
}

TEST_F(ModelTest, FacingFollowsHorizontalVelocityButZeroKeepsIt) {
  ScriptedFighter& b = f.AddBot({0, 0.05f}, false);
  f.StartMatch();
  f.Step(5);
  struct Case {
    float vx;
    bool startRight, endRight;
  } cases[] = {{0, false, false}, {0, true, true}, {3, false, true}, {-3, true, false}, {3, true, true}};
  for (const auto& c : cases) {
    FightFixture::Face(b, c.startRight);
    float scaleSign = b.childs->localScale().x;
    b.targetVel = {c.vx, 0};
    b.Character::FixedUpdate();
    EXPECT_EQ(b.facingRight, c.endRight) << c.vx;
    // The visual root mirrors exactly when the facing changed.
    EXPECT_EQ(b.childs->localScale().x == scaleSign, c.startRight == c.endRight);
  }
  // A stunned fighter never turns.
  FightFixture::Face(b, false);
  b.characterState = CharacterState::Attacked;
  b.targetVel = {5, 0};
  b.Character::FixedUpdate();
  EXPECT_FALSE(b.facingRight);
}

TEST_F(ModelTest, FreezeHoldsTheBodyAndReleaseRestoresItAtDoubleRate) {
  Player& p = f.AddPlayer({-5, 0.05f});
  ScriptedFighter& b = f.AddBot({5, 0.05f});
  f.StartMatch();
  b.transform().SetPosition({5, 6, 0});  // in the air, falling
  f.Step(3);
  b.anim->SetTimeScale(1.3f);
  Vector2 falling = b.rb2D()->velocity();
  ASSERT_LT(falling.y, -0.1f);

  f.game->SlowMotionActionCharacters(&p, true);
  EXPECT_TRUE(Config::PauseBySkill);
  EXPECT_TRUE(b.isPause);
  EXPECT_FALSE(b.ConditionUpdate());
  EXPECT_FLOAT_EQ(b.anim->timeScale(), 0.25f);
  EXPECT_EQ(b.rb2D()->velocity(), (Vector2{0, 0}));
  EXPECT_EQ(b.rb2D()->gravityScale(), 0.0f);
  EXPECT_FALSE(p.isPause);
  f.Step(10);
  EXPECT_EQ(b.rb2D()->velocity(), (Vector2{0, 0}));  // hangs still

  f.game->SlowMotionActionCharacters(&p, false);
  EXPECT_FALSE(Config::PauseBySkill);
  EXPECT_FLOAT_EQ(b.anim->timeScale(), 2.0f);
  EXPECT_NEAR(b.rb2D()->velocity().y, falling.y, 1e-4f);
  EXPECT_EQ(b.rb2D()->gravityScale(), 10.0f);

  // A release without a freeze before it leaves the playback rate alone.
  p.anim->SetTimeScale(1.3f);
  p.SlowMotionAction(false);
  EXPECT_FLOAT_EQ(p.anim->timeScale(), 1.3f);

  // Frozen while standing still: the release gives back the velocity of the earlier freeze.
  f.StepUntil([&] { return b.IsOnGround(); });
  f.Step(5);
  b.SlowMotionAction(true);
  b.SlowMotionAction(false);
  EXPECT_NEAR(b.rb2D()->velocity().y, falling.y, 1e-4f);
}

TEST_F(ModelTest, JumpThenHighKickWithTheSecondForce) {
  Player& p = f.AddPlayer({0, 0.05f});
  f.StartMatch();
  f.Step(5);
  p.JumpBtnClicked();
  f.Step(1);
  EXPECT_EQ(p.characterState, CharacterState::StartJump);
  EXPECT_EQ(p.curJumpForce, p.jumpForce);
  EXPECT_TRUE(p.startJump2);  // the impulse waits for the take-off animation
  ASSERT_TRUE(f.StepUntil([&] { return p.characterState == CharacterState::OnJumping && !p.startJump2; }));
  EXPECT_GT(p.rb2D()->velocity().y, 10.0f);
  f.Step(3);
  p.JumpBtnClicked();
  f.Step(1);
  EXPECT_EQ(p.characterState, CharacterState::HighAttack);
  EXPECT_EQ(p.prevCharState, CharacterState::StartJump);
  EXPECT_EQ(p.curJumpForce, p.jumpForce2);
  EXPECT_EQ(p.jumpCnt, 2);
  p.JumpBtnClicked();  // ignored during the high kick
  EXPECT_FALSE(p.isPressedJump);
  ASSERT_TRUE(f.StepUntil([&] { return p.characterState == CharacterState::Idle; }, 400));
  EXPECT_EQ(p.jumpCnt, 0);
  EXPECT_TRUE(p.IsOnGround());
}

TEST_F(ModelTest, HoldingAttackThroughAStunEntersTheCharge) {
  Player& p = f.AddPlayer({0, 0.05f});
  ScriptedFighter& b = f.AddBot({6, 0.05f});
  f.StartMatch();
  f.Step(5);
  const double pressed = Time::GameTime();
  p.AttackBtnClicked();  // held, never released
  f.Step(2);
  p.AttackedNormal(false, 1, &b, false);
  f.Step(1);
  ASSERT_EQ(p.characterState, CharacterState::Attacked);
  ASSERT_TRUE(f.StepUntil([&] { return p.characterState == CharacterState::PowerAttack; }, 60));
  // Half a second of holding on the ground, counted from the press.
  EXPECT_NEAR(Time::GameTime() - pressed, 0.5, 0.05);
}

TEST_F(ModelTest, GunsNeverCharge) {
  Player& p = f.AddPlayer({0, 0.05f});
  f.StartMatch();
  f.Step(5);
  p.hasItemType = ItemType::Gun2;  // never runs out (a normal gun would, and then charge)
  p.AttackBtnClicked();
  f.StepSeconds(1.5f);
  EXPECT_NE(p.characterState, CharacterState::PowerAttack);
  EXPECT_EQ(p.CurrentAnimName(), "attack_2_gun");  // holding the button keeps the gun firing
}

TEST_F(ModelTest, LightAttackFromAJumpIsAnAirAttack) {
  ScriptedFighter& b = f.AddBot({0, 0.05f});
  f.StartMatch();
  struct Case {
    CharacterState from, prev;
    CharacterState to;
    int airCount;
  } cases[] = {
      {CharacterState::OnJumping, CharacterState::StartJump, CharacterState::AirAttack, 1},
      {CharacterState::Idle, CharacterState::OnJumping, CharacterState::Attack, 1},
      {CharacterState::Idle, CharacterState::Move, CharacterState::Attack, 0},
  };
  for (const auto& c : cases) {
    b.characterState = c.from;
    b.prevCharState = c.prev;
    b.totalAttackOnAir = 0;
    b.Attack();
    EXPECT_EQ(b.characterState, c.to);
    EXPECT_EQ(b.prevCharState, c.from);
    EXPECT_EQ(b.totalAttackOnAir, c.airCount);
  }
}

}  // namespace
}  // namespace tb::test
