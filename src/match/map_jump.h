#pragma once
// FighterJump: how far and how high a fighter's first jump carries it, worked out from the
// fighters' own numbers step by step the way the physics moves them, so that the arena check
// and the fighters agree on which holes can be jumped.

namespace tb {

struct FighterJump {
  float airSpeed = 0;   // horizontal speed in the air at full stick (a fighter runs at
                        // speedMove only on the ground; every air state uses speedMoveInAir)
  float jumpSpeed = 0;  // upward speed the first jump gives (jumpForce)
  float gravity = 0;    // downward acceleration: world gravity times the fighters' gravity scale
  float bodyWidth = 0;
  float step = 0.02f;   // physics step

  // Slack for a player who jumps a little before the last moment.
  static constexpr float kMargin = 0.5f;

  // The jump of a fighter steering at `airSpeed` in the air, leaving at `jumpSpeed` and
  // falling with `gravityScale`.
  static FighterJump Of(float airSpeed, float jumpSpeed, float gravityScale, float bodyWidth);
  // The jump every fighter of the match has (the numbers of fighter_motion.h).
  static FighterJump OfFighters();

  // How high the feet get above the take-off.
  float Peak() const;
  // How far the body's centre travels from the impulse until the feet come back down to
  // `rise` above the take-off (below it when negative); 0 when the jump never gets that high.
  float Reach(float rise) const;
  // The widest hole a first jump crosses when the far lip is `rise` higher than the near one:
  // the reach, plus the body's width (the fighter may leave with half its body over the hole
  // and land with half of it on the far lip), less the margin.
  float WidestGap(float rise) const;
};

}  // namespace tb
