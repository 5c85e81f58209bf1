#pragma once
// Tilemap: a grid of tiles on a game object, one cell per world unit in the object's space.
// Cell (x, y) covers [x, x + 1) x [y, y + 1); CellToWorld gives its lower-left corner through
// the object's transform. Tiles are shared records (name, picture) from a TilePalette; a
// cell holds one or none. z is always 0 for cells (kept for the callers' 3D cell type).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tb {

struct BoundsInt {
  Vector3Int position;  // the minimum corner
  Vector3Int size;
  int xMin() const { return position.x; }
  int yMin() const { return position.y; }
  int zMin() const { return position.z; }
  int xMax() const { return position.x + size.x; }  // exclusive
  int yMax() const { return position.y + size.y; }
  int zMax() const { return position.z + size.z; }
  bool Contains(Vector3Int c) const {
    return c.x >= xMin() && c.x < xMax() && c.y >= yMin() && c.y < yMax() && c.z >= zMin() && c.z < zMax();
  }
};

// One kind of tile: its name (the map's "name" tile property) and what it looks like.
struct Tile {
  std::string name;
  std::string image;  // asset path of the picture holding it
  RectInt region;     // pixels of that picture
};

using TilePalette = std::vector<Tile>;

class Tilemap final : public Component {
 public:
  // Tiles are indices into the palette; a map keeps its palette alive.
  void SetPalette(std::shared_ptr<const TilePalette> palette) { palette_ = std::move(palette); }
  const TilePalette* palette() const { return palette_.get(); }

  // Places tile `index` of the palette (or clears the cell with -1). Flip bits are the map's.
  void SetTile(Vector3Int cell, int index, uint8_t flips = 0);
  bool HasTile(Vector3Int cell) const { return TileIndex(cell) >= 0; }
  int TileIndex(Vector3Int cell) const;
  uint8_t TileFlips(Vector3Int cell) const;
  const Tile* GetTile(Vector3Int cell) const;
  // The tile's name, or "" for an empty cell or a tile without a name.
  std::string_view GetTileName(Vector3Int cell) const;
  int tileCount() const { return tileCount_; }
  void ClearAllTiles();

  // The smallest box holding every tile (empty size when there is none).
  BoundsInt cellBounds() const;

  Vector3 CellToWorld(Vector3Int cell) const;
  Vector3 GetCellCenterWorld(Vector3Int cell) const;
  Vector3Int WorldToCell(Vector3 world) const;

  // Calls f(cell, tileIndex) for every tile, x fastest, then y, each ascending.
  template <class F>
  void ForEachTile(F&& f) const {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        int16_t t = cells_[static_cast<size_t>(y) * width_ + x];
        if (t >= 0) f(Vector3Int{originX_ + x, originY_ + y, 0}, static_cast<int>(t));
      }
  }

  // Drawing colour (tint and opacity) for renderers.
  Color color = Color::White();

 private:
  // Grows the storage so that `cell` fits.
  void Reserve(Vector3Int cell);
  std::shared_ptr<const TilePalette> palette_;
  int originX_ = 0, originY_ = 0, width_ = 0, height_ = 0;
  std::vector<int16_t> cells_;  // -1: empty
  std::vector<uint8_t> flips_;
  int tileCount_ = 0;
  mutable BoundsInt bounds_{};
  mutable bool boundsDirty_ = false;
};

}  // namespace tb
