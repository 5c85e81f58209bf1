#pragma once
// ArenaCatalog: the arenas the game ships. Load reads "maps/arenas.json" (the tutorial, the
// other arenas in key order, the sky pictures), reads and checks every map on it, and
// registers one template per sound arena: "Map/MapTut" for the tutorial, "Map/<file name>"
// for the others, keyed 1..N in list order. Every problem is logged as
// "<map file>: <problem>" and the broken arena is left out, so a match never starts on it;
// an entry of the list that is not a path is reported and left out the same way.
// See docs/maps.md for what a map must hold.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tilemap/tiled_map.h"

namespace tb {

class Sprite;
class Template;
struct FighterJump;

class ArenaCatalog {
 public:
  static constexpr std::string_view kListPath = "maps/arenas.json";
  static constexpr std::string_view kTutorialTemplate = "Map/MapTut";
  // The smallest camera limits an arena may have (a tutorial view of 11 units at 21:9).
  static constexpr float kMinCameraWidth = 26;
  static constexpr float kMinCameraHeight = 12;
  // Room the camera keeps above the highest ground: a fighter with its name plate.
  static constexpr float kFighterHeadroom = 3.5f;
  // How far (in columns) a spawn column stays from the nearest hole column.
  static constexpr int kSpawnHoleDistance = 4;

  // Returns every problem found (also logged); what is sound is ready afterwards.
  static std::vector<std::string> Load(std::string_view listPath = kListPath);
  // Forgets the arenas and unregisters their templates.
  static void Clear();

  static const Template* tutorial();
  static const std::map<int, const Template*>& arenas();
  static const std::vector<const Sprite*>& skies();
  // The marker placed on each navigation tile (a trigger on the Marker layer).
  static const Template& holeMarker();

  // What is wrong with a map as an arena: required layers and objects, at least four spawn
  // columns, none near a hole, camera limits around the arena, a die layer under every hole,
  // and no hole wider than `jump` clears (the fighters' own jump by default).
  static std::vector<std::string> Check(const TiledMap& map);
  static std::vector<std::string> Check(const TiledMap& map, const FighterJump& jump);
  // A template that builds the arena of `map`: its layers with colliders and renderers, the
  // points, and the Map component wired to them.
  static std::unique_ptr<Template> MakeTemplate(std::string name, std::shared_ptr<const TiledMap> map);
};

}  // namespace tb
