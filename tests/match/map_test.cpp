// The arena's reading of its tile maps: spawn columns, spawn limits, navigation markers, the
// wall layer and HasTileBefore.

#include <set>

#include "arena_fixture.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider_2d.h"

namespace tb::test {
namespace {

std::vector<int> Columns(const Map& m) {
  std::vector<int> out;
  for (const auto& [x, p] : m.maxPos) out.push_back(x);
  return out;
}

const AsciiLayer kNoNav{"Jump", {"."}, {}};

class MapTest : public ArenaTest {};

TEST_F(MapTest, SpawnColumnsSkipNeighboursOutermostAndLavaColumns) {
  struct Case {
    const char* what;
    std::vector<AsciiLayer> layers;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"a row 0..5 gives 2 and 4", {{"Ground", {"######"}, {}}, kNoNav}, {2, 4}},
      {"after a gap counting starts again", {{"Ground", {"#####..######"}, {}}, kNoNav}, {2, 4, 7, 9, 11}},
      // Columns 2..3 hold lava somewhere: no spawning on them, even on the ground beside it.
      {"lava columns never spawn",
       {{"Ground", {"..#.....", "########"}, {}}, {"Lava", {"...~....", "..~....."}, {}}, kNoNav}, {4, 6}},
      {"a higher ledge keeps its column",
       {{"Ground", {"....#....", "....#....", "#########"}, {}}, kNoNav}, {2, 4, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Map& m = Build(c.layers);
    EXPECT_EQ(Columns(m), c.expected);
    engine.Destroy(m.gameObject());
    engine.Frame(0);
  }
}

// A wider spacing keeps every two spawn columns that far apart (or more), across gaps too.
TEST_F(MapTest, SpawnSpacingKeepsColumnsApart) {
  struct Case {
    const char* what;
    const char* row;
    int spacing;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"the default skips neighbours", "############", Map::kNeighbourSpacing, {2, 4, 6, 8, 10}},
      {"four apart", "#############", 4, {4, 8}},
      {"a gap shorter than the spacing", "######.#######", 4, {4, 8, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Map& m = Build({{"Ground", {c.row}, {}}, kNoNav});
    std::vector<int> got;
    const auto columns = Map::FindSpawnColumns(*m.collider, m.dmgOverTime.Get(), m.spawnLeft, m.spawnRight, c.spacing);
    for (const auto& [x, p] : columns) got.push_back(x);
    EXPECT_EQ(got, c.expected);
    engine.Destroy(m.gameObject());
    engine.Frame(0);
  }
}

TEST_F(MapTest, ColumnKeepsTheLowerLeftCornerOfItsHighestTile) {
  Map& m = Build({{"Ground", {"....#..", ".......", "....#..", "#######"}, {}}, kNoNav}, {}, /*originX=*/-4);
  // Cells x -4..2; column 0 holds tiles at y 0, 1 and 3.
  ASSERT_TRUE(m.maxPos.count(0));
  EXPECT_EQ(m.maxPos.at(0), (Vector2{0, 3}));
  EXPECT_EQ(m.maxPos.at(-2), (Vector2{-2, 0}));
  // Moving the arena moves the world positions with it.
  GameObject& moved = templates.back()->Instantiate({10, 5, 0});
  EXPECT_EQ(moved.GetComponent<Map>()->maxPos.at(0), (Vector2{10, 8}));
  EXPECT_EQ(Map::instance(), moved.GetComponent<Map>());
}

TEST_F(MapTest, SpawnLimitsComeFromCharGenPointOrDefaultToHundred) {
  std::string wide(211, '#');  // x -105..105
  Map& open = Build({{"Ground", {wide}, {}}, kNoNav}, {}, -105);
  EXPECT_EQ(open.CharGenPoint, nullptr);
  EXPECT_EQ(open.maxPos.begin()->first, -99);
  EXPECT_EQ(open.maxPos.rbegin()->first, 99);
  engine.Destroy(open.gameObject());
  engine.Frame(0);

  // Limits are strict: a column on a limit does not spawn.
  Map& limited = Build({{"Ground", {wide}, {}}, kNoNav},
                       {{"CharGenPoint", "Left", -4, 1}, {"CharGenPoint", "Right", 6, 1}}, -105);
  ASSERT_NE(limited.CharGenPoint, nullptr);
  EXPECT_EQ(limited.spawnLeft, -4);
  EXPECT_EQ(limited.spawnRight, 6);
  EXPECT_EQ(Columns(limited), (std::vector<int>{-3, -1, 1, 3, 5}));
}

TEST_F(MapTest, NavigationTilesBecomeTaggedMarkersAndTheLayerIsHidden) {
  Map& m = Build({{"Ground", {"......", "######"}, {}}, {"Jump", {"jfbo..", "......"}, {}}}, {}, -2);
  Transform* holes = m.transform().Find("Holes");
  ASSERT_NE(holes, nullptr);
  ASSERT_EQ(holes->childCount(), 4);
  const char* tags[] = {"Jump", "JumpFall", "Back", "Untagged"};
  for (int i = 0; i < 4; ++i) {
    GameObject& marker = holes->GetChild(i)->gameObject();
    EXPECT_EQ(marker.tag(), tags[i]);
    EXPECT_EQ(marker.transform().position(), (Vector3{-2 + i + 0.5f, 1, 0}));  // bottom middle of the cell
    EXPECT_NE(marker.GetComponent<BoxCollider2D>(), nullptr);
    EXPECT_TRUE(marker.activeInHierarchy());
  }
  EXPECT_FALSE(m.transform().Find("Jump")->gameObject().activeSelf());
}

TEST_F(MapTest, HasTileBeforeLooksAlongTheRowInGroundAndWallLayers) {
  //        x: 0123456
  Map& m = Build({{"Ground", {".......", "#.....#", "#######"}, {}},
                  {"Wall", {".W.....", ".......", "......."}, {}}, kNoNav});
  ASSERT_NE(m.napTm, nullptr);
  EXPECT_EQ(&m.napTm->gameObject(), &m.transform().Find("Wall")->gameObject());
  struct Case {
    bool faceRight;
    Vector3 from;
    int i;
    bool expected;
  };
  const Case cases[] = {
      {false, {2.5f, 1.5f, 0}, 2, true},    // two left: ground at x 0
      {false, {2.5f, 1.5f, 0}, 1, false},
      {true, {4.5f, 1.5f, 0}, 2, true},     // two right: ground at x 6
      {true, {4.5f, 1.5f, 0}, 1, false},
      {false, {3.2f, 2.9f, 0}, 2, true},    // two left in the top row: the wall at x 1
      {true, {0.2f, 2.5f, 0}, 1, true},
      {true, {1.5f, 2.5f, 0}, 1, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(m.HasTileBefore(c.faceRight, c.from, c.i), c.expected)
        << (c.faceRight ? "right " : "left ") << c.from.x << "," << c.from.y << " i " << c.i;
}

TEST_F(MapTest, MissingLayersAreReportedNotFatal) {
  LogCapture log;
  Map& m = Build({{"Ground", {"######"}, {}}});
  EXPECT_EQ(Columns(m), (std::vector<int>{2, 4}));
  EXPECT_EQ(log.CountContaining("no navigation layer \"Jump\""), 1);
  EXPECT_EQ(m.napTm, nullptr);
  EXPECT_FALSE(m.HasTileBefore(true, {-10, 0, 0}, 1));
}

}  // namespace
}  // namespace tb::test
