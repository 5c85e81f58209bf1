// Reading Tiled maps: cells, tiles, objects and properties, the data encodings, external
// tilesets, and one clear error for every kind of broken file.

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/resources.h"
#include "platform/tilemap/tiled_map.h"
#include "support/temp_dir.h"
#include "tiled_text.h"

namespace tb::test {
namespace {

using nlohmann::json;

// Gives a fresh 4x3 map whose cells run from x -2 to 1 and y 0 to 2. The tile layers Ground and
// Jump come first and the object layers Points and Holes after them, so tests can reach them as
// layers 0 to 3; reordering the arguments would break those indexes.
json SmallMap() {
  return TiledJson({{"Ground", {"....", "#..#", "####"}, {{"tag", "Ground"}, {"solid", true}, {"depth", 3}}},
                    {"Jump", {".j..", "....", "...."}, {}}},
                   {{"Points", "minTf", -2, 0}, {"Points", "maxTf", 2, 3}, {"Holes", "gap", -1, 1, 2, 1, "Hole"}},
                   /*originX=*/-2);
}

TEST(TiledMapTest, ReadsCellsTilesObjectsAndProperties) {
  TiledLoadResult r = ParseTiledMap(SmallMap().dump(), "maps/small.tmj");
  ASSERT_TRUE(r.map) << r.error;
  const TiledMap& m = *r.map;
  EXPECT_EQ(m.width, 4);
  EXPECT_EQ(m.height, 3);
  EXPECT_EQ(m.originX, -2);
  ASSERT_EQ(m.layers.size(), 4u);
  const TiledLayer* ground = m.FindLayer("Ground");
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->properties.GetString("tag"), "Ground");
  EXPECT_TRUE(ground->properties.GetBool("solid"));
  EXPECT_EQ(ground->properties.GetInt("depth"), 3);
  EXPECT_EQ(ground->properties.GetInt("missing", 7), 7);
  // Bottom-left tile: Tiled column 0, row 2 is cell (-2, 0).
  EXPECT_EQ(m.CellOf(0, 2), (Vector2Int{-2, 0}));
  // Tiled counts rows from the top and the game from the bottom: column 3, row 0 becomes x = -2 +
  // 3 = 1 and y = 3 - 1 - 0 = 2.
  EXPECT_EQ(m.CellOf(3, 0), (Vector2Int{1, 2}));
  // Cells are stored row by row from the top, four to a row, so index 2 * 4 + 0 = 8 is the
  // bottom-left '#'. Index 1 in the next check is the 'j' of the top row.
  EXPECT_EQ(m.TileOf(ground->gids[2 * 4 + 0])->name, "ground");
  EXPECT_EQ(m.TileOf(m.FindLayer("Jump")->gids[1])->name, "jump");
  // Number 0 marks an empty cell, so callers must expect a null tile.
  EXPECT_EQ(m.TileOf(0), nullptr);
  // The tileset names "../sprites/tiles/test.png"; resolved from the map's folder "maps", that
  // drops to a path under the assets root.
  EXPECT_EQ(m.tilesets.at(0).image, "sprites/tiles/test.png");
  // Tile id 3 is the fourth 16-pixel tile in a single row without margin or spacing, so its region
  // starts at 3 * 16 = 48.
  EXPECT_EQ(m.tilesets.at(0).tiles.at(3).region, (RectInt{48, 0, 16, 16}));

  const TiledLayer* points = m.FindLayer("Points");
  ASSERT_EQ(points->objects.size(), 2u);
  EXPECT_EQ(m.ObjectPosition(points->objects[0]), (Vector2{-2, 0}));
  EXPECT_EQ(m.ObjectPosition(points->objects[1]), (Vector2{2, 3}));
  const TiledObject& gap = m.FindLayer("Holes")->objects.at(0);
  EXPECT_EQ(gap.type, "Hole");
  // Tiled places a rectangle by its top-left corner in pixels, here (16, 16) with size 32x16.
  // Reading it back must return the lower-left corner in cells: x = 16 / 16 - 2 = -1, and y = 3 -
  // (16 + 16) / 16 = 1.
  EXPECT_EQ(m.ObjectRect(gap), (Rect{-1, 1, 2, 1}));
}

// Rewrites the Ground layer's number list as base64 and expects the same cells back. Ground tiles
// also get a flip flag on the way, which shows that flags neither get lost nor disturb the tile
// lookup.
TEST(TiledMapTest, Base64DataReadsLikeCsv) {
  json j = SmallMap();
  json& layer = j["layers"][0];
  std::string bytes;
  for (const json& g : layer["data"]) {
    uint32_t v = g.get<uint32_t>() | (g.get<uint32_t>() == 1 ? kTiledFlipH : 0);
    // Tiled packs each cell as four bytes with the lowest first, so number 1 without flags becomes
    // 1, 0, 0, 0.
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<char>((v >> (8 * k)) & 0xff));
  }
  static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string b64;
  // Three bytes become four characters of six bits each. The 12 cells here make 48 bytes and so 64
  // characters, with no '=' padding.
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t n = static_cast<uint8_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) n |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) n |= static_cast<uint8_t>(bytes[i + 2]);
    b64 += abc[(n >> 18) & 63];
    b64 += abc[(n >> 12) & 63];
    b64 += i + 1 < bytes.size() ? abc[(n >> 6) & 63] : '=';
    b64 += i + 2 < bytes.size() ? abc[n & 63] : '=';
  }
  // The plain numbers must be copied out before the next line replaces the array with text.
  std::vector<uint32_t> csv = layer["data"].get<std::vector<uint32_t>>();
  layer["data"] = b64;
  layer["encoding"] = "base64";
  TiledLoadResult r = ParseTiledMap(j.dump(), "maps/b64.tmj");
  ASSERT_TRUE(r.map) << r.error;
  const auto& gids = r.map->layers[0].gids;
  ASSERT_EQ(gids.size(), csv.size());
  // The mask strips the flip bits, because the csv copy was taken from the unflagged numbers.
  for (size_t i = 0; i < gids.size(); ++i) EXPECT_EQ(gids[i] & kTiledGidMask, csv[i]);
  // Index 4 is the first cell of the middle row "#..#", a ground tile and therefore one that was
  // given the flag.
  EXPECT_EQ(gids[4] & kTiledFlipH, kTiledFlipH);  // flags survive, the tile is still found
  EXPECT_EQ(r.map->TileOf(gids[4])->name, "ground");
}

TEST(TiledMapTest, ExternalTilesetsAndImagesResolveFromTheirOwnFolder) {
  TempDir dir;
  std::filesystem::create_directories(dir / "maps");
  std::filesystem::create_directories(dir / "tilesets");
  json ts = Tileset();
  // The first tile number belongs to the map's reference to a tileset, not to the tileset file, so
  // it is removed here and given beside "source" below.
  ts.erase("firstgid");
  // This path counts from the "tilesets" folder that holds the file, so it must come out as
  // "sprites/tiles/sheet.png".
  ts["image"] = "../sprites/tiles/sheet.png";
  std::ofstream(dir / "tilesets/arena.tsj") << ts.dump();
  json m = SmallMap();
  m["tilesets"] = json::array({{{"firstgid", 1}, {"source", "../tilesets/arena.tsj"}}});
  std::ofstream(dir / "maps/ext.tmj") << m.dump();
  auto oldRoot = Resources::Root();
  Resources::SetRoot(dir.path());
  TiledLoadResult r = LoadTiledMap("maps/ext.tmj");
  // The root is shared by the whole process. It is put back before the first ASSERT, which would
  // leave the test on failure with the root still pointing into the temporary folder.
  Resources::SetRoot(oldRoot);
  ASSERT_TRUE(r.map) << r.error;
  EXPECT_EQ(r.map->tilesets[0].source, "tilesets/arena.tsj");
  EXPECT_EQ(r.map->tilesets[0].image, "sprites/tiles/sheet.png");
  EXPECT_EQ(r.map->TileOf(1)->name, "ground");
}

// Wraps the map's layers in `depth` group layers, one inside the other.
void NestInGroups(json& j, int depth) {
  // The right-hand side copies the current layers before the assignment replaces them, so a pass
  // puts one more group around everything built so far.
  for (int i = 0; i < depth; ++i) j["layers"] = json::array({{{"type", "group"}, {"name", "g"}, {"layers", j["layers"]}}});
}

TEST(TiledMapTest, GroupsNestedAsDeepAsAllowedAreFlattened) {
  json j = SmallMap();
  // The table of broken files below tries 33, so the two tests together fix the limit from both
  // sides.
  NestInGroups(j, 32);  // as deep as a map may nest them
  TiledLoadResult r = ParseTiledMap(j.dump(), "maps/nested.tmj");
  ASSERT_TRUE(r.map) << r.error;
  ASSERT_EQ(r.map->layers.size(), 4u);
  EXPECT_EQ(r.map->layers[0].name, "Ground");
}

// Damages a fresh SmallMap in one way per case, then checks that no map is returned and that the
// error starts with the file name and contains the expected words.
TEST(TiledMapTest, BrokenFilesGiveOneErrorNamingTheFileAndTheProblem) {
  struct Case {
    const char* what;
    std::function<void(json&)> breakIt;
    const char* expected;
  };
  // The edits rely on SmallMap's layout. Erasing one of Ground's 12 numbers leaves 11, layer 1 is
  // Jump, and the first object of layer 2 is minTf. Number 77 lies beyond the tileset's range of 1
  // to 10. A wider Jump keeps its 12 cells, so its error must speak of the size and not of the
  // cell count.
  const Case cases[] = {
      {"isometric", [](json& j) { j["orientation"] = "isometric"; }, "orientation 'isometric'"},
      {"infinite", [](json& j) { j["infinite"] = true; }, "infinite map"},
      {"no size", [](json& j) { j.erase("width"); }, "has no \"width\""},
      {"zero size", [](json& j) { j["height"] = 0; }, "has size 4x0"},
      {"short data", [](json& j) { j["layers"][0]["data"].erase(0); }, "layer 'Ground' has 11 cells, expected 4x3"},
      {"unknown tile", [](json& j) { j["layers"][0]["data"][0] = 77; }, "tile number 77, which no tileset holds"},
      {"compressed", [](json& j) {
         j["layers"][0]["data"] = "eJxjYGBgAAAABAAB";
         j["layers"][0]["encoding"] = "base64";
         j["layers"][0]["compression"] = "zlib";
       }, "zlib-compressed"},
      {"escaping tileset", [](json& j) { j["tilesets"][0] = {{"firstgid", 1}, {"source", "../../../etc/passwd"}}; },
       "outside the assets folder"},
      {"absolute tileset", [](json& j) { j["tilesets"][0] = {{"firstgid", 1}, {"source", "/etc/passwd"}}; },
       "absolute path"},
      {"missing tileset", [](json& j) { j["tilesets"][0] = {{"firstgid", 1}, {"source", "nope.tsj"}}; },
       "tileset 'maps/nope.tsj' cannot be read"},
      {"bad layer type", [](json& j) { j["layers"][0]["type"] = "heightmap"; }, "unknown type 'heightmap'"},
      {"layer size", [](json& j) { j["layers"][1]["width"] = 5; }, "layer 'Jump' is 5x3, the map 4x3"},
      {"object without place", [](json& j) { j["layers"][2]["objects"][0].erase("x"); }, "object 'minTf' has no position"},
      {"not a map", [](json& j) { j = json::array(); }, "is not a map"},
      {"groups nested too deep", [](json& j) { NestInGroups(j, 33); }, "groups nest more than 32 deep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json j = SmallMap();
    c.breakIt(j);
    TiledLoadResult r = ParseTiledMap(j.dump(), "maps/broken.tmj");
    EXPECT_FALSE(r.map);
    // A backward search starting at position 0 can match only there, which makes this a prefix
    // test.
    EXPECT_EQ(r.error.rfind("maps/broken.tmj: ", 0), 0u) << r.error;
    EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
  }
  // Cut short, or a number no double holds: both are refused, never thrown out of the loader.
  for (const char* text : {"{\"width\": 3,", "{\"width\": 1e400}"}) {
    TiledLoadResult r = ParseTiledMap(text, "maps/cut.tmj");
    EXPECT_NE(r.error.find("maps/cut.tmj: not valid JSON"), std::string::npos) << r.error;
  }
  TiledLoadResult missing = LoadTiledMap("maps/does_not_exist.tmj");
  EXPECT_NE(missing.error.find("maps/does_not_exist.tmj: cannot be read"), std::string::npos) << missing.error;
}

}  // namespace
}  // namespace tb::test
