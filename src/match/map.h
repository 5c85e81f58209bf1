#pragma once
// Map: the component at the root of every arena. When the arena is created it works out the
// spawn columns (maxPos) from its ground tiles, leaving out lava columns, neighbouring
// columns and the two outermost ones; turns the navigation layer ("Jump") into tagged marker
// objects for the bots under a "Holes" object of its own; and finds its wall layer. It
// answers whether a wall or ground tile stands a few cells ahead (HasTileBefore).
//
// Map::instance() is the most recently created arena.

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <vector>

#include "common/scene_context.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/tilemap/tilemap.h"

namespace tb {

class GameObject;
class Template;

class Map final : public Component {
 public:
  // The scene's Map (SceneContext), null when the scene has none.
  static Map* instance() { return SceneContext::Find<Map>(); }

  // Editor data (set by the arena template).
  Ref<Tilemap> collider;      // ground and walls fighters stand on
  Ref<Tilemap> dmgOverTime;   // lava; may be absent
  const Template* holePf = nullptr;
  Ref<GameObject> minTf, maxTf;   // camera limits, lower-left and upper-right
  Ref<GameObject> adRewardTf;     // where the advertisement weapon hangs; may be absent

  // Found when the arena is created.
  Ref<Tilemap> napTm;             // the wall layer: last direct child tagged "Wall"
  Ref<GameObject> CharGenPoint;   // its first and second children bound the spawn area
  float spawnLeft = -100, spawnRight = 100;
  // Columns closer than this to an accepted one never spawn (the arena's "spawnSpacing"
  // property). 2 skips only neighbours; the shipped arenas keep fighters out of one
  // another's reach at the start with more.
  int spawnSpacing = kNeighbourSpacing;
  static constexpr int kNeighbourSpacing = 2;
  // Spawn columns: cell x to the world position of the lower-left corner of the column's
  // highest ground tile. The match takes a column for every fighter it creates.
  std::map<int, Vector2> maxPos;

  // Whether `collider`, or the wall layer, has a tile i cells ahead of `position` (right
  // when facing right) in the same row.
  bool HasTileBefore(bool isFaceRight, Vector3 position, int i) const;

  void Awake() override;
  void OnDestroy() override;

  // The spawn-column walk on any grid with cellBounds(), HasTile(cell) and
  // CellToWorld(cell) (the arena's tile maps, or a map file being checked).
  template <class Ground, class Hazard>
  static std::map<int, Vector2> FindSpawnColumns(const Ground& ground, const Hazard* hazard, float left, float right,
                                                 int spacing = kNeighbourSpacing);

 private:
  void FindSpawnLimits();
  void PlaceMarkers();
};

template <class Ground, class Hazard>
std::map<int, Vector2> Map::FindSpawnColumns(const Ground& ground, const Hazard* hazard, float left, float right,
                                             int spacing) {
  std::vector<int> hazardColumns;
  if (hazard) {
    BoundsInt b = hazard->cellBounds();
    for (int z = b.zMin(); z < b.zMax(); ++z)
      for (int y = b.yMin(); y < b.yMax(); ++y)
        for (int x = b.xMin(); x < b.xMax(); ++x)
          if (hazard->HasTile({x, y, z}) && std::find(hazardColumns.begin(), hazardColumns.end(), x) == hazardColumns.end())
            hazardColumns.push_back(x);
  }
  std::map<int, Vector2> result;
  std::vector<int> accepted;
  int lowest = std::numeric_limits<int>::max(), highest = std::numeric_limits<int>::min();
  bool any = false;
  BoundsInt b = ground.cellBounds();
  // x fastest, then y, then z, each ascending: the lowest row decides most columns.
  for (int z = b.zMin(); z < b.zMax(); ++z)
    for (int y = b.yMin(); y < b.yMax(); ++y)
      for (int x = b.xMin(); x < b.xMax(); ++x) {
        Vector3Int cell{x, y, z};
        if (!ground.HasTile(cell)) continue;
        if (std::find(hazardColumns.begin(), hazardColumns.end(), x) != hazardColumns.end()) continue;
        any = true;
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
        // Of two columns closer than the spacing only the one met first spawns.
        bool neighbour = false;
        for (int a : accepted) neighbour |= a != x && std::abs(a - x) < spacing;
        if (neighbour) continue;
        if (std::find(accepted.begin(), accepted.end(), x) == accepted.end()) accepted.push_back(x);
        if (static_cast<float>(x) > left && static_cast<float>(x) < right) {
          Vector3 world = ground.CellToWorld(cell);
          auto it = result.find(x);
          if (it == result.end())
            result.emplace(x, world.xy());
          else if (world.y > it->second.y)
            it->second = world.xy();
        }
      }
  // The outermost columns never spawn.
  if (any) {
    result.erase(lowest);
    result.erase(highest);
  }
  return result;
}

}  // namespace tb
