// Tilemap cells and conversions, merging cells into collider rectangles, and building a map's
// layers into tagged objects with colliders that bodies stand on.

#include <gtest/gtest.h>

#include <random>

#include "platform/core/engine.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/composite_collider_2d.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/core/resources.h"
#include "platform/render/camera.h"
#include "platform/render/headless_render_backend.h"
#include "platform/render/render_system.h"
#include "platform/tilemap/tilemap_renderer.h"
#include "support/temp_dir.h"
#include "platform/tilemap/tiled_scene.h"
#include "platform/tilemap/tilemap.h"
#include "platform/tilemap/tilemap_collider.h"
#include "tiled_text.h"

namespace tb::test {
namespace {

// Holds one engine per test. Maps made with Map belong to it and pile up there until the test
// ends, unless the test destroys them.
class TilemapTest : public ::testing::Test {
 protected:
  // Draws a tilemap whose lower-left cell is (0, 0), wherever the object stands. '.' leaves a cell
  // empty, 'n' places the unnamed palette entry 1, and other characters place entry 0, "ground".
  // Unlike Tiled's numbers, palette indexes start at 0.
  Tilemap& Map(std::vector<std::string> rows, Vector3 at = {}) {
    GameObject& o = engine.CreateObject("map");
    o.transform().SetPosition(at);
    auto& tm = o.AddComponent<Tilemap>();
    auto palette = std::make_shared<TilePalette>(TilePalette{{"ground", "", {}}, {"", "", {}}});
    tm.SetPalette(palette);
    // rows[0] is the top row, at y = rows.size() - 1.
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < rows[r].size(); ++c)
        if (rows[r][c] != '.')
          tm.SetTile({static_cast<int>(c), static_cast<int>(rows.size() - 1 - r), 0}, rows[r][c] == 'n' ? 1 : 0);
    return tm;
  }
  Engine engine;
};

TEST_F(TilemapTest, CellsNamesBoundsAndConversions) {
  // The drawing fills (0, 1), (1, 1) and (1, 0), and the object's position puts the corner of cell
  // (0, 0) at world (10, 5).
  Tilemap& tm = Map({"#n", ".#"}, {10, 5, 0});
  EXPECT_EQ(tm.tileCount(), 3);
  EXPECT_TRUE(tm.HasTile({0, 1, 0}));
  EXPECT_FALSE(tm.HasTile({0, 0, 0}));
  EXPECT_EQ(tm.GetTileName({0, 1, 0}), "ground");
  EXPECT_EQ(tm.GetTileName({1, 1, 0}), "");  // a tile without a name
  // A cell far outside the grid answers like an empty one, with no name.
  EXPECT_EQ(tm.GetTileName({7, 7, 0}), "");
  EXPECT_EQ(tm.cellBounds().position, (Vector3Int{0, 0, 0}));
  EXPECT_EQ(tm.cellBounds().size, (Vector3Int{2, 2, 1}));

  struct Case {
    Vector3 world;
    Vector3Int cell;
  };
  // Cells are found by rounding down after subtracting the map's position. 9.5 - 10 = -0.5 must
  // give -1, where cutting off the fraction would give 0. A point exactly on an edge, x = 12,
  // belongs to the cell that starts there, 2.
  for (const Case& c : {Case{{10, 5, 0}, {0, 0, 0}}, Case{{11.99f, 6.5f, 0}, {1, 1, 0}}, Case{{9.5f, 4.9f, 0}, {-1, -1, 0}},
                        Case{{12, 5, 0}, {2, 0, 0}}}) {
    EXPECT_EQ(tm.WorldToCell(c.world), c.cell) << c.world.x << "," << c.world.y;
  }
  EXPECT_EQ(tm.CellToWorld({1, 1, 0}), (Vector3{11, 6, 0}));
  EXPECT_EQ(tm.CellToWorld({-3, 0, 0}), (Vector3{7, 5, 0}));
  EXPECT_EQ(tm.GetCellCenterWorld({0, 0, 0}), (Vector3{10.5f, 5.5f, 0}));

  // Tiles far outside grow the grid; clearing shrinks the bounds back.
  tm.SetTile({-4, 9, 0}, 0);
  EXPECT_EQ(tm.cellBounds().position, (Vector3Int{-4, 0, 0}));
  // Columns -4 to 1 make 6 and rows 0 to 9 make 10.
  EXPECT_EQ(tm.cellBounds().size, (Vector3Int{6, 10, 1}));
  // Growing the grid towards negative x must not shift or lose the tiles already placed.
  EXPECT_TRUE(tm.HasTile({1, 0, 0}));
  // Index -1 clears a cell.
  tm.SetTile({-4, 9, 0}, -1);
  EXPECT_EQ(tm.cellBounds().size, (Vector3Int{2, 2, 1}));
  EXPECT_EQ(tm.tileCount(), 3);
}

// Every filled cell in exactly one rectangle, nothing else covered.
void ExpectExactCover(const Tilemap& tm, const std::vector<RectInt>& rects) {
  // The scan starts one cell below and to the left of the bounds and includes yMax and xMax, so a
  // rectangle that spills over the edge of the map is noticed too.
  BoundsInt b = tm.cellBounds();
  for (int y = b.yMin() - 1; y <= b.yMax(); ++y)
    for (int x = b.xMin() - 1; x <= b.xMax(); ++x) {
      int n = 0;
      // Counts the rectangles that hold this cell, with their right and top edges excluded. 2
      // would mean an overlap, 0 on a filled cell a hole in the cover.
      for (const RectInt& r : rects) n += x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
      ASSERT_EQ(n, tm.HasTile({x, y, 0}) ? 1 : 0) << "cell " << x << "," << y;
    }
}

TEST_F(TilemapTest, MergedRectanglesCoverTheCellsWithFewPieces) {
  struct Case {
    std::vector<std::string> rows;
    size_t rects;
  };
  // The counts record how the merge splits shapes, which is not always the least possible: the
  // step could be covered by a 2x1 on a 6x2, yet three pieces are expected. In the checkerboard
  // the five cells touch only at corners, so none can be joined. The empty map must give no
  // rectangles at all.
  const Case cases[] = {
      {{"######", "######", "######"}, 1},
      {{"..##..", "######", "######"}, 3},                          // a step on a floor
      {{"#....#", "#....#", "######"}, 3},                          // a pit with walls
      {{"###.###", "###.###"}, 2},                                  // a gap
      {{"#.#.#", ".#.#."}, 5},
      {{}, 0},
  };
  for (const Case& c : cases) {
    Tilemap& tm = Map(c.rows);
    auto rects = TilemapCollider::MergeCells(tm);
    EXPECT_EQ(rects.size(), c.rects);
    ExpectExactCover(tm, rects);
  }
}

TEST_F(TilemapTest, WalkableSurfacesAreNeverSplitOnRandomMaps) {
  // The fixed seed gives the same 40 maps on each run, so a failing round can be repeated.
  std::mt19937 rng(7);
  for (int round = 0; round < 40; ++round) {
    // About two cells in three get filled, which yields many short ledges, gaps and overhangs.
    std::vector<std::string> rows(8, std::string(12, '.'));
    for (auto& r : rows)
      for (auto& ch : r) ch = rng() % 3 ? '#' : '.';
    Tilemap& tm = Map(rows);
    auto rects = TilemapCollider::MergeCells(tm);
    ExpectExactCover(tm, rects);
    // A run of cells with open sky above lies inside one rectangle.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 12; ++x) {
        // True for a filled cell with nothing directly above it. Cells outside the map count as
        // empty, so the top row has open sky and the pair at x = 11 and 12 is skipped.
        auto top = [&](int cx) { return tm.HasTile({cx, y, 0}) && !tm.HasTile({cx, y + 1, 0}); };
        if (!top(x) || !top(x + 1)) continue;
        bool same = false;
        // Testing neighbours in pairs is enough for a whole run. The exact cover puts a cell in
        // one rectangle only, so if x shares one with x + 1, and x + 1 with x + 2, it is the same
        // rectangle.
        for (const RectInt& r : rects)
          same |= y >= r.y && y < r.y + r.h && x >= r.x && x + 1 < r.x + r.w;
        EXPECT_TRUE(same) << "round " << round << " cells " << x << ".." << x + 1 << " row " << y;
      }
    engine.Destroy(tm.gameObject());
    engine.Frame(0);
  }
}

TEST_F(TilemapTest, MapLayersBecomeTaggedObjectsWithCollidersToStandOn) {
  // With originX -5 the ten columns become cells -5 to 4. The four tile layers carry no
  // properties, so the tags, physics layers and colliders checked below are what Build chooses
  // without being told.
  nlohmann::json j = TiledJson(
      {{"Ground", {"..........", "#........#", "###~~~####"}, {}},
       {"Lava", {"..........", "..........", "...~~~...."}, {}},
       {"Decor", {"....o.....", "..........", ".........."}, {}},
       {"Jump", {"..j.......", "..........", ".........."}, {}}},
      {{"Points", "minTf", 0, 0}, {"HoleAreas", "hole", 3, 1, 3, 1, "Hole", {{"collider", true}, {"physicsLayer", "Marker"}}}},
      /*originX=*/-5);
  TiledLoadResult r = ParseTiledMap(j.dump(), "maps/t.tmj");
  ASSERT_TRUE(r.map) << r.error;
  auto& world = engine.AddSystem<PhysicsWorld>();
  GameObject& root = engine.CreateObject("arena");
  std::vector<std::string> hooked;
  TiledScene::Build(*r.map, root, [&](GameObject& o, Tilemap&, const TiledLayer&, int i) {
    hooked.push_back(o.name() + std::to_string(i));
  });
  // The hook gets the tile layers in map order with their index. The object layers Points and
  // HoleAreas do not reach it.
  EXPECT_EQ(hooked, (std::vector<std::string>{"Ground0", "Lava1", "Decor2", "Jump3"}));

  struct Expect {
    const char* name;
    const char* tag;
    int layer;
    bool collider;
  };
  for (const Expect& e : {Expect{"Ground", "Ground", PhysicsLayer::kGround, true}, Expect{"Lava", "Lava", PhysicsLayer::kHazard, true},
                          Expect{"Decor", "Untagged", PhysicsLayer::kDefault, false},
                          Expect{"Jump", "Untagged", PhysicsLayer::kDefault, false}}) {
    SCOPED_TRACE(e.name);
    Transform* t = root.transform().Find(e.name);
    // ASSERT ends the test here, before a missing child would be dereferenced.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->gameObject().tag(), e.tag);
    EXPECT_EQ(t->gameObject().layer(), e.layer);
    EXPECT_EQ(t->gameObject().GetComponent<CompositeCollider2D>() != nullptr, e.collider);
  }
  auto* ground = root.transform().Find("Ground")->gameObject().GetComponent<Tilemap>();
  EXPECT_EQ(ground->GetTileName({-5, 0, 0}), "ground");
  // The 'j' is in column 2 of the top row: x = -5 + 2 = -3, y = 2.
  EXPECT_EQ(root.transform().Find("Jump")->gameObject().GetComponent<Tilemap>()->GetTileName({-3, 2, 0}), "jump");
  // An object layer becomes a parent with its objects as children, which is why the path has two
  // parts.
  EXPECT_EQ(root.transform().Find("Points/minTf")->position(), (Vector3{0, 0, 0}));
  GameObject& hole = root.transform().Find("HoleAreas/hole")->gameObject();
  EXPECT_EQ(hole.tag(), "Hole");
  EXPECT_EQ(hole.layer(), PhysicsLayer::kMarker);
  ASSERT_NE(hole.GetComponent<BoxCollider2D>(), nullptr);
  EXPECT_TRUE(hole.GetComponent<BoxCollider2D>()->isTrigger());
  // The object stands at the centre of its rectangle, not at the corner: 3 + 3 / 2 = 4.5 and 1 + 1
  // / 2 = 1.5.
  EXPECT_EQ(hole.transform().position(), (Vector3{4.5f, 1.5f, 0}));

  // A body dropped on the floor rests on its top; the lava pit is a lava-tagged surface.
  GameObject& body = engine.CreateObject("body");
  body.SetLayer(PhysicsLayer::kFighter);
  // Column 2 has ground in the bottom row alone, so the body falls freely to a floor whose top is
  // y = 1. Its box is one unit high, which leaves the centre at 1.5.
  body.transform().SetPosition({-3, 3});
  body.AddComponent<BoxCollider2D>();
  auto& rb = body.AddComponent<Rigidbody2D>();
  rb.SetFreezeRotation(true);
  // Steps the world directly for 100 * 0.02 = 2 seconds, enough to fall and settle. The tolerance
  // below allows for a little slack at the contact.
  for (int i = 0; i < 100; ++i) world.Step(0.02f);
  EXPECT_NEAR(body.transform().position().y, 1.5f, 0.02f);
  // The Ground drawing also has '~' in this cell, (-2, 0), so the mask keeps the query to the
  // hazard layer.
  Collider2D* lava = Physics2D::OverlapPoint({-1.5f, 0.5f}, LayerMask::GetMask("Hazard"));
  ASSERT_NE(lava, nullptr);
  EXPECT_TRUE(lava->CompareTag("Lava"));
}

}  // namespace
}  // namespace tb::test

namespace tb::test {
namespace {

TEST(TilemapRendererTest, DrawsOnlyTheCellsInView) {
  Resources::SetRoot(AssetDir());
  Engine engine;
  auto& render = engine.AddSystem<RenderSystem>(std::make_unique<HeadlessRenderBackend>(1280, 720));
  GameObject& cam = engine.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  auto& camera = cam.AddComponent<Camera>();
  camera.orthographicSize = 5;
  // Half the height is 5, and an aspect of 2 makes half the width 10. Setting it by hand overrides
  // the 1280x720 shape of the backend, on which the counts below would not fit.
  camera.SetAspect(2);  // the view: x -10..10, y -5..5

  GameObject& o = engine.CreateObject("map");
  auto& tm = o.AddComponent<Tilemap>();
  tm.SetPalette(std::make_shared<TilePalette>(TilePalette{{"ground", "sprites/tiles/ground.png", {0, 0, 32, 32}}}));
  // Fills 100 x 100 = 10,000 cells, so drawing without a view test would miss the expected count
  // by far.
  for (int y = -50; y < 50; ++y)
    for (int x = -50; x < 50; ++x) tm.SetTile({x, y, 0}, 0);
  o.AddComponent<TilemapRenderer>();
  engine.Frame(1.0f / 60);
  // Cells x -10..10 and y -5..5 touch the view: 21 x 11.
  EXPECT_EQ(render.lastFrame().quads, 21 * 11);

  cam.transform().SetPosition({47, 0, 0});  // half the view past the map's edge
  engine.Frame(1.0f / 60);
  // The view now spans x 37 to 57 and the last column is 49, so columns 37 to 49 remain: 13.
  EXPECT_EQ(render.lastFrame().quads, 13 * 11);
}

}  // namespace
}  // namespace tb::test
