/*
 * Converts a parsed map into game objects. Build makes one palette shared by the tile layers, then
 * walks the layers in order: a tile layer fills a Tilemap cell by cell and may then get a merged
 * collider, while an object layer spawns one child per object. The layer's tag is settled first,
 * because the physics layer and the default for having a collider both follow from it. Properties
 * set in the map override these defaults.
 */
#include "platform/tilemap/tiled_scene.h"

#include <array>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/layers.h"
#include "platform/tilemap/tilemap_collider.h"

namespace tb {
namespace {

// Used twice: a layer with one of these names is tagged by its name, and a tile layer whose final
// tag is listed gets a collider by default.
constexpr std::array<std::string_view, 5> kArenaTags = {"Ground", "Wall", "Lava", "Trap", "Die"};

bool IsArenaTag(std::string_view tag) {
  for (auto t : kArenaTags)
    if (t == tag) return true;
  return false;
}

// An empty name means nothing was asked for and yields the fallback silently; an unknown name is
// logged with `where` and also yields the fallback, so a typo in the map does not stop the build.
int LayerByName(const std::string& name, int fallback, const std::string& where) {
  if (name.empty()) return fallback;
  int l = LayerMask::NameToLayer(name);
  if (l < 0) {
    Log::Error(where + ": unknown physics layer '" + name + "'");
    return fallback;
  }
  return l;
}

// Packs the top flag bits into the small mask Tilemap stores: 1 horizontal, 2 vertical, 4
// diagonal. A gid of 0xC0000005 gives 3.
uint8_t Flips(uint32_t gid) {
  return static_cast<uint8_t>(((gid & kTiledFlipH) ? 1 : 0) | ((gid & kTiledFlipV) ? 2 : 0) | ((gid & kTiledFlipD) ? 4 : 0));
}

}  // namespace

std::string TiledScene::TagOf(const TiledLayer& layer) {
  std::string tag = layer.properties.GetString("tag");
  if (!tag.empty()) return tag;
  return IsArenaTag(layer.name) ? layer.name : "Untagged";
}

// Starts from the tag rather than the layer name, so a layer named "Rocks" with tag "Wall" lands
// on the wall layer. The explicit property is looked up last and wins if it names a known layer.
int TiledScene::PhysicsLayerOf(const TiledLayer& layer) {
  std::string tag = TagOf(layer);
  int byTag = tag == "Ground"                   ? PhysicsLayer::kGround
              : tag == "Wall"                   ? PhysicsLayer::kWall
              : tag == "Lava" || tag == "Trap"  ? PhysicsLayer::kHazard
              : tag == "Die"                    ? PhysicsLayer::kDie
                                                : PhysicsLayer::kDefault;
  return LayerByName(layer.properties.GetString("physicsLayer"), byTag, "layer '" + layer.name + "'");
}

std::shared_ptr<const TilePalette> TiledScene::MakePalette(const TiledMap& map) {
  auto palette = std::make_shared<TilePalette>();
  for (const TiledTileset& ts : map.tilesets) {
    // Gids start at 1, palette slots at 0. A tileset with firstGid 5 has base 4, so its tile id 2
    // (gid 7) goes to slot 6.
    size_t base = ts.firstGid - 1;
    size_t count = std::max(static_cast<size_t>(ts.tileCount), ts.tiles.size());
    // Only ever grows, so the order of the tilesets does not matter. Slots that no tile record
    // fills keep an empty name and image.
    if (palette->size() < base + count) palette->resize(base + count);
    for (const TiledTile& t : ts.tiles) {
      Tile& out = (*palette)[base + static_cast<size_t>(t.id)];
      out.name = t.name;
      out.image = t.image.empty() ? ts.image : t.image;
      out.region = t.region;
    }
  }
  return palette;
}

// Must match the slots laid out by MakePalette. The flip flags are masked off first: 0x80000005
// gives 4. A gid without a tile gives -1, which Build treats as an empty cell.
int TiledScene::PaletteIndex(const TiledMap& map, uint32_t gid) {
  return map.TileOf(gid) ? static_cast<int>((gid & kTiledGidMask) - 1) : -1;
}

void TiledScene::Build(const TiledMap& map, GameObject& root, const TileLayerHook& onTileLayer) {
  Engine& engine = root.engine();
  auto palette = MakePalette(map);
  int drawIndex = 0;
  for (const TiledLayer& layer : map.layers) {
    GameObject& child = engine.CreateObject(layer.name, &root.transform());
    if (layer.kind == TiledLayer::Kind::Tiles) {
      std::string tag = TagOf(layer);
      child.SetTag(tag);
      child.SetLayer(PhysicsLayerOf(layer));
      auto& tm = child.AddComponent<Tilemap>();
      tm.SetPalette(palette);
      tm.color = Color::White().WithAlpha(layer.opacity);
      for (int row = 0; row < layer.height; ++row)
        for (int col = 0; col < layer.width; ++col) {
          // gids run row by row from the top with flags still set; CellOf turns the row into an
          // upward y.
          uint32_t gid = layer.gids[static_cast<size_t>(row) * layer.width + col];
          int index = PaletteIndex(map, gid);
          if (index < 0) continue;
          Vector2Int cell = map.CellOf(col, row);
          tm.SetTile({cell.x, cell.y, 0}, index, Flips(gid));
        }
      // Needs the finished cells, since the collider is merged from them. A layer without tiles
      // gets none, even when the property asks for it.
      bool wantsCollider = layer.properties.GetBool("collider", IsArenaTag(tag));
      if (wantsCollider && tm.tileCount() > 0)
        TilemapCollider::Build(tm, layer.properties.GetBool("trigger", false), layer.properties.GetFloat("friction", 0));
      // drawIndex counts tile layers only: for tiles, objects, tiles the hook sees 0 and 1.
      if (onTileLayer) onTileLayer(child, tm, layer, drawIndex);
      ++drawIndex;
      continue;
    }
    child.SetTag(layer.properties.GetString("tag", "Untagged"));
    bool layerColliders = layer.properties.GetBool("collider", false);
    std::string layerPhysics = layer.properties.GetString("physicsLayer");
    for (const TiledObject& o : layer.objects) {
      GameObject& obj = engine.CreateObject(o.name, &child.transform());
      if (!o.type.empty()) obj.SetTag(o.type);
      // Points, tile objects and shapes without an area fail this test; they are only positioned
      // and never get a collider.
      bool isRect = !o.point && o.gid == 0 && o.width > 0 && o.height > 0;
      if (isRect) {
        Rect r = map.ObjectRect(o);
        // The box below is given a size but no offset, so the object itself has to sit at the
        // rectangle's centre.
        obj.transform().SetLocalPosition(r.Center());
        if (o.properties.GetBool("collider", layerColliders)) {
          std::string where = map.path + ": object '" + o.name + "'";
          // The object's own property comes first, then the layer's, then the default physics
          // layer.
          obj.SetLayer(LayerByName(o.properties.GetString("physicsLayer", layerPhysics), PhysicsLayer::kDefault, where));
          auto& box = obj.AddComponent<BoxCollider2D>();
          // Boxes from objects are triggers unless told otherwise, the opposite of tile layers.
          box.SetTrigger(o.properties.GetBool("trigger", true));
          box.SetSize({r.w, r.h});
        }
      } else {
        obj.transform().SetLocalPosition(map.ObjectPosition(o));
      }
    }
  }
}

}  // namespace tb
