#include "match/arena_catalog.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "match/map.h"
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
  bool Filled(int col, int row) const { return map_.TileOf(layer_.gids[static_cast<size_t>(row) * layer_.width + col]) != nullptr; }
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
  static const Template marker("Map/Hole", [](GameObject& root) {
    root.SetLayer(PhysicsLayer::kMarker);
    auto& box = root.AddComponent<BoxCollider2D>();
    box.SetTrigger(true);
    box.SetSize({0.9f, 1});
    box.SetOffset({0, 0.5f});
  });
  return marker;
}

std::vector<std::string> ArenaCatalog::Check(const TiledMap& map) {
  std::vector<std::string> problems;
  auto problem = [&](const std::string& what) { problems.push_back(map.path + ": " + what); };

  const TiledLayer* groundLayer = TileLayer(map, "Ground");
  const TiledLayer* navLayer = TileLayer(map, "Jump");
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

  float left = -100, right = 100;
  if (!spawnArea || spawnArea->objects.size() < 2) {
    problem("no spawn area: the object layer \"CharGenPoint\" needs two points (left, then right)");
  } else {
    left = map.ObjectPosition(spawnArea->objects[0]).x;
    right = map.ObjectPosition(spawnArea->objects[1]).x;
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
  auto columns = Map::FindSpawnColumns(ground, lava ? &*lava : nullptr, left, right);
  if (columns.size() < 4)
    problem("only " + std::to_string(columns.size()) + " spawn columns; four fighters need at least four");

  // Everything solid: where fighters can be.
  std::vector<LayerGrid> solid;
  for (std::string_view name : {"Ground", "Wall", "Lava", "Trap"})
    if (const TiledLayer* l = TileLayer(map, name)) solid.emplace_back(map, *l);
  int sx0 = std::numeric_limits<int>::max(), sy0 = sx0, sx1 = std::numeric_limits<int>::min(), sy1 = sx1;
  for (const LayerGrid& g : solid) {
    if (g.empty()) continue;
    BoundsInt b = g.cellBounds();
    sx0 = std::min(sx0, b.xMin()), sx1 = std::max(sx1, b.xMax());
    sy1 = std::max(sy1, b.yMax());
  }
  sy0 = ground.cellBounds().yMin();
  if (minTf && maxTf) {
    Vector2 lo = map.ObjectPosition(*minTf), hi = map.ObjectPosition(*maxTf);
    if (lo.x > static_cast<float>(sx0) || hi.x < static_cast<float>(sx1) || lo.y > static_cast<float>(sy0) ||
        hi.y < static_cast<float>(sy1))
      problem("the camera limits (" + Number(lo.x) + ", " + Number(lo.y) + ")..(" + Number(hi.x) + ", " + Number(hi.y) +
              ") do not hold the arena (" + std::to_string(sx0) + ", " + std::to_string(sy0) + ")..(" +
              std::to_string(sx1) + ", " + std::to_string(sy1) + ")");
    else if (hi.x - lo.x < kMinCameraWidth || hi.y - lo.y < kMinCameraHeight)
      problem("the camera limits are " + Number(hi.x - lo.x) + " x " + Number(hi.y - lo.y) + ", smaller than a view (" +
              Number(kMinCameraWidth) + " x " + Number(kMinCameraHeight) + ")");
  }

  // A column with nothing solid on the ground's bottom row is a hole (a platform above does
  // not close it): something must kill below it.
  std::optional<LayerGrid> die;
  if (dieLayer) die.emplace(map, *dieLayer);
  const int base = ground.cellBounds().yMin();
  int runStart = 0;
  bool inRun = false;
  auto flush = [&](int end) {
    if (inRun) problem("columns " + Range(runStart, end) + " are a hole with no die layer below");
    inRun = false;
  };
  for (int x = sx0; x < sx1; ++x) {
    bool hole = std::none_of(solid.begin(), solid.end(), [&](const LayerGrid& g) { return g.HasTile({x, base, 0}); });
    bool caught = die && die->ColumnHasTile(x);
    if (hole && !caught) {
      if (!inRun) runStart = x;
      inRun = true;
    } else {
      flush(x - 1);
    }
  }
  flush(sx1 - 1);
  return problems;
}

std::unique_ptr<Template> ArenaCatalog::MakeTemplate(std::string name, std::shared_ptr<const TiledMap> map) {
  return std::make_unique<Template>(std::move(name), [map](GameObject& root) {
    TiledScene::Build(*map, root, [](GameObject& object, Tilemap&, const TiledLayer& layer, int drawIndex) {
      auto& renderer = object.AddComponent<TilemapRenderer>();
      renderer.SetSortingOrder(drawIndex);
      if (!layer.visible) renderer.SetEnabled(false);
    });
    auto& arena = root.AddComponent<Map>();
    arena.collider = ChildTilemap(root, "Ground");
    arena.dmgOverTime = ChildTilemap(root, "Lava");
    arena.minTf = Child(root, "Points/minTf");
    arena.maxTf = Child(root, "Points/maxTf");
    arena.adRewardTf = Child(root, "Points/adRewardTf");
    arena.holePf = &holeMarker();
  });
}

std::vector<std::string> ArenaCatalog::Load(std::string_view listPath) {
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
        if (arenas) ++total, ++broken;
      }
    }
    return out;
  };

  auto loadArena = [&](const std::string& path, std::string templateName) -> const Template* {
    ++total;
    TiledLoadResult r = LoadTiledMap(path);
    if (!r.map) {
      report(r.error);
      ++broken;
      return nullptr;
    }
    auto found = Check(*r.map);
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
  Catalog& cat = TheCatalog();
  cat.tutorial = nullptr;
  cat.arenas.clear();
  cat.skies.clear();
  cat.templates.clear();
}

const Template* ArenaCatalog::tutorial() { return TheCatalog().tutorial; }
const std::map<int, const Template*>& ArenaCatalog::arenas() { return TheCatalog().arenas; }
const std::vector<const Sprite*>& ArenaCatalog::skies() { return TheCatalog().skies; }

}  // namespace tb
