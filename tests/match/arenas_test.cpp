// The shipped arenas: the catalogue loads all of them without a problem, and each one is
// playable — spawn columns a fighter lands safely on, camera limits around everything,
// every hole over the die layer — checked on the built arena with real physics. Broken map
// files are each reported at start-up and left out.

#include <algorithm>
#include <cmath>
#include <iterator>
#include <fstream>
#include <set>

#include "arena_fixture.h"
#include "fighters/character.h"
#include "fighters/fight_fixture.h"
#include "match/camera_controller.h"
#include "platform/render/camera.h"
#include "platform/storage/player_prefs.h"
#include "progression/string_define.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/composite_collider_2d.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "support/temp_dir.h"

namespace tb::test {
namespace {

class ShippedArenasTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Resources::SetRoot(AssetDir());
    problems = new std::vector<std::string>(ArenaCatalog::Load());
  }
  static void TearDownTestSuite() {
    ArenaCatalog::Clear();
    delete problems;
  }
  static std::vector<std::string>* problems;
};
std::vector<std::string>* ShippedArenasTest::problems = nullptr;

TEST_F(ShippedArenasTest, CatalogueLoadsEveryArenaAndSky) {
  EXPECT_TRUE(problems->empty()) << (problems->empty() ? "" : problems->front());
  ASSERT_NE(ArenaCatalog::tutorial(), nullptr);
  EXPECT_EQ(Template::Find("Map/MapTut"), ArenaCatalog::tutorial());
  const auto& arenas = ArenaCatalog::arenas();
  EXPECT_GE(arenas.size(), 6u);
  int expectedKey = 1;
  for (const auto& [key, t] : arenas) EXPECT_EQ(key, expectedKey++) << "keys must run 1..N";
  EXPECT_GE(ArenaCatalog::skies().size(), 3u);
}

// A fighter-sized box dropped at `x`, `y`; returns its body.
Rigidbody2D& Drop(Engine& engine, Vector2 at) {
  GameObject& o = engine.CreateObject("probe");
  o.SetLayer(PhysicsLayer::kFighter);
  o.transform().SetPosition(at);
  auto& box = o.AddComponent<BoxCollider2D>();
  box.SetSize({0.8f, 1.6f});
  box.SetOffset({0, 0.8f});
  auto& rb = o.AddComponent<Rigidbody2D>();
  rb.SetFreezeRotation(true);
  rb.SetGravityScale(3);
  return rb;
}

// Nothing solid on the ground's bottom row: whatever gets there falls through.
bool HoleColumn(GameObject& arena, int x, int base) {
  for (const char* layer : {"Ground", "Wall", "Lava", "Trap"}) {
    Transform* t = arena.transform().Find(layer);
    const Tilemap* tm = t ? t->gameObject().GetComponent<Tilemap>() : nullptr;
    if (tm && tm->HasTile({x, base, 0})) return false;
  }
  return true;
}

TEST_F(ShippedArenasTest, EveryArenaIsPlayable) {
  std::vector<const Template*> all{ArenaCatalog::tutorial()};
  for (const auto& [key, t] : ArenaCatalog::arenas()) all.push_back(t);
  for (const Template* t : all) {
    ASSERT_NE(t, nullptr);
    SCOPED_TRACE(t->name());
    Engine engine;
    auto& world = engine.AddSystem<PhysicsWorld>();
    GameObject& arena = t->Instantiate();
    Map& m = *arena.GetComponent<Map>();

    // Objects the match and the camera rely on.
    ASSERT_TRUE(m.minTf && m.maxTf && m.adRewardTf && m.CharGenPoint);
    EXPECT_EQ(m.CharGenPoint->transform().childCount(), 2);
    EXPECT_NE(m.napTm, nullptr);
    for (const char* layer : {"Lava", "Trap", "Die"}) {
      Transform* child = arena.transform().Find(layer);
      ASSERT_NE(child, nullptr) << layer;
      EXPECT_GT(child->gameObject().GetComponent<Tilemap>()->tileCount(), 0) << layer;
    }
    std::set<std::string> markerTags;
    Transform* holes = arena.transform().Find("Holes");
    ASSERT_NE(holes, nullptr);
    for (int i = 0; i < holes->childCount(); ++i) markerTags.insert(holes->GetChild(i)->gameObject().tag());
    EXPECT_TRUE(markerTags.count("Jump") && markerTags.count("JumpFall")) << "bots need jump and jump-or-fall marks";

    // Four fighters and two respawns, never on neighbouring columns, one near the middle.
    EXPECT_GE(m.maxPos.size(), 6u);
    int previous = -1000;
    bool middle = false;
    for (const auto& [x, p] : m.maxPos) {
      EXPECT_GT(x - previous, 1) << "columns " << previous << " and " << x;
      middle |= x >= -4 && x <= 4;
      previous = x;
    }
    EXPECT_TRUE(middle);

    // The camera limits span every solid collider of the arena and reach above its top (the
    // buried part of the ground may stay below the view).
    Vector3 lo = m.minTf->transform().position(), hi = m.maxTf->transform().position();
    std::vector<CompositeCollider2D*> colliders;
    arena.GetComponentsInChildren(colliders);
    for (const CompositeCollider2D* c : colliders) {
      if (c->gameObject().CompareTag("Die")) continue;
      Rect b = c->bounds();
      EXPECT_TRUE(b.x >= lo.x - 0.02f && b.xMax() <= hi.x + 0.02f && b.yMax() <= hi.y + 0.02f) << c->gameObject().name();
    }

    // A fighter spawned on each column (as the match does: two above the tile) lands on
    // ground, not on a trap, lava or a wall.
    std::vector<std::pair<int, Rigidbody2D*>> fighters;
    for (const auto& [x, p] : m.maxPos) fighters.push_back({x, &Drop(engine, {p.x + 0.5f, p.y + 2})});
    // And every hole column swallows what falls in it into the die layer.
    std::vector<std::pair<int, Rigidbody2D*>> fallers;
    const int base = m.collider->cellBounds().yMin();
    for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x)
      if (HoleColumn(arena, x, base)) fallers.push_back({x, &Drop(engine, {x + 0.5f, base + 0.5f})});
    EXPECT_FALSE(fallers.empty()) << "every arena has a hole";
    for (int i = 0; i < 150; ++i) world.Step(0.02f);
    for (const auto& [x, rb] : fighters) {
      SCOPED_TRACE("spawn column " + std::to_string(x));
      EXPECT_NEAR(rb->position().y, m.maxPos.at(x).y + 1, 0.05f);
      RaycastHit2D below = Physics2D::Raycast(rb->position() + Vector2{0, 0.1f}, {0, -1}, 0.5f,
                                              LayerMask::GetMask("Ground", "Wall", "Hazard"));
      ASSERT_TRUE(below);
      EXPECT_EQ(below.collider->gameObject().tag(), "Ground");
    }
    int layerDie = LayerMask::Of(PhysicsLayer::kDie);
    for (const auto& [x, rb] : fallers)
      EXPECT_TRUE(rb->IsTouchingLayers(layerDie)) << "hole column " << x << " ends at y " << rb->position().y;
  }
}

// The match camera on each arena, following a player on the lowest spawn column: fighters
// standing on the highest ground keep their heads and plates in view, and the view is not
// a third dirt. The tutorial is seen closer (its camera's size is forced), the others with
// the usual match view.
// Nobody starts within another's reach: every two spawn columns of a shipped arena stand
// farther apart than a fighter's attackRange (the bots' reach test, root to root).
TEST_F(ShippedArenasTest, NoTwoSpawnColumnsWithinReachOfEachOther) {
  const float reach = Character{}.attackRange;
  std::vector<const Template*> all{ArenaCatalog::tutorial()};
  for (const auto& [key, t] : ArenaCatalog::arenas()) all.push_back(t);
  for (const Template* t : all) {
    ASSERT_NE(t, nullptr);
    SCOPED_TRACE(t->name());
    Engine engine;
    engine.AddSystem<PhysicsWorld>();
    Map& m = *t->Instantiate().GetComponent<Map>();
    EXPECT_GE(m.maxPos.size(), 6u);
    for (auto a = m.maxPos.begin(); a != m.maxPos.end(); ++a)
      for (auto b = std::next(a); b != m.maxPos.end(); ++b)
        EXPECT_GT(std::abs(a->second.x - b->second.x), reach) << "columns " << a->first << " and " << b->first;
  }
}

TEST_F(ShippedArenasTest, TheMatchViewFramesTheFight) {
  std::vector<std::pair<const Template*, int>> all{{ArenaCatalog::tutorial(), 1}};
  for (const auto& [key, t] : ArenaCatalog::arenas()) all.push_back({t, 2});
  for (const auto& [arena, played] : all) {
    const Template* t = arena;  // a lambda below takes it (clang 14 will not capture a binding)
    ASSERT_NE(t, nullptr);
    SCOPED_TRACE(t->name());
    FightFixture f;
    PlayerPrefs::SetInt(StringDefine::PLAYED_MATCH_AMOUNT, played);
    Map* m = nullptr;
    Camera* cam = nullptr;
    f.engine.Construct([&] {
      m = t->Instantiate().GetComponent<Map>();
      GameObject& camObj = f.engine.CreateObject("Main Camera");
      camObj.SetTag("MainCamera");
      camObj.transform().SetPosition({0, 0, -10});
      cam = &camObj.AddComponent<Camera>();
      cam->orthographicSize = 7;
      cam->SetAspect(16.0f / 9);
      camObj.AddComponent<CameraController>();
    });
    ASSERT_TRUE(m && !m->maxPos.empty());
    auto lowest = std::min_element(m->maxPos.begin(), m->maxPos.end(),
                                   [](const auto& a, const auto& b) { return a.second.y < b.second.y; });
    Vector2 feet{lowest->second.x + 0.5f, lowest->second.y + 1};
    f.AddPlayer({feet.x, feet.y + 0.05f});
    f.Step(100);
    const float h = cam->viewHeight();
    EXPECT_EQ(h, played == 1 ? 11 : 14);
    const float bottom = cam->transform().position().y - h / 2, top = bottom + h;
    // The highest ground anyone can stand on.
    const Tilemap& ground = *m->collider;
    BoundsInt b = ground.cellBounds();
    int highest = b.yMin();
    for (int y = b.yMin(); y < b.yMax(); ++y)
      for (int x = b.xMin(); x < b.xMax(); ++x)
        if (ground.HasTile({x, y, 0}) && !ground.HasTile({x, y + 1, 0})) highest = std::max(highest, y + 1);
    EXPECT_GE(top, static_cast<float>(highest) + ArenaCatalog::kFighterHeadroom) << "view " << bottom << ".." << top;
    EXPECT_LT(feet.y - bottom, h / 4) << "ground fills the view's bottom up to " << feet.y;
    EXPECT_GT(feet.y - bottom, 0.5f) << "the fighters' feet are at the view's edge";
  }
}

// ---- broken arenas ------------------------------------------------------------------

nlohmann::json GoodMap() {
  std::vector<std::string> ground(12, std::string(30, '.'));
  ground[10] = "#####..#######################";
  ground[11] = "#####..#######################";
  std::vector<std::string> die(12, std::string(30, '.'));
  die[11] = ".....DD.......................";
  // The hole is columns -10..-9; spawns from -5 on.
  return TiledJson({{"Ground", ground, {}}, {"Die", die, {}}, {"Jump", {std::string(30, '.')}, {}}},
                   {{"Points", "minTf", -15, 0}, {"Points", "maxTf", 15, 14},
                    {"CharGenPoint", "Left", -6, 2}, {"CharGenPoint", "Right", 14, 2}},
                   -15);
}

std::vector<std::string> Problems(const nlohmann::json& j) {
  TiledLoadResult r = ParseTiledMap(j.dump(), "maps/x.tmj");
  EXPECT_TRUE(r.map) << r.error;
  return r.map ? ArenaCatalog::Check(*r.map) : std::vector<std::string>{"unreadable"};
}

TEST(ArenaCheckTest, EachRuleNamesTheMapAndTheProblem) {
  EXPECT_TRUE(Problems(GoodMap()).empty()) << Problems(GoodMap()).front();
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> breakIt;
    const char* expected;
  };
  auto layerNamed = [](nlohmann::json& j, const std::string& name) -> nlohmann::json& {
    for (auto& l : j["layers"])
      if (l["name"] == name) return l;
    throw std::runtime_error("no layer " + name);
  };
  // Fill (gid 1) or clear (0) a cell; lift the ground of columns [c0, c1] by a row.
  auto setCell = [&](nlohmann::json& j, const std::string& layer, int col, int row, int gid) {
    layerNamed(j, layer)["data"][static_cast<size_t>(row * 30 + col)] = gid;
  };
  auto raise = [&](nlohmann::json& j, int c0, int c1) {
    auto& data = layerNamed(j, "Ground")["data"];
    for (int c = c0; c <= c1; ++c) {
      int row = 0;
      while (data[static_cast<size_t>(row * 30 + c)] == 0) ++row;
      data[static_cast<size_t>((row - 1) * 30 + c)] = 1;
    }
  };
  const Case cases[] = {
      {"no ground", [&](nlohmann::json& j) { layerNamed(j, "Ground")["name"] = "Floor"; }, "no tile layer \"Ground\""},
      {"no navigation", [&](nlohmann::json& j) { layerNamed(j, "Jump")["name"] = "Nav"; }, "no tile layer \"Jump\""},
      {"no die under the hole", [&](nlohmann::json& j) { layerNamed(j, "Die")["data"] = std::vector<int>(30 * 12, 0); },
       "columns -10..-9 are a hole with no die layer below"},
      {"no spawn area", [&](nlohmann::json& j) { layerNamed(j, "CharGenPoint")["objects"].erase(1); }, "no spawn area"},
      {"spawn area reversed", [&](nlohmann::json& j) {
         auto& o = layerNamed(j, "CharGenPoint")["objects"];
         std::swap(o[0], o[1]);
       }, "is not left of its second"},
      {"few spawn columns", [&](nlohmann::json& j) {
         auto& o = layerNamed(j, "CharGenPoint")["objects"];
         o[0]["x"] = 10 * 16;
         o[1]["x"] = 15 * 16;
       }, "only 2 spawn columns"},
      {"camera limits cut the arena", [&](nlohmann::json& j) { layerNamed(j, "Points")["objects"][1]["x"] = 25 * 16; },
       "do not hold the arena"},
      {"no camera limits", [&](nlohmann::json& j) { layerNamed(j, "Points")["objects"].erase(0); }, "no camera limits"},
      {"camera limits below a fighter on the ground",
       [&](nlohmann::json& j) { layerNamed(j, "Points")["objects"][1]["y"] = (12 - 5) * 16; }, "do not hold the arena"},
      // Holes and steps a fighter's first jump does not clear, and a spawn beside a hole.
      {"a hole three wide", [&](nlohmann::json& j) { setCell(j, "Ground", 7, 10, 0), setCell(j, "Ground", 7, 11, 0); },
       "the hole at columns -10..-8 is 3 wide; a first jump clears at most 2.23"},
      {"a two-wide hole with the far side one up", [&](nlohmann::json& j) { raise(j, 7, 29); },
       "the hole at columns -10..-9 is 2 wide; a first jump clears at most 1.92 there (the far side 1 higher)"},
      {"a step two high", [&](nlohmann::json& j) { raise(j, 20, 29), raise(j, 20, 29); },
       "the ground steps 2 between columns 4 and 5"},
      {"a spawn three from the hole", [&](nlohmann::json& j) { layerNamed(j, "CharGenPoint")["objects"][0]["x"] = 8 * 16; },
       "spawn column -6 is 3 columns from the hole at -10..-9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nlohmann::json j = GoodMap();
    c.breakIt(j);
    auto found = Problems(j);
    ASSERT_FALSE(found.empty());
    bool named = false;
    for (const auto& p : found) {
      EXPECT_EQ(p.rfind("maps/x.tmj: ", 0), 0u) << p;
      named |= p.find(c.expected) != std::string::npos;
    }
    EXPECT_TRUE(named) << found.front();
  }
}

TEST(ArenaCheckTest, StartUpListsEveryBrokenArenaAndKeepsTheRest) {
  TempDir dir;
  std::filesystem::create_directories(dir / "maps");
  std::ofstream(dir / "maps/good.tmj") << GoodMap().dump();
  std::ofstream(dir / "maps/cut.tmj") << GoodMap().dump().substr(0, 200);
  nlohmann::json small = GoodMap();
  small["layers"][0]["data"] = std::vector<int>(30 * 12, 0);
  std::ofstream(dir / "maps/empty.tmj") << small.dump();
  std::ofstream(dir / "maps/arenas.json") << nlohmann::json{
      {"tutorial", "maps/good.tmj"},
      {"arenas", {"maps/missing.tmj", 7, "maps/cut.tmj", "maps/empty.tmj", "maps/good.tmj"}},
      {"skies", {"sprites/sky/none.png"}}}.dump();
  auto oldRoot = Resources::Root();
  Resources::SetRoot(dir.path());
  LogCapture log;
  auto problems = ArenaCatalog::Load();
  Resources::SetRoot(oldRoot);

  auto mentions = [&](const std::string& part) {
    int n = 0;
    for (const auto& p : problems) n += p.find(part) != std::string::npos;
    return n;
  };
  EXPECT_EQ(mentions("maps/missing.tmj: cannot be read"), 1);
  EXPECT_EQ(mentions("maps/cut.tmj: not valid JSON"), 1);
  EXPECT_EQ(mentions("maps/empty.tmj: the \"Ground\" layer has no tiles"), 1);
  EXPECT_EQ(mentions("no sky picture is usable"), 1);
  EXPECT_EQ(mentions("maps/arenas.json: \"arenas\" entry 2 is number, not a path"), 1);
  EXPECT_EQ(log.CountContaining("4 of 6 arenas are broken"), 1);
  ASSERT_NE(ArenaCatalog::tutorial(), nullptr);
  ASSERT_EQ(ArenaCatalog::arenas().size(), 1u);
  EXPECT_EQ(ArenaCatalog::arenas().at(1)->name(), "Map/good");
  ArenaCatalog::Clear();
  EXPECT_EQ(Template::Find("Map/good"), nullptr);

  // No list at all: one line, nothing loaded.
  Resources::SetRoot(dir / "nowhere");
  problems = ArenaCatalog::Load();
  Resources::SetRoot(oldRoot);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("maps/arenas.json: cannot be read"), std::string::npos);
}

}  // namespace
}  // namespace tb::test
