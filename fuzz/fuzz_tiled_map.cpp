// Maps as the Tiled editor saves them, then the arena check the game runs on each one.
#include <iterator>

#include "fuzz_support.h"
#include "match/arena_catalog.h"
#include "platform/tilemap/tiled_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The shipped maps name the shipped tileset; with it in place they are read to the end.
  static const bool tileset = [] {
    std::ifstream in(std::filesystem::path(TB_FUZZ_ASSET_DIR) / "maps/arena_tiles.tsj", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    tb::fuzz::WriteAsset("maps/arena_tiles.tsj", text);
    return !text.empty();
  }();
  (void)tileset;
  tb::TiledLoadResult r = tb::ParseTiledMap(tb::fuzz::Text(data, size), "maps/fuzz.tmj");
  TB_FUZZ_CHECK(r.map.has_value() != !r.error.empty());
  if (!r.map) return 0;
  const tb::TiledMap& map = *r.map;
  for (const tb::TiledLayer& layer : map.layers) {
    if (layer.kind == tb::TiledLayer::Kind::Tiles)
      TB_FUZZ_CHECK(layer.gids.size() == static_cast<size_t>(layer.width) * static_cast<size_t>(layer.height));
    for (uint32_t gid : layer.gids) {
      if (const tb::TiledTileset* ts = map.TilesetOf(gid)) TB_FUZZ_CHECK((gid & tb::kTiledGidMask) >= ts->firstGid);
      map.TileOf(gid);
    }
    for (const tb::TiledObject& o : layer.objects) {
      map.ObjectRect(o);
      map.TileOf(o.gid);
    }
  }
  tb::ArenaCatalog::Check(map);
  return 0;
}
