#pragma once
// CircleCollider2D: a circle of `radius` around `offset`; a scaled object scales the radius
// by its larger scale axis.

#include "platform/physics/collider_2d.h"

namespace tb {

class CircleCollider2D final : public Collider2D {
 public:
  float radius() const { return radius_; }
  // A radius at or below zero leaves the collider without a shape.
  void SetRadius(float radius);

  int shapeCount() const override { return 1; }
  ColliderShape shape(int index) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace tb
