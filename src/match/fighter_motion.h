#pragma once
// The movement numbers every fighter of a match starts with. They sit below the fighters so
// that the arena check (which holes a first jump crosses) reads the very numbers the fighters
// move by; the arena generator (tools/arenas) reads them from this file too.

namespace tb::FighterMotion {

inline constexpr float kSpeedMove = 10;       // running, on the ground
inline constexpr float kSpeedMoveInAir = 5;   // steering in the air, every air state
inline constexpr float kJumpForce = 20;       // the first jump's upward speed
inline constexpr float kJumpForce2 = 10;      // later jumps (the high kick)
inline constexpr float kGravityScale = 10;    // times the world's gravity
inline constexpr float kBodyWidth = 0.8f;

}  // namespace tb::FighterMotion
