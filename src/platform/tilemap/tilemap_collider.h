#pragma once
// Colliders for tile layers: the filled cells merged into few rectangles, on one
// CompositeCollider2D. Rectangles start at the top row, as wide as the row's run and as deep
// as the rows below repeat it: a walkable top surface is never split into two rectangles,
// and a wall face runs down one rectangle as far as its cells do, so fighters do not catch
// on seams while walking along floors or sliding down walls.

#include <vector>

#include "platform/core/math.h"

namespace tb {

class CompositeCollider2D;
class Tilemap;

class TilemapCollider {
 public:
  // Cells as rectangles in cell units, top rows first.
  static std::vector<RectInt> MergeCells(const Tilemap& tilemap);
  // Adds (or refreshes) the composite collider on the tile map's object.
  static CompositeCollider2D& Build(Tilemap& tilemap, bool trigger = false, float friction = 0);
};

}  // namespace tb
