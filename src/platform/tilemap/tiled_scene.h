#pragma once
// TiledScene: turns a TiledMap into scene objects under a root, one child per layer in the
// map's drawing order.
//
// A tile layer becomes a child named after the layer with a Tilemap. Its tag is the layer's
// "tag" property, else the layer name when that is one of "Ground", "Wall", "Lava", "Trap",
// "Die"; its physics layer the "physicsLayer" property, else Ground, Wall, Hazard (lava and
// traps) or Die by tag. Layers with those tags get a collider of merged cells ("collider"
// false turns it off, true adds one to any layer; "trigger" makes it a trigger; "friction",
// default 0). Invisible layers are still built (the die layer is usually hidden).
//
// An object layer becomes a child named after the layer (tag: its "tag" property) with one
// child per object, in the layer's order, named after the object and tagged with its type
// (class); points stand where they are, rectangles at their centre. A rectangle gets a box
// trigger when its "collider" property (or its layer's) is true, on the "physicsLayer"
// named by the object or its layer.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/tilemap/tiled_map.h"
#include "platform/tilemap/tilemap.h"

namespace tb {

class GameObject;

class TiledScene {
 public:
  // Called for each tile layer's object once its Tilemap and collider are made (renderers
  // hook in here).
  using TileLayerHook = std::function<void(GameObject& object, Tilemap& tilemap, const TiledLayer& layer, int drawIndex)>;

  static void Build(const TiledMap& map, GameObject& root, const TileLayerHook& onTileLayer = {});
  // Every tile of every tileset, in gid order; palette index = gid - 1 of the first
  // tileset's numbering (see PaletteIndex).
  static std::shared_ptr<const TilePalette> MakePalette(const TiledMap& map);
  static int PaletteIndex(const TiledMap& map, uint32_t gid);
  // The tag and physics layer a tile layer gets by the conventions above.
  static std::string TagOf(const TiledLayer& layer);
  static int PhysicsLayerOf(const TiledLayer& layer);
};

}  // namespace tb
