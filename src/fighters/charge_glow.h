#pragma once
// ChargeGlow: a held heavy blow, made visible. While the attack is held on the ground a ring
// fills around the fighter's middle; once the charge takes (the charge poses) the ring glows
// brighter as it builds and pulses when full; the release bursts outward. Each fighter has one
// (its template makes it); it only reads its fighter.

#include "platform/render/drawable.h"

namespace tb {

class Character;

class ChargeGlow final : public Drawable {
 public:
  enum class Phase { None, Holding, Charging, Full, Release };

  Character* owner = nullptr;

  // What the fighter is doing now, and how far along (0..1) the charge is.
  Phase phase() const { return phase_; }
  float level() const { return level_; }

  void LateUpdate() override;
  void Draw(DrawContext& context) override;

 private:
  Phase phase_ = Phase::None;
  float level_ = 0;
  float releaseElapsed_ = 0;
  float pulse_ = 0;
};

}  // namespace tb
