/*
 * Turns a JSON list of map files into arena templates that a match can build from. Load empties
 * the process-wide catalog, then takes each map through LoadTiledMap, Check and MakeTemplate; a
 * map with even one problem gets no template. Check works on the map data alone: LayerGrid
 * presents tile layers as cells, so the rules can be tested without building a scene. The
 * accessors hand out pointers into the catalog, and those to templates die at the next Load or
 * Clear.
 */
#include "match/arena_catalog.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>

#include "match/map.h"
#include "match/map_jump.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/template.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/layers.h"
#include "platform/render/sprite.h"
#include "platform/tilemap/tiled_scene.h"
#include "platform/tilemap/tilemap_renderer.h"

namespace tb {
namespace {

// Owns the templates; tutorial and arenas only point into that vector, so whoever empties it must
// reset them too.
struct Catalog {
  // Our templates unregister when the process ends: the template registry must be made
  // before us so that it is destroyed after us.
  Catalog() { Template::Find({}); }
  std::vector<std::unique_ptr<Template>> templates;
  const Template* tutorial = nullptr;
  std::map<int, const Template*> arenas;
  std::vector<const Sprite*> skies;
};

Catalog& TheCatalog() {
  static Catalog c;
  return c;
}

// A tile layer of a map file seen as cells, the way the arena's Tilemap will hold them.
class LayerGrid {
 public:
  // Finds the smallest box around the filled cells. Both ends are inclusive, hence the + 1: tiles
  // in columns 3 to 7 give a width of 5. A layer with no tile leaves x1 below x0, and bounds_
  // stays zero, which is what empty() tests.
  LayerGrid(const TiledMap& map, const TiledLayer& layer) : map_(map), layer_(layer) {
    int x0 = std::numeric_limits<int>::max(), y0 = x0, x1 = std::numeric_limits<int>::min(), y1 = x1;
    for (int row = 0; row < layer.height; ++row)
      for (int col = 0; col < layer.width; ++col)
        if (Filled(col, row)) {
          Vector2Int c = map.CellOf(col, row);
          x0 = std::min(x0, c.x), y0 = std::min(y0, c.y), x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
        }
    if (x1 >= x0) bounds_ = {{x0, y0, 0}, {x1 - x0 + 1, y1 - y0 + 1, 1}};
  }
  BoundsInt cellBounds() const { return bounds_; }
  bool HasTile(Vector3Int c) const {
    if (c.z != 0) return false;
    // File rows count down from the top while cells count up from the origin. In a map 20 high
    // with originY 0, cell y 0 is row 19 and cell y 19 is row 0. A cell outside the layer has no
    // tile, so callers may probe beyond the edges.
    int col = c.x - map_.originX, row = map_.height - 1 - (c.y - map_.originY);
    return col >= 0 && row >= 0 && col < layer_.width && row < layer_.height && Filled(col, row);
  }
  Vector3 CellToWorld(Vector3Int c) const { return {static_cast<float>(c.x), static_cast<float>(c.y), 0}; }
  bool empty() const { return bounds_.size.x == 0; }
  bool ColumnHasTile(int x) const {
    for (int y = bounds_.yMin(); y < bounds_.yMax(); ++y)
      if (HasTile({x, y, 0})) return true;
    return false;
  }

 private:
  // Does no range check of its own: col and row must lie inside the layer. An id that the map
  // resolves to no tile counts as empty.
  bool Filled(int col, int row) const { return map_.TileOf(layer_.gids[static_cast<size_t>(row) * layer_.width + col]) != nullptr; }
  // References, not copies: the map and its layer must outlive the grid.
  const TiledMap& map_;
  const TiledLayer& layer_;
  BoundsInt bounds_{};
};

const TiledLayer* TileLayer(const TiledMap& map, std::string_view name) {
  for (const auto& l : map.layers)
    if (l.kind == TiledLayer::Kind::Tiles && l.name == name) return &l;
  return nullptr;
}

const TiledLayer* ObjectLayer(const TiledMap& map, std::string_view name) {
  for (const auto& l : map.layers)
    if (l.kind == TiledLayer::Kind::Objects && l.name == name) return &l;
  return nullptr;
}

// Accepts a null layer, so a map without the object layer simply finds nothing. Of several objects
// with the same name the first wins.
const TiledObject* FindObject(const TiledLayer* layer, std::string_view name) {
  if (!layer) return nullptr;
  for (const auto& o : layer->objects)
    if (o.name == name) return &o;
  return nullptr;
}

std::string Range(int a, int b) { return a == b ? std::to_string(a) : std::to_string(a) + ".." + std::to_string(b); }

std::string Number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

Tilemap* ChildTilemap(GameObject& root, std::string_view name) {
  Transform* t = root.transform().Find(name);
  return t ? t->gameObject().GetComponent<Tilemap>() : nullptr;
}

GameObject* Child(GameObject& root, std::string_view path) {
  Transform* t = root.transform().Find(path);
  return t ? &t->gameObject() : nullptr;
}

}  // namespace

const Template& ArenaCatalog::holeMarker() {
  // Built on the first call and kept until the process ends, apart from the catalog, so Clear
  // leaves it alone. The box is lifted by half its height: it spans 0 to 1 above the marker's
  // position and 0.45 to either side.
  static const Template marker("Map/Hole", [](GameObject& root) {
    root.SetLayer(PhysicsLayer::kMarker);
    auto& box = root.AddComponent<BoxCollider2D>();
    box.SetTrigger(true);
    box.SetSize({0.9f, 1});
    box.SetOffset({0, 0.5f});
  });
  return marker;
}

std::vector<std::string> ArenaCatalog::Check(const TiledMap& map) { return Check(map, FighterJump::OfFighters()); }

// Gathers all problems instead of stopping at the first, so a map can be mended in one go. Only a
// missing or empty "Ground" layer ends it early, because everything after that is measured from
// the ground.
std::vector<std::string> ArenaCatalog::Check(const TiledMap& map, const FighterJump& jump) {
  std::vector<std::string> problems;
  auto problem = [&](const std::string& what) { problems.push_back(map.path + ": " + what); };

  const TiledLayer* groundLayer = TileLayer(map, "Ground");
  const TiledLayer* navLayer = TileLayer(map, "Jump");
  // Either spelling of the layer's name will do.
  if (!navLayer) navLayer = TileLayer(map, "jump");
  const TiledLayer* dieLayer = TileLayer(map, "Die");
  const TiledLayer* lavaLayer = TileLayer(map, "Lava");
  const TiledLayer* points = ObjectLayer(map, "Points");
  const TiledLayer* spawnArea = ObjectLayer(map, "CharGenPoint");
  if (!groundLayer) problem("no tile layer \"Ground\"");
  if (!navLayer) problem("no tile layer \"Jump\" (the bots' navigation marks; it may be empty)");
  const TiledObject* minTf = FindObject(points, "minTf");
  const TiledObject* maxTf = FindObject(points, "maxTf");
  if (!minTf || !maxTf) problem("no camera limits: the object layer \"Points\" needs points \"minTf\" and \"maxTf\"");

  // These wide limits stand in when the spawn area is missing, so the search for spawn columns
  // still has a range to work with.
  float left = -100, right = 100;
  if (!spawnArea || spawnArea->objects.size() < 2) {
    problem("no spawn area: the object layer \"CharGenPoint\" needs two points (left, then right)");
  } else {
    left = map.ObjectPosition(spawnArea->objects[0]).x;
    right = map.ObjectPosition(spawnArea->objects[1]).x;
    // Written as a negation so that two points at the same x are refused as well.
    if (!(left < right)) problem("the spawn area's first point (" + Number(left) + ") is not left of its second (" + Number(right) + ")");
  }
  if (!groundLayer) return problems;

  LayerGrid ground(map, *groundLayer);
  if (ground.empty()) {
    problem("the \"Ground\" layer has no tiles");
    return problems;
  }
  std::optional<LayerGrid> lava;
  if (lavaLayer) lava.emplace(map, *lavaLayer);
  const int spacing = map.properties.GetInt("spawnSpacing", Map::kNeighbourSpacing);
  if (spacing < 1) problem("the spawn spacing " + std::to_string(spacing) + " is below 1");
  // A spacing below 1 has already been reported; raising it to 1 lets the remaining checks go on.
  auto columns = Map::FindSpawnColumns(ground, lava ? &*lava : nullptr, left, right, std::max(spacing, 1));
  if (columns.size() < 4)
    problem("only " + std::to_string(columns.size()) + " spawn columns; four fighters need at least four");

  // Everything solid: where fighters can be.
  std::vector<LayerGrid> solid;
  for (std::string_view name : {"Ground", "Wall", "Lava", "Trap"})
    if (const TiledLayer* l = TileLayer(map, name)) solid.emplace_back(map, *l);
  auto isSolid = [&](int x, int y) {
    return std::any_of(solid.begin(), solid.end(), [&](const LayerGrid& g) { return g.HasTile({x, y, 0}); });
  };
  // Extent of all solid layers together. The minimums are inclusive and the maximums exclusive, so
  // loops run while x < sx1. Empty layers are skipped because their zero bounds would pull the
  // extent to the origin.
  int sx0 = std::numeric_limits<int>::max(), sx1 = std::numeric_limits<int>::min(), sy1 = sx1;
  for (const LayerGrid& g : solid) {
    if (g.empty()) continue;
    BoundsInt b = g.cellBounds();
    sx0 = std::min(sx0, b.xMin()), sx1 = std::max(sx1, b.xMax());
    sy1 = std::max(sy1, b.yMax());
  }
  // A column with nothing solid on the ground's bottom row is a hole (a platform above does
  // not close it). Elsewhere the column's surface is the top of the stack standing there.
  const int base = ground.cellBounds().yMin();
  // Climbs from the bottom row to the first gap and returns the cell above the stack: with base 0
  // and rows 0 to 2 solid the surface is 3. A platform at row 6 over that gap does not count. A
  // hole column has no surface.
  auto surface = [&](int x) -> std::optional<int> {
    if (!isSolid(x, base)) return std::nullopt;
    int y = base;
    while (isSolid(x, y + 1)) ++y;
    return y + 1;
  };
  struct Hole {
    int from, to;
  };
  std::vector<Hole> holes;
  // Neighbouring open columns join into one hole, which works because x only rises. Columns 5, 6,
  // 7 and 9 become the holes 5..7 and 9..9.
  for (int x = sx0; x < sx1; ++x)
    if (!isSolid(x, base)) {
      if (!holes.empty() && holes.back().to == x - 1)
        holes.back().to = x;
      else
        holes.push_back({x, x});
    }

  // What the camera must show: every column, the lowest floor fighters walk on, and above the
  // highest ground a fighter standing there with its name plate.
  BoundsInt gb = ground.cellBounds();
  // The two are measured differently: floor is the lowest surface, while highest also counts
  // platforms. With ground up to row 1 and a platform tile at row 6, floor is 2 and highest is 7.
  int floor = std::numeric_limits<int>::max(), highest = std::numeric_limits<int>::min();
  for (int x = gb.xMin(); x < gb.xMax(); ++x) {
    if (auto top = surface(x)) floor = std::min(floor, *top);
    for (int y = gb.yMin(); y < gb.yMax(); ++y)
      if (ground.HasTile({x, y, 0}) && !isSolid(x, y + 1)) highest = std::max(highest, y + 1);
  }
  if (floor == std::numeric_limits<int>::max()) floor = gb.yMax();
  // Reached when every ground tile has something solid on top of it; the top of the ground layer
  // then serves.
  if (highest == std::numeric_limits<int>::min()) highest = gb.yMax();
  if (minTf && maxTf) {
    Vector2 lo = map.ObjectPosition(*minTf), hi = map.ObjectPosition(*maxTf);
    // With highest at 7 a fighter needs the view to reach 10.5; if the walls end at 12, then 12 is
    // required.
    const float top = std::max(static_cast<float>(sy1), static_cast<float>(highest) + kFighterHeadroom);
    // The size is tested only once the limits hold the arena, so a map gets one camera message at
    // most.
    if (lo.x > static_cast<float>(sx0) || hi.x < static_cast<float>(sx1) || lo.y > static_cast<float>(floor) || hi.y < top)
      problem("the camera limits (" + Number(lo.x) + ", " + Number(lo.y) + ")..(" + Number(hi.x) + ", " + Number(hi.y) +
              ") do not hold the arena (" + std::to_string(sx0) + ", " + std::to_string(floor) + ")..(" +
              std::to_string(sx1) + ", " + Number(top) + ")");
    else if (hi.x - lo.x < kMinCameraWidth || hi.y - lo.y < kMinCameraHeight)
      problem("the camera limits are " + Number(hi.x - lo.x) + " x " + Number(hi.y - lo.y) + ", smaller than a view (" +
              Number(kMinCameraWidth) + " x " + Number(kMinCameraHeight) + ")");
  }

  // Something must kill below every hole.
  std::optional<LayerGrid> die;
  if (dieLayer) die.emplace(map, *dieLayer);
  for (const Hole& h : holes) {
    int runStart = 0;
    bool inRun = false;
    // Splits the hole into runs of uncaught columns. The loop goes one column past the end, and
    // that column counts as caught, so a run touching the edge is still reported. A hole 5..9 with
    // die tiles only in column 7 gives 5..6 and 8..9.
    for (int x = h.from; x <= h.to + 1; ++x) {
      bool caught = x > h.to || (die && die->ColumnHasTile(x));
      if (!caught && !inRun) runStart = x, inRun = true;
      if (caught && inRun) {
        problem("columns " + Range(runStart, x - 1) + " are a hole with no die layer below");
        inRun = false;
      }
    }
  }

  // A hole between two stretches of ground is in everyone's way: a first jump at full speed
  // must clear it either way, with room to spare.
  for (const Hole& h : holes) {
    // A hole at the arena's outer edge has ground on one side at most, so there is nothing to jump
    // across and it is skipped.
    auto left = h.from > sx0 ? surface(h.from - 1) : std::nullopt;
    auto right = h.to + 1 < sx1 ? surface(h.to + 1) : std::nullopt;
    if (!left || !right) continue;
    const int width = h.to - h.from + 1;
    // The height difference without its sign: surfaces at 3 and 5 give a rise of 2 in either
    // direction, so the harder, upward jump decides.
    const float rise = static_cast<float>(std::abs(*right - *left));
    const float widest = jump.WidestGap(rise);
    // The message rounds the limit down to two decimals, so it never promises more than the jump
    // clears.
    if (static_cast<float>(width) > widest)
      problem("the hole at columns " + Range(h.from, h.to) + " is " + std::to_string(width) +
              " wide; a first jump clears at most " + Number(std::floor(widest * 100) / 100) + " there (the far side " +
              Number(rise) + " higher)");
  }
  // Nor may the ground step up higher than a first jump lifts the feet (the outermost columns
  // are the arena's side walls).
  const float highestStep = jump.Peak() - FighterJump::kMargin;
  // Compares each column with its right neighbour. With columns 0 to 9 the pairs run from 1-2 to
  // 7-8, which leaves out 0 and 9. Pairs that include a hole column have no step to measure.
  for (int x = sx0 + 1; x + 1 < sx1 - 1; ++x) {
    auto a = surface(x), b = surface(x + 1);
    if (a && b && static_cast<float>(std::abs(*b - *a)) > highestStep)
      problem("the ground steps " + std::to_string(std::abs(*b - *a)) + " between columns " + std::to_string(x) + " and " +
              std::to_string(x + 1) + "; a first jump lifts the feet " + Number(std::floor(jump.Peak() * 100) / 100));
  }
  // A fighter must not start next to a hole.
  for (const auto& [x, at] : columns)
    for (const Hole& h : holes) {
      // Columns to the nearest edge of the hole, 0 inside it. A spawn at 10 and a hole at 12..14
      // are 2 apart, which is too close. The break below limits each spawn column to one message.
      int d = x < h.from ? h.from - x : x > h.to ? x - h.to : 0;
      if (d < kSpawnHoleDistance) {
        problem("spawn column " + std::to_string(x) + " is " + std::to_string(d) + (d == 1 ? " column" : " columns") + " from the hole at " +
                Range(h.from, h.to) + "; keep spawns " + std::to_string(kSpawnHoleDistance) + " or more away");
        break;
      }
    }
  return problems;
}

std::unique_ptr<Template> ArenaCatalog::MakeTemplate(std::string name, std::shared_ptr<const TiledMap> map) {
  // The lambda shares ownership of the map, so the data lives as long as the template and every
  // arena built from it reads the same copy.
  return std::make_unique<Template>(std::move(name), [map](GameObject& root) {
    TiledScene::Build(*map, root, [](GameObject& object, Tilemap&, const TiledLayer& layer, int drawIndex) {
      auto& renderer = object.AddComponent<TilemapRenderer>();
      renderer.SetSortingOrder(drawIndex);
      // A hidden layer keeps its renderer but switched off; CameraController relies on this when
      // it measures how low the arena draws.
      if (!layer.visible) renderer.SetEnabled(false);
    });
    // Added after Build, because the lookups below need the layer and point objects to exist
    // already. A map without lava or a reward point leaves those fields null.
    auto& arena = root.AddComponent<Map>();
    arena.collider = ChildTilemap(root, "Ground");
    arena.dmgOverTime = ChildTilemap(root, "Lava");
    arena.minTf = Child(root, "Points/minTf");
    arena.maxTf = Child(root, "Points/maxTf");
    arena.adRewardTf = Child(root, "Points/adRewardTf");
    arena.holePf = &holeMarker();
    // The same lower bound as in Check, needed here because a template can be made from a map that
    // was not checked.
    arena.spawnSpacing = std::max(1, map->properties.GetInt("spawnSpacing", Map::kNeighbourSpacing));
  });
}

std::vector<std::string> ArenaCatalog::Load(std::string_view listPath) {
  // Comes first, so a list that cannot be read leaves the catalog empty rather than holding the
  // previous arenas.
  Clear();
  Catalog& cat = TheCatalog();
  std::vector<std::string> problems;
  auto report = [&](const std::string& what) {
    Log::Error("Arena " + what);
    problems.push_back(what);
  };
  std::string why;
  auto text = Resources::ReadText(listPath, &why);
  if (!text) {
    report(std::string(listPath) + ": cannot be read (" + why + ")");
    return problems;
  }
  // With exceptions turned off a syntax error yields a discarded value, which the next line tests.
  nlohmann::json list = nlohmann::json::parse(*text, nullptr, false);
  if (list.is_discarded() || !list.is_object()) {
    report(std::string(listPath) + ": not a valid arena list");
    return problems;
  }
  int total = 0, broken = 0;
  // The paths under `key`; an entry that is not a text is reported (and, for arenas, counted
  // as a broken arena) rather than dropped without a word.
  auto strings = [&](const char* key, bool arenas) {
    std::vector<std::string> out;
    auto it = list.find(key);
    if (it == list.end()) return out;
    const std::string where = std::string(listPath) + ": \"" + key + "\"";
    // A single path may stand in place of a list. A missing key gives an empty list, and the
    // callers decide whether that is a problem.
    if (it->is_string()) {
      out.push_back(it->get<std::string>());
    } else if (!it->is_array()) {
      report(where + " must be a path or a list of paths, not " + it->type_name());
    } else {
      for (size_t i = 0; i < it->size(); ++i) {
        const auto& v = (*it)[i];
        if (v.is_string()) {
          out.push_back(v.get<std::string>());
          continue;
        }
        report(where + " entry " + std::to_string(i + 1) + " is " + v.type_name() + ", not a path; left out");
        // Both counters rise, so the summary at the end counts this entry among the arenas.
        if (arenas) ++total, ++broken;
      }
    }
    return out;
  };

  const FighterJump jump = FighterJump::OfFighters();
  // Returns null after reporting when the map cannot be read or fails a check. The returned
  // pointer stays good while the vector grows, since the vector holds unique_ptrs and the
  // templates themselves do not move.
  auto loadArena = [&](const std::string& path, std::string templateName) -> const Template* {
    ++total;
    TiledLoadResult r = LoadTiledMap(path);
    if (!r.map) {
      report(r.error);
      ++broken;
      return nullptr;
    }
    auto found = Check(*r.map, jump);
    for (const auto& p : found) report(p);
    if (!found.empty()) {
      ++broken;
      return nullptr;
    }
    auto shared = std::make_shared<const TiledMap>(std::move(*r.map));
    cat.templates.push_back(MakeTemplate(std::move(templateName), std::move(shared)));
    return cat.templates.back().get();
  };

  auto tutorial = strings("tutorial", false);
  if (tutorial.empty())
    report(std::string(listPath) + ": names no tutorial arena");
  else
    cat.tutorial = loadArena(tutorial.front(), std::string(kTutorialTemplate));
  int key = 1;
  for (const std::string& path : strings("arenas", true)) {
    std::string stem = std::filesystem::path(path).stem().string();
    // The key advances only for arenas that pass, so the keys have no gaps: if the second of three
    // is broken, the first and third get 1 and 2.
    if (const Template* t = loadArena(path, "Map/" + stem)) cat.arenas[key++] = t;
  }
  if (cat.arenas.empty()) report(std::string(listPath) + ": no arena besides the tutorial is usable");
  for (const std::string& path : strings("skies", false)) {
    if (const Sprite* s = Sprites::Load(path))
      cat.skies.push_back(s);
    else
      problems.push_back(path + ": cannot be loaded");
  }
  if (cat.skies.empty()) report(std::string(listPath) + ": no sky picture is usable");
  if (broken > 0) Log::Error("Arena check: " + std::to_string(broken) + " of " + std::to_string(total) + " arenas are broken and left out");
  return problems;
}

void ArenaCatalog::Clear() {
  // The borrowed pointers go before the templates they point to.
  Catalog& cat = TheCatalog();
  cat.tutorial = nullptr;
  cat.arenas.clear();
  cat.skies.clear();
  cat.templates.clear();
}

// Null until a Load has accepted a tutorial map.
const Template* ArenaCatalog::tutorial() { return TheCatalog().tutorial; }
const std::map<int, const Template*>& ArenaCatalog::arenas() { return TheCatalog().arenas; }
const std::vector<const Sprite*>& ArenaCatalog::skies() { return TheCatalog().skies; }

}  // namespace tb
