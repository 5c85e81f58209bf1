/*
 * Covers a tilemap's filled cells with non-overlapping rectangles and hands them to one composite
 * collider. MergeCells works greedily from the top row down inside the map's bounds, and Build
 * passes its result on in the tilemap's cell units. Later tile changes reach the collider only
 * when Build runs again.
 */
#include "platform/tilemap/tilemap_collider.h"

#include "platform/core/game_object.h"
#include "platform/physics/composite_collider_2d.h"
#include "platform/tilemap/tilemap.h"

namespace tb {

// Each free cell starts a run to the right, which then extends down while the whole run is free
// below. A row of 4 above a row holding only its first 2 cells gives a 4x1 and a 2x1 rectangle.
std::vector<RectInt> TilemapCollider::MergeCells(const Tilemap& tilemap) {
  std::vector<RectInt> rects;
  BoundsInt b = tilemap.cellBounds();
  const int w = b.size.x, h = b.size.y;
  if (w <= 0 || h <= 0) return rects;
  std::vector<char> taken(static_cast<size_t>(w) * h, 0);
  auto filled = [&](int x, int y) { return tilemap.HasTile({b.xMin() + x, b.yMin() + y, 0}); };
  auto free = [&](int x, int y) { return filled(x, y) && !taken[static_cast<size_t>(y) * w + x]; };
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      if (!free(x, y)) continue;
      int x1 = x;
      while (x1 + 1 < w && free(x1 + 1, y)) ++x1;
      int y0 = y;
      while (y0 - 1 >= 0) {
        bool rowFree = true;
        for (int k = x; k <= x1 && rowFree; ++k) rowFree = free(k, y0 - 1);
        if (!rowFree) break;
        --y0;
      }
      for (int yy = y0; yy <= y; ++yy)
        for (int k = x; k <= x1; ++k) taken[static_cast<size_t>(yy) * w + k] = 1;
      rects.push_back({b.xMin() + x, b.yMin() + y0, x1 - x + 1, y - y0 + 1});
      // Resumes after the run just taken.
      x = x1;
    }
  }
  return rects;
}

CompositeCollider2D& TilemapCollider::Build(Tilemap& tilemap, bool trigger, float friction) {
  GameObject& o = tilemap.gameObject();
  // Reusing an existing collider lets Build be called again without stacking a second one on the
  // object.
  auto* collider = o.GetComponent<CompositeCollider2D>();
  if (!collider) collider = &o.AddComponent<CompositeCollider2D>();
  std::vector<Rect> rects;
  for (const RectInt& r : MergeCells(tilemap))
    rects.push_back({static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h)});
  collider->SetTrigger(trigger);
  collider->SetFriction(friction);
  collider->SetRects(std::move(rects));
  return *collider;
}

}  // namespace tb
