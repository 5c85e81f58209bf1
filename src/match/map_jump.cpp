/*
 * Replays a jump in fixed physics steps instead of using the closed formula, so results match the
 * stepped motion. Peak gives the height, Reach the distance, and WidestGap builds on Reach.
 */
#include "match/map_jump.h"

#include <algorithm>

#include "match/fighter_motion.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

namespace tb {

FighterJump FighterJump::Of(float airSpeed, float jumpSpeed, float gravityScale, float bodyWidth) {
  FighterJump j;
  j.airSpeed = airSpeed;
  j.jumpSpeed = jumpSpeed;
  j.gravity = -PhysicsWorld::kDefaultGravityY * gravityScale;
  j.bodyWidth = bodyWidth;
  j.step = EngineDef{}.fixedDeltaTime;
  return j;
}

FighterJump FighterJump::OfFighters() {
  using namespace FighterMotion;
  return Of(kSpeedMoveInAir, kJumpForce, kGravityScale, kBodyWidth);
}

float FighterJump::Peak() const {
  if (gravity <= 0 || step <= 0) return 0;
  float vy = jumpSpeed, y = 0, top = 0;
  // With speed 10, gravity 50 and step 0.02, each step takes off 1, so the rise sums to 0.9, not
  // the formula's 1.0. Zero gravity would never end this loop, hence the guard.
  while (vy > 0) {
    vy -= gravity * step;  // velocity first, then position, as the physics steps
    y += vy * step;
    top = std::max(top, y);
  }
  return top;
}

float FighterJump::Reach(float rise) const {
  if (gravity <= 0 || step <= 0 || jumpSpeed <= 0) return 0;
  float vy = jumpSpeed, y = 0, x = 0;
  for (int i = 0; i < 100000; ++i) {
    float prevY = y;
    vy -= gravity * step;
    y += vy * step;
    if (vy < 0 && y <= rise) {
      if (prevY < rise) return 0;  // the arc turned below `rise`
      // Only part of the last step counts: falling from 0.3 to 0.1 with `rise` 0.2 gives 0.5.
      float part = prevY > y ? (prevY - rise) / (prevY - y) : 1.0f;
      return x + airSpeed * step * part;
    }
    x += airSpeed * step;
  }
  return 0;
}

float FighterJump::WidestGap(float rise) const {
  float reach = Reach(rise);
  if (reach <= 0) return 0;
  return std::max(0.0f, reach + bodyWidth - kMargin);
}

}  // namespace tb
