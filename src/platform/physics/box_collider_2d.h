#pragma once
// BoxCollider2D: an axis-aligned box (in its object's space) of `size` around `offset`.

#include "platform/physics/collider_2d.h"

namespace tb {

class BoxCollider2D final : public Collider2D {
 public:
  Vector2 size() const { return size_; }
  // Sizes at or below zero leave the collider without a shape.
  void SetSize(Vector2 size);

  int shapeCount() const override { return 1; }
  ColliderShape shape(int index) const override;

 private:
  Vector2 size_{1, 1};
};

}  // namespace tb
