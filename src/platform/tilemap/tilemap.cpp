/*
 * Stores tiles in a dense row-major block that covers the cells set so far and grows on demand.
 * The origin and size map a cell to its slot, and the indices and flips share that layout, so they
 * must change together. Reads go through TileIndex for the range check; writes go through SetTile,
 * which keeps the tile count right and marks the cached bounds stale.
 */
#include "platform/tilemap/tilemap.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/transform.h"

namespace tb {

// Gives -1 both for an empty cell and for one outside the block, so callers need no range check of
// their own.
int Tilemap::TileIndex(Vector3Int c) const {
  if (c.z != 0) return -1;
  int x = c.x - originX_, y = c.y - originY_;
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
  return cells_[static_cast<size_t>(y) * width_ + x];
}

// The TileIndex test also proves the cell lies inside the block, which makes the direct access
// below valid.
uint8_t Tilemap::TileFlips(Vector3Int c) const {
  if (TileIndex(c) < 0) return 0;
  return flips_[static_cast<size_t>(c.y - originY_) * width_ + (c.x - originX_)];
}

const Tile* Tilemap::GetTile(Vector3Int c) const {
  int i = TileIndex(c);
  if (i < 0 || !palette_ || i >= static_cast<int>(palette_->size())) return nullptr;
  return &(*palette_)[i];
}

std::string_view Tilemap::GetTileName(Vector3Int c) const {
  const Tile* t = GetTile(c);
  return t ? std::string_view(t->name) : std::string_view();
}

// Extends the block to the union of the old area and the new cell. With origin 0 and width 3,
// adding x = 5 gives width 6; adding x = -2 instead gives origin -2 and width 5. Growing copies
// every cell.
void Tilemap::Reserve(Vector3Int c) {
  if (width_ > 0 && c.x >= originX_ && c.y >= originY_ && c.x < originX_ + width_ && c.y < originY_ + height_) return;
  // An empty block ignores its origin, which may be left over from before ClearAllTiles.
  int x0 = width_ > 0 ? std::min(originX_, c.x) : c.x;
  int y0 = height_ > 0 ? std::min(originY_, c.y) : c.y;
  int x1 = width_ > 0 ? std::max(originX_ + width_, c.x + 1) : c.x + 1;
  int y1 = height_ > 0 ? std::max(originY_ + height_, c.y + 1) : c.y + 1;
  int w = x1 - x0, h = y1 - y0;
  std::vector<int16_t> cells(static_cast<size_t>(w) * h, -1);
  std::vector<uint8_t> flips(static_cast<size_t>(w) * h, 0);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      size_t from = static_cast<size_t>(y) * width_ + x;
      // The same cell in the new block: shift by the distance the origin moved, then use the new
      // width as the stride.
      size_t to = static_cast<size_t>(y + originY_ - y0) * w + (x + originX_ - x0);
      cells[to] = cells_[from];
      flips[to] = flips_[from];
    }
  cells_.swap(cells);
  flips_.swap(flips);
  originX_ = x0;
  originY_ = y0;
  width_ = w;
  height_ = h;
}

void Tilemap::SetTile(Vector3Int c, int index, uint8_t flips) {
  if (c.z != 0) return;
  index = std::clamp(index, -1, static_cast<int>(std::numeric_limits<int16_t>::max()));
  // Clearing a cell that is already empty must not grow the block.
  if (index < 0 && TileIndex(c) < 0) return;
  Reserve(c);
  size_t i = static_cast<size_t>(c.y - originY_) * width_ + (c.x - originX_);
  // The count changes only when a cell goes between empty and filled; replacing one tile by
  // another leaves it alone.
  if (cells_[i] < 0 && index >= 0) ++tileCount_;
  if (cells_[i] >= 0 && index < 0) --tileCount_;
  cells_[i] = static_cast<int16_t>(index);
  flips_[i] = index >= 0 ? flips : 0;
  boundsDirty_ = true;
}

void Tilemap::ClearAllTiles() {
  cells_.clear();
  flips_.clear();
  width_ = height_ = 0;
  tileCount_ = 0;
  boundsDirty_ = true;
}

// Rescans the tiles only after a change. The box can be smaller than the storage, which does not
// shrink when single cells are cleared.
BoundsInt Tilemap::cellBounds() const {
  if (!boundsDirty_) return bounds_;
  boundsDirty_ = false;
  int x0 = std::numeric_limits<int>::max(), y0 = x0, x1 = std::numeric_limits<int>::min(), y1 = x1;
  ForEachTile([&](Vector3Int c, int) {
    x0 = std::min(x0, c.x);
    y0 = std::min(y0, c.y);
    x1 = std::max(x1, c.x);
    y1 = std::max(y1, c.y);
  });
  if (tileCount_ == 0)
    bounds_ = {};
  else
    bounds_ = {{x0, y0, 0}, {x1 - x0 + 1, y1 - y0 + 1, 1}};
  return bounds_;
}

Vector3 Tilemap::CellToWorld(Vector3Int c) const {
  return transform().TransformPoint({static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z)});
}

Vector3 Tilemap::GetCellCenterWorld(Vector3Int c) const {
  return transform().TransformPoint({static_cast<float>(c.x) + 0.5f, static_cast<float>(c.y) + 0.5f, static_cast<float>(c.z)});
}

// Flooring keeps negative positions in the right cell: -0.25 belongs to cell -1, where truncation
// would give 0.
Vector3Int Tilemap::WorldToCell(Vector3 world) const {
  Vector3 local = transform().InverseTransformPoint(world);
  return {Mathf::FloorToInt(local.x), Mathf::FloorToInt(local.y), 0};
}

}  // namespace tb
