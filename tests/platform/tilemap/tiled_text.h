/*
 * Turns ASCII drawings and lists of objects into the JSON of an orthogonal Tiled map with one
 * embedded tileset. TiledJson does the assembly: it takes the map size from the largest drawing,
 * converts characters with TileOfChar and appends the object layers after the tile layers.
 * TileOfChar and Tileset share one numbering, so a tile added to one must be added at the same
 * place in the other. The result is plain JSON that a test can still alter before dumping it to
 * text for the loader.
 */
#pragma once
// Builds Tiled map text from ASCII rows, for tests that need small maps. Rows are listed top
// first, as Tiled draws them; tiles are 16 pixels. Characters name the tiles of one embedded
// tileset: '#' "ground", 'W' "wall", '~' "lava", '^' "trap", 'D' "die", 'j' "jump",
// 'f' "jump_fall", 'b' "back", 'o' "other", 'n' a tile without a name; anything else is empty.

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace tb::test {

// Rows may differ in length and layers in height. Missing cells are filled with 0 on the right and
// at the bottom, so a shorter layer hangs from the top edge of the map.
struct AsciiLayer {
  std::string name;
  std::vector<std::string> rows;
  std::map<std::string, nlohmann::json> properties;
};

// A point (w = h = 0) or rectangle; x, y in cells (the lower-left corner of a rectangle).
struct MapObject {
  MapObject(std::string layer_, std::string name_, float x_, float y_, float w_ = 0, float h_ = 0,
            std::string type_ = {}, std::map<std::string, nlohmann::json> props = {})
      : layer(std::move(layer_)), name(std::move(name_)), x(x_), y(y_), w(w_), h(h_), type(std::move(type_)),
        properties(std::move(props)) {}
  std::string layer;
  std::string name;
  float x = 0, y = 0, w = 0, h = 0;
  std::string type;
  std::map<std::string, nlohmann::json> properties;
};

// Writes properties as Tiled's list of name, type and value, sorted by name because that is how
// the map iterates. The integer test must come before the general number test, which whole numbers
// would pass too: 3 becomes "int" and 4.5 "float".
inline nlohmann::json PropertyList(const std::map<std::string, nlohmann::json>& props) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& [k, v] : props) {
    std::string type = v.is_boolean() ? "bool" : v.is_number_integer() ? "int" : v.is_number() ? "float" : "string";
    list.push_back({{"name", k}, {"type", type}, {"value", v}});
  }
  return list;
}

// The tile number is the position in this string plus one, matching a first tile number of 1: '#'
// gives 1, 'n' gives 10. Unknown characters give 0, an empty cell.
inline int TileOfChar(char c) {
  const std::string chars = "#W~^Djfbon";
  auto i = chars.find(c);
  return i == std::string::npos ? 0 : static_cast<int>(i) + 1;
}

// Tile id i is number i + 1 in a layer. Ten tiles are declared but nine get a name, so number 10,
// the 'n' character, is a valid tile with no name.
inline nlohmann::json Tileset() {
  const char* names[] = {"ground", "wall", "lava", "trap", "die", "jump", "jump_fall", "back", "other"};
  nlohmann::json tiles = nlohmann::json::array();
  for (int i = 0; i < 9; ++i)
    tiles.push_back({{"id", i}, {"properties", PropertyList({{"name", names[i]}})}});
  return {{"firstgid", 1}, {"name", "test"}, {"tilewidth", 16}, {"tileheight", 16}, {"tilecount", 10},
          {"columns", 10}, {"image", "../sprites/tiles/test.png"}, {"imagewidth", 160}, {"imageheight", 16},
          {"margin", 0}, {"spacing", 0}, {"tiles", tiles}};
}

// The origin is the cell at the map's lower-left corner. It shifts object positions here and is
// stored as map properties, while the tile rows are written without regard to it.
inline nlohmann::json TiledJson(const std::vector<AsciiLayer>& layers, const std::vector<MapObject>& objects = {},
                                int originX = 0, int originY = 0) {
  int height = 0, width = 0;
  for (const auto& l : layers) {
    height = std::max(height, static_cast<int>(l.rows.size()));
    for (const auto& r : l.rows) width = std::max(width, static_cast<int>(r.size()));
  }
  nlohmann::json jl = nlohmann::json::array();
  int id = 1;
  for (const auto& l : layers) {
    std::vector<int> data(static_cast<size_t>(width * height), 0);
    for (size_t r = 0; r < l.rows.size(); ++r)
      for (size_t c = 0; c < l.rows[r].size(); ++c) data[r * width + c] = TileOfChar(l.rows[r][c]);
    jl.push_back({{"type", "tilelayer"}, {"id", id++}, {"name", l.name}, {"width", width}, {"height", height},
                  {"visible", true}, {"opacity", 1}, {"x", 0}, {"y", 0}, {"data", data},
                  {"properties", PropertyList(l.properties)}});
  }
  // A std::map sorts by name, so the separate list remembers in which order the layers were first
  // mentioned. Objects of one layer need not stand next to each other.
  std::map<std::string, nlohmann::json> groups;
  std::vector<std::string> order;
  int oid = 1;
  for (const auto& o : objects) {
    if (!groups.count(o.layer)) {
      groups[o.layer] = nlohmann::json::array();
      order.push_back(o.layer);
    }
    bool point = o.w == 0 && o.h == 0;
    // Cells count upwards from the origin, pixels downwards from the top edge, and Tiled wants the
    // upper corner, hence y + h. In a map 3 high with originX -5, a 3x1 rectangle at (3, 1) lands
    // at x = 8 * 16 = 128, y = (3 - 2) * 16 = 16.
    float px = (o.x - originX) * 16, py = (height - (o.y + o.h - originY)) * 16;
    nlohmann::json jo = {{"id", oid++}, {"name", o.name}, {"type", o.type}, {"x", px}, {"y", py},
                         {"width", o.w * 16}, {"height", o.h * 16}, {"rotation", 0}, {"visible", true},
                         {"properties", PropertyList(o.properties)}};
    if (point) jo["point"] = true;
    groups[o.layer].push_back(jo);
  }
  // Ids carry on from the tile layers, so they stay unique across both kinds.
  for (const auto& name : order)
    jl.push_back({{"type", "objectgroup"}, {"id", id++}, {"name", name}, {"draworder", "index"},
                  {"visible", true}, {"opacity", 1}, {"x", 0}, {"y", 0}, {"objects", groups[name]}});
  return {{"type", "map"}, {"orientation", "orthogonal"}, {"renderorder", "right-down"}, {"infinite", false},
          {"width", width}, {"height", height}, {"tilewidth", 16}, {"tileheight", 16},
          {"properties", PropertyList({{"originX", originX}, {"originY", originY}})},
          {"tilesets", nlohmann::json::array({Tileset()})}, {"layers", jl}};
}

}  // namespace tb::test
