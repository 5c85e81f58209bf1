#pragma once
// TiledMap: a map saved by the Tiled editor as JSON (.tmj), with its tilesets (embedded or
// external .tsj). Only what arenas use is read: orthogonal, fixed-size maps; tile layers in
// CSV or uncompressed base64; object layers; group layers (flattened, in drawing order);
// custom properties on the map, layers, objects and tiles; tilesets made of one image or of
// one image per tile.
//
// Cells: one tile is one world unit. Tiled counts rows down from the top; cells count y up.
// Tiled column c, row r is cell (c + originX, height - 1 - r + originY), where originX and
// originY are the map's integer custom properties (default 0).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace tb {

// Custom properties as text ("true", "12", "Ground"), read back typed.
class TiledProperties {
 public:
  bool Has(std::string_view name) const;
  std::string GetString(std::string_view name, std::string_view fallback = {}) const;
  int GetInt(std::string_view name, int fallback = 0) const;
  float GetFloat(std::string_view name, float fallback = 0) const;
  bool GetBool(std::string_view name, bool fallback = false) const;
  void Set(std::string name, std::string value) { values_[std::move(name)] = std::move(value); }
  const std::map<std::string, std::string, std::less<>>& values() const { return values_; }

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

struct TiledTile {
  int id = 0;               // within its tileset
  std::string name;         // the "name" property, or empty
  std::string image;        // picture of this tile (asset path), for image-collection tilesets
  RectInt region;           // pixels of the picture the tile shows
  TiledProperties properties;
};

struct TiledTileset {
  uint32_t firstGid = 1;
  std::string name;
  std::string source;       // asset path of an external tileset, empty when embedded
  int tileWidth = 0, tileHeight = 0;
  int tileCount = 0;
  std::string image;        // one picture for every tile (asset path), or empty
  std::vector<TiledTile> tiles;  // by id; ids without a record have an empty name

  const TiledTile* Find(int id) const;
};

struct TiledObject {
  int id = 0;
  std::string name;
  std::string type;         // "type" or "class"
  float x = 0, y = 0, width = 0, height = 0;  // pixels, Tiled's top-left origin
  float rotation = 0;
  bool point = false;
  bool visible = true;
  uint32_t gid = 0;         // tile objects
  TiledProperties properties;
};

struct TiledLayer {
  enum class Kind { Tiles, Objects };
  Kind kind = Kind::Tiles;
  int id = 0;
  std::string name;
  bool visible = true;
  float opacity = 1;
  TiledProperties properties;
  int width = 0, height = 0;      // tile layers
  std::vector<uint32_t> gids;     // row by row from the top; flip flags kept
  std::vector<TiledObject> objects;
};

// Flip flags in the top bits of a gid.
inline constexpr uint32_t kTiledFlipH = 0x80000000u;
inline constexpr uint32_t kTiledFlipV = 0x40000000u;
inline constexpr uint32_t kTiledFlipD = 0x20000000u;
inline constexpr uint32_t kTiledGidMask = 0x0fffffffu;

struct TiledMap {
  std::string path;               // asset path it was read from
  int width = 0, height = 0;      // in tiles
  int tileWidth = 0, tileHeight = 0;
  int originX = 0, originY = 0;
  TiledProperties properties;
  std::vector<TiledTileset> tilesets;
  std::vector<TiledLayer> layers;

  const TiledLayer* FindLayer(std::string_view name) const;
  // The tileset and tile of a gid (flags ignored); null for 0 or an unknown gid.
  const TiledTileset* TilesetOf(uint32_t gid) const;
  const TiledTile* TileOf(uint32_t gid) const;
  // Cell of a tile layer position, and the world point of an object (its top-left corner,
  // or the point itself; for tile objects the bottom-left, as Tiled places them).
  Vector2Int CellOf(int column, int row) const;
  Vector2 ObjectPosition(const TiledObject& o) const;
  // World rectangle of a rectangle object.
  Rect ObjectRect(const TiledObject& o) const;
};

struct TiledLoadResult {
  std::optional<TiledMap> map;
  std::string error;  // "<file>: <problem>" when map is empty
};

// Reads a map from the assets folder ("maps/arena_01.tmj"); external tilesets and images
// are resolved relative to the file that names them and must stay inside the assets.
TiledLoadResult LoadTiledMap(std::string_view assetPath);
// Parses map text as if read from `assetPath` (tests build maps in memory this way).
TiledLoadResult ParseTiledMap(std::string_view json, std::string_view assetPath);

}  // namespace tb
