// The fighters' first jump as the arena check works it out, against real jumps of a real
// fighter: reach and height on flat ground, and holes the check accepts or refuses.

#include <gtest/gtest.h>

#include <algorithm>

#include "fighters/fight_fixture.h"
#include "fighters/fighter_template.h"
#include "match/map_jump.h"

namespace tb::test {
namespace {

struct Flight {
  float pressX = 0;    // where the jump was pressed
  float impulseX = 0;  // where the upward speed was given
  float landX = 0;     // where the feet came back down to the take-off height
  float top = 0;       // highest feet
  Vector2 end;         // where it ends up a second later
};

// The player runs right from x = -8 along ground ending at x = 0 (or not ending, with no
// hole) and presses jump with its centre at `pressX`; the far ground starts at `gap` with its
// top `rise` higher.
Flight RunAndJump(float pressX, float gap, float rise) {
  FightFixture f;
  if (gap <= 0) {
    f.AddGround(-20, 20);
  } else {
    f.AddGround(-20, 0);
    for (float top = rise; top > -1; top -= 1) f.AddGround(gap, gap + 20, top);  // a full far wall
  }
  Player& p = f.AddPlayer({-8, 0.05f}, true);
  f.StartMatch();
  f.Step(5);
  p.MoveBtnClicked(false);
  EXPECT_TRUE(f.StepUntil([&] { return p.transform().position().x >= pressX - 1; }));
  // Exactly at the mark, at full running speed.
  Vector3 at = p.transform().position();
  p.transform().SetPosition({pressX - 1, at.y, at.z});
  EXPECT_TRUE(f.StepUntil([&] { return p.transform().position().x >= pressX; }));
  at = p.transform().position();
  p.transform().SetPosition({pressX, at.y, at.z});
  EXPECT_EQ(p.characterState, CharacterState::Move);
  Flight out;
  out.pressX = pressX;
  p.JumpBtnClicked();
  float x = pressX;
  EXPECT_TRUE(f.StepUntil([&] {
    if (p.characterState == CharacterState::OnJumping && !p.startJump2) return true;
    x = p.transform().position().x;
    return false;
  }));
  out.impulseX = x;
  const float y0 = at.y;
  out.landX = 1e9f;
  f.StepUntil([&] {
    Vector3 now = p.transform().position();
    out.top = std::max(out.top, now.y - y0);
    if (out.top > 0.5f && now.y - y0 < 0.02f) out.landX = std::min(out.landX, now.x);
    return p.characterState == CharacterState::Idle;
  }, 200);
  p.MoveBtnLeave();
  f.Step(50);
  out.end = p.transform().position().xy();
  return out;
}

TEST(FighterJumpTest, ComesFromTheFightersOwnNumbers) {
  FighterJump j = FighterJump::OfFighters();
  Character defaults;
  EXPECT_EQ(j.airSpeed, defaults.speedMoveInAir);
  EXPECT_EQ(j.jumpSpeed, defaults.jumpForce);
  EXPECT_FLOAT_EQ(j.gravity, 9.81f * FighterTemplate::kGravityScale);
  EXPECT_EQ(j.bodyWidth, FighterTemplate::kBodyWidth);
  // Higher far sides are harder; a side higher than the jump cannot be reached at all.
  EXPECT_GT(j.WidestGap(-1), j.WidestGap(0));
  EXPECT_GT(j.WidestGap(0), j.WidestGap(1));
  EXPECT_EQ(j.Reach(j.Peak() + 0.01f), 0);
  EXPECT_EQ(j.WidestGap(j.Peak() + 0.01f), 0);
}

TEST(FighterJumpTest, MatchesARealJumpAtRunningSpeed) {
  const FighterJump j = FighterJump::OfFighters();
  Flight flat = RunAndJump(-2, 0, 0);
  // One physics step of travel either way.
  EXPECT_NEAR(flat.landX - flat.impulseX, j.Reach(0), j.airSpeed * j.step * 1.5f);
  EXPECT_NEAR(flat.top, j.Peak(), 0.05f);
  const float drift = flat.impulseX - flat.pressX;  // the take-off before the impulse

  struct Case {
    const char* what;
    float gap, rise, impulseAt;
    bool crosses;
  };
  const float w = j.bodyWidth;
  const Case cases[] = {
      // Left at the last moment (the trailing half of the body still on the lip), the
      // widest hole the check allows is cleared with the margin to spare.
      {"the widest level hole allowed", j.WidestGap(0), 0, w / 2 - 0.05f, true},
      {"the widest hole allowed with the far side one up", j.WidestGap(1), 1, w / 2 - 0.05f, true},
      {"the widest level hole allowed, jumped a margin early", j.WidestGap(0) - 0.1f, 0,
       w / 2 - FighterJump::kMargin, true},
      // Past the computed reach the fighter falls in, however late it jumps.
      {"a hole past the reach", j.Reach(0) + w + 0.3f, 0, w / 2 - 0.05f, false},
      {"a far side higher than the jump", 1.0f, 2, w / 2 - 0.05f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Flight r = RunAndJump(c.impulseAt - drift, c.gap, c.rise);
    EXPECT_NEAR(r.impulseX, c.impulseAt, 0.05f);
    if (c.crosses) {
      EXPECT_GT(r.end.x, c.gap - w / 2);
      EXPECT_NEAR(r.end.y, c.rise, 0.05f);
    } else {
      EXPECT_LT(r.end.y, -0.5f) << "stands at " << r.end.x << ", " << r.end.y;
    }
  }
}

}  // namespace
}  // namespace tb::test
