/*
 * Prepares an arena when it awakes and afterwards answers tile look-ups. Awake reads the spawn
 * limits first, since the column walk filters by them, then fills the spawn columns and turns
 * navigation tiles into tagged markers. A missing ground map, navigation layer or marker template
 * is logged and its step skipped, so the rest of the set-up still runs.
 */
#include "match/map.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/template.h"

namespace tb {
namespace {

// Depth first: a child's whole subtree is searched before its next sibling, and the first match in
// that order wins. The root itself is not tested.
GameObject* FindInChildren(Transform& root, std::string_view name) {
  for (int i = 0; i < root.childCount(); ++i) {
    Transform* c = root.GetChild(i);
    if (c->gameObject().name() == name) return &c->gameObject();
    if (GameObject* deeper = FindInChildren(*c, name)) return deeper;
  }
  return nullptr;
}

}  // namespace

bool Map::HasTileBefore(bool isFaceRight, Vector3 position, int i) const {
  const Tilemap* ground = collider.Get();
  if (!ground) return false;
  Vector3Int cell = ground->WorldToCell(position);
  // From cell x 5 with i = 2 this looks at x 7 facing right and x 3 facing left.
  cell.x += isFaceRight ? i : -i;
  if (ground->HasTile(cell)) return true;
  const Tilemap* wall = napTm.Get();
  return wall && wall->HasTile(cell);
}

void Map::Awake() {
  SceneContext::Set(this);
  FindSpawnLimits();
  if (collider)
    maxPos = FindSpawnColumns(*collider, dmgOverTime.Get(), spawnLeft, spawnRight, spawnSpacing);
  else
    Log::Error("Map '" + name() + "': no ground tile map, so no spawn columns");
  PlaceMarkers();
  // The wall layer: the last direct child tagged "Wall".
  for (int i = 0; i < transform().childCount(); ++i) {
    GameObject& child = transform().GetChild(i)->gameObject();
    if (child.CompareTag("Wall")) napTm = child.GetComponent<Tilemap>();
  }
}

void Map::OnDestroy() {
  SceneContext::Clear(this);
}

void Map::FindSpawnLimits() {
  // Our own first; a scene object of that name otherwise.
  GameObject* point = FindInChildren(transform(), "CharGenPoint");
  if (!point) point = engine().Find("CharGenPoint");
  CharGenPoint = point;
  // These limits stand when there is no point or it has fewer than two children. The column walk
  // compares strictly, so cells -99 to 99 then qualify.
  spawnLeft = -100;
  spawnRight = 100;
  if (!point) return;
  Transform& t = point->transform();
  if (t.childCount() < 2) {
    Log::Error("Map '" + name() + "': CharGenPoint needs two children (left and right spawn limits), has " +
               std::to_string(t.childCount()));
    return;
  }
  spawnLeft = t.GetChild(0)->position().x;
  spawnRight = t.GetChild(1)->position().x;
}

void Map::PlaceMarkers() {
  Transform* nav = transform().Find("Jump");
  if (!nav) nav = transform().Find("jump");
  Tilemap* tiles = nav ? nav->gameObject().GetComponent<Tilemap>() : nullptr;
  if (!tiles) {
    Log::Error("Map '" + name() + "': no navigation layer \"Jump\" with a tile map");
    return;
  }
  GameObject& holes = engine().CreateObject("Holes", &transform());
  // An empty layer needs no template, as the loops below then never reach Instantiate.
  if (tiles->tileCount() > 0 && !holePf) {
    Log::Error("Map '" + name() + "': the navigation layer has tiles but no marker template");
  } else {
    BoundsInt b = tiles->cellBounds();
    for (int z = b.zMin(); z < b.zMax(); ++z)
      for (int y = b.yMin(); y < b.yMax(); ++y)
        for (int x = b.xMin(); x < b.xMax(); ++x) {
          Vector3Int cell{x, y, z};
          if (!tiles->HasTile(cell)) continue;
          // CellToWorld gives the cell's lower-left corner; half a unit to the right centres the
          // marker on a tile one unit wide.
          GameObject& marker = holePf->Instantiate(tiles->CellToWorld(cell) + Vector3{0.5f, 0, 0}, 0, &holes.transform());
          std::string_view tile = tiles->GetTileName(cell);
          // Other tile names leave the marker with the tag its template gave it.
          if (tile == "jump")
            marker.SetTag("Jump");
          else if (tile == "jump_fall")
            marker.SetTag("JumpFall");
          else if (tile == "back")
            marker.SetTag("Back");
        }
  }
  // Hidden even when the marker template was missing; the markers, not these tiles, serve from
  // here on.
  nav->gameObject().SetActive(false);
}

}  // namespace tb
