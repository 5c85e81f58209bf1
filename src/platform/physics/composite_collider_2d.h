#pragma once
// CompositeCollider2D: one collider made of many boxes (rectangles in its object's space,
// lower-left corner + size), such as the merged cells of a tile layer. Queries and contacts
// report the collider once, whichever of its boxes was met.

#include <vector>

#include "platform/physics/collider_2d.h"

namespace tb {

class CompositeCollider2D final : public Collider2D {
 public:
  const std::vector<Rect>& rects() const { return rects_; }
  void SetRects(std::vector<Rect> rects);

  int shapeCount() const override { return static_cast<int>(rects_.size()); }
  ColliderShape shape(int index) const override;

 private:
  std::vector<Rect> rects_;
};

}  // namespace tb
