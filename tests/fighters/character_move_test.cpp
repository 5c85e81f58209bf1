// The movement step every controller shares: jumps and landings, the air wall stop, and the
// player's turn toward a near opponent.

#include <gtest/gtest.h>

#include <vector>

#include "fighters/fight_fixture.h"
#include "platform/physics/rigidbody_2d.h"

namespace tb::test {
namespace {

// Puts a fighter at `at`, at rest, in `state` with `jumps` made since it last landed.
void Place(Character& c, Vector2 at, CharacterState state, int jumps) {
  // Called after the match has started and the fighter has settled, so the next frame begins from
  // exactly these values.
  c.transform().SetPosition({at.x, at.y, 0});
  c.rb2D()->SetVelocity({0, 0});
  c.characterState = state;
  // None is a value no jump leaves behind, so a later StartJump here can only come from the step
  // under test.
  c.prevCharState = CharacterState::None;
  c.jumpCnt = jumps;
  c.startJump2 = false;
  c.curJumpForce = -1;  // no jump set it
}

// Each row runs one frame from a prepared state and compares state, jump count and force. The
// count alone does not refuse a jump: with two jumps made, a press in the air changes nothing,
// while on the ground it gives a high kick and a count of 3.
TEST(MoveTest, JumpCountDecidesEachJumpAndLandingClearsIt) {
  // The force expected in curJumpForce: jumpForce, jumpForce2, or the -1 that Place wrote when no
  // jump is accepted.
  enum class Force { Untouched, First, Second };
  struct Case {
    const char* name;
    bool player;
    bool inAir;
    CharacterState from;
    int jumpsBefore;
    bool press;
    CharacterState to;
    int jumpsAfter;
    Force force;
  } cases[] = {
      {"jump from the ground", true, false, CharacterState::Idle, 0, true, CharacterState::StartJump, 1, Force::First},
      {"second jump is a high kick", true, true, CharacterState::OnJumping, 1, true, CharacterState::HighAttack, 2,
       Force::Second},
      {"third jump in the air is refused", true, true, CharacterState::OnJumping, 2, true, CharacterState::OnJumping, 2,
       Force::Untouched},
      {"landed hurt without clearing the count: a high kick", true, false, CharacterState::Idle, 2, true,
       CharacterState::HighAttack, 3, Force::Second},
      {"landing from a jump", true, false, CharacterState::OnJumping, 2, false, CharacterState::Idle, 0,
       Force::Untouched},
      {"landing from a high kick", true, false, CharacterState::HighAttack, 2, false, CharacterState::Idle, 0,
       Force::Untouched},
      {"landing in a bare-handed air kick", true, false, CharacterState::AirAttack, 1, false, CharacterState::Idle, 0,
       Force::Untouched},
      {"a bot's second jump is a plain jump", false, true, CharacterState::OnJumping, 1, true,
       CharacterState::StartJump, 2, Force::Second},
      {"a bot's third jump in the air is refused", false, true, CharacterState::OnJumping, 2, true,
       CharacterState::OnJumping, 2, Force::Untouched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FightFixture f;
    f.AddGround(-20, 20);
    Player& p = f.AddPlayer({-6, 0.05f});
    ScriptedFighter& b = f.AddBot({6, 0.05f});
    f.StartMatch();
    f.Step(5);
    Character& who = c.player ? static_cast<Character&>(p) : b;
    // A grounded case keeps the height the fighter settled at, so it still touches the ground. An
    // airborne one starts at 4, too high to land within the single frame that follows.
    Vector2 at{who.transform().position().x, c.inAir ? 4.0f : who.transform().position().y};
    Place(who, at, c.from, c.jumpsBefore);
    if (c.press) {
      if (c.player) {
        p.JumpBtnClicked();
        ASSERT_TRUE(p.isPressedJump);  // the button takes it; the step decides
      } else {
        b.Jump();
      }
    }
    // Just one frame: the take-off animation later clears startJump2 and launches the body, which
    // would spoil the checks below.
    f.Step(1);
    EXPECT_EQ(who.characterState, c.to);
    EXPECT_EQ(who.jumpCnt, c.jumpsAfter);
    EXPECT_EQ(who.startJump2, c.force != Force::Untouched);
    const float force = c.force == Force::First ? who.jumpForce : c.force == Force::Second ? who.jumpForce2 : -1.0f;
    EXPECT_EQ(who.curJumpForce, force);
    // The high kick passes through StartJump within the same step, so that is the previous state
    // even for a row that began in OnJumping or Idle.
    if (c.to == CharacterState::HighAttack) {
      EXPECT_EQ(who.prevCharState, CharacterState::StartJump);
    }
    EXPECT_FALSE(p.isPressedJump);  // used up, accepted or not
  }
}

TEST(MoveTest, InTheAirAWallAheadStopsTheSteerButNotTheFall) {
  for (bool wall : {false, true}) {
    SCOPED_TRACE(wall ? "wall ahead" : "open air");
    FightFixture f;
    f.AddGround(-20, 20);
    if (wall) f.AddGround(1, 2, 3.5f, "Wall");  // spans y 2.5 to 3.5, just ahead of the fighter
    ScriptedFighter& b = f.AddBot({-6, 0.05f}, true);
    f.StartMatch();
    f.Step(5);
    // Half a unit left of the wall's face at x 1 and slightly below its underside at 2.5, with
    // upward speed zero, so the fighter is falling from the first frame.
    Place(b, {0.5f, 2.2f}, CharacterState::OnJumping, 1);
    b.Walk(1);
    f.Step(3);
    EXPECT_EQ(b.targetVel.x, wall ? 0.0f : b.speedMoveInAir);
    EXPECT_LT(b.rb2D()->velocity().y, 0.0f);
  }
}

// The limit is strict: a bot at 4.9 turns the player, one at 5.0 does not. With bots at -3 and 2
// the player ends facing right, and listing them in both orders rules out a choice by position in
// the list.
TEST(MoveTest, StandingIdleThePlayerTurnsTowardTheNearestOpponentWithinFive) {
  struct Case {
    std::vector<float> botXs;  // the player stands at 0
    bool startRight;
    bool endRight;
  } cases[] = {
      {{-4.9f}, true, false},
      {{-5.0f}, true, true},
      {{4.9f}, false, true},
      {{5.0f}, false, false},
      {{-3.0f, 2.0f}, false, true},  // the nearer one decides, wherever it is in the list
      {{2.0f, -3.0f}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "first bot at " << c.botXs.front() << ", bots " << c.botXs.size());
    FightFixture f;
    f.AddGround(-20, 20);
    Player& p = f.AddPlayer({0, 0.05f}, c.startRight);
    // Anchored bots get no sideways speed, so the distances in the table still hold when the
    // facing is checked.
    for (float x : c.botXs) f.AddBot({x, 0.05f}, x < 0).anchored = true;
    f.StartMatch();
    // StartMatch ends with a frame of play in which the player may already have turned, so the
    // starting side is set again.
    FightFixture::Face(p, c.startRight);
    f.Step(3);
    ASSERT_EQ(p.characterState, CharacterState::Idle);
    ASSERT_TRUE(p.IsOnGround());
    EXPECT_EQ(p.facingRight, c.endRight);
  }
}

}  // namespace
}  // namespace tb::test
