/*
 * Checks where layout groups, anchors and the canvas scale put rectangles, and when the canvas
 * lays out again. The tests build a panel of known position with children in it, trigger a layout
 * through UpdateLayout or a frame, and compare canvas rectangles worked out by hand. Coordinates
 * start at the lower left with y upwards, so rows that run down a panel have falling y. The last
 * test also ties layout to touch, since Raycast must answer from the newest placement.
 */
#include "ui_fixture.h"

#include <functional>
#include <string_view>

#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"

namespace tb {
namespace {

// Corners of a child in canvas units (lower-left x, y, width, height).
Rect CanvasRect(RectTransform& rt) {
  // Only two opposite corners are mapped, which is enough for rectangles that are moved or scaled.
  // A rotated one would give the extent of its diagonal, not its bounds.
  Matrix2D m = rt.LocalToCanvas();
  Rect r = rt.rect();
  Vector2 a = m.Apply({r.x, r.y}), b = m.Apply({r.xMax(), r.yMax()});
  return {a.x, a.y, b.x - a.x, b.y - a.y};
}

class LayoutTest : public test::UiFixture {
 protected:
  // Covers x from 100 to 700 and y from 100 to 500; the expected numbers in the row, column and
  // grid tests are counted from these edges.
  RectTransform& Panel() { return Ui::CreateRect(root(), "Panel", Ui::kBottomLeft, {100, 100}, {600, 400}); }
  RectTransform& Child(RectTransform& parent, Vector2 size) {
    return Ui::CreateRect(parent.transform(), "c", Ui::kCenter, {0, 0}, size);
  }
};

TEST_F(LayoutTest, HorizontalRowWithSpacingPaddingAndAlignment) {
  RectTransform& panel = Panel();
  auto& row = panel.gameObject().AddComponent<HorizontalLayoutGroup>();
  row.spacing = 10;
  // The order is left, right, top, bottom. The row starts at x = 100 + 5 and its top is at 500 -
  // 20 = 480, so the child 50 high sits at y = 430 and the one 80 high at 400.
  row.padding = {5, 0, 20, 0};
  RectTransform& a = Child(panel, {100, 50});
  RectTransform& b = Child(panel, {50, 80});
  RectTransform& hidden = Child(panel, {999, 999});
  RectTransform& c = Child(panel, {100, 50});
  hidden.gameObject().SetActive(false);  // inactive children take no room
  canvas->UpdateLayout();
  EXPECT_EQ(CanvasRect(a), (Rect{105, 430, 100, 50}));
  EXPECT_EQ(CanvasRect(b), (Rect{215, 400, 50, 80}));
  // 215 + 50 + 10: the hidden child adds neither its 999 nor a gap of its own.
  EXPECT_EQ(CanvasRect(c), (Rect{275, 430, 100, 50}));

  // The block is 100 + 10 + 50 + 10 + 100 and ends at the right edge, so it starts at 700 - 270 =
  // 430. The top padding leaves y from 100 to 480, whose middle is 290, and 290 - 25 = 265.
  row.childAlignment = TextAnchor::MiddleRight;  // block of 270 at the right, each child centred
  canvas->UpdateLayout();
  EXPECT_EQ(CanvasRect(a), (Rect{430, 265, 100, 50}));
  EXPECT_EQ(CanvasRect(c), (Rect{600, 265, 100, 50}));
}

TEST_F(LayoutTest, VerticalColumnTopDown) {
  RectTransform& panel = Panel();
  auto& col = panel.gameObject().AddComponent<VerticalLayoutGroup>();
  col.spacing = 8;
  // Centres each child on x = 400 by its own width. Going down, the second child's y is 440 - 8 -
  // 40 = 392.
  col.childAlignment = TextAnchor::UpperCenter;
  RectTransform& a = Child(panel, {200, 60});
  RectTransform& b = Child(panel, {100, 40});
  canvas->UpdateLayout();
  EXPECT_EQ(CanvasRect(a), (Rect{300, 440, 200, 60}));
  EXPECT_EQ(CanvasRect(b), (Rect{350, 392, 100, 40}));
}

TEST_F(LayoutTest, GridFillsRowsOfEqualCells) {
  RectTransform& panel = Panel();
  auto& grid = panel.gameObject().AddComponent<GridLayoutGroup>();
  grid.cellSize = {100, 100};
  grid.spacing = {20, 10};
  grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid.constraintCount = 3;
  std::vector<RectTransform*> cells;
  // The children's own 30 by 30 is replaced by the cell size. With three columns, cell 3 starts
  // the second row, 100 + 10 below the first, at y = 290.
  for (int i = 0; i < 5; ++i) cells.push_back(&Child(panel, {30, 30}));
  canvas->UpdateLayout();
  EXPECT_EQ(CanvasRect(*cells[0]), (Rect{100, 400, 100, 100}));
  EXPECT_EQ(CanvasRect(*cells[2]), (Rect{340, 400, 100, 100}));
  EXPECT_EQ(CanvasRect(*cells[3]), (Rect{100, 290, 100, 100}));
  EXPECT_EQ(CanvasRect(*cells[4]), (Rect{220, 290, 100, 100}));

  // Five cells need 5 * 100 + 4 * 20 = 580, since no gap follows the last one; a sixth would need
  // 700. Cell 4 therefore moves up into the first row, at x = 100 + 4 * 120.
  grid.constraint = GridLayoutGroup::Constraint::Flexible;  // 600 wide fits 5 cells of 100 + 20
  canvas->UpdateLayout();
  EXPECT_EQ(CanvasRect(*cells[4]), (Rect{580, 400, 100, 100}));
}

TEST_F(LayoutTest, AnchorsFollowTheEdgesOfWiderScreens) {
  // A 19.5:9 phone: the canvas keeps 720 units of height and grows to 1560 wide.
  Screen::SetSize(2340, 1080);
  // 1080 / 720 = 1.5, and 2340 / 1.5 gives the 1560 units of width.
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.5f);
  EXPECT_EQ(canvas->rootRect(), (Rect{0, 0, 1560, 720}));
  RectTransform& corner = Ui::CreateRect(root(), "Pause", Ui::kTopRight, {-20, -20}, {100, 100});
  RectTransform& full = Ui::CreateRect(root(), "Shade", Ui::kCenter, {0, 0}, {0, 0});
  full.Stretch(10, 0, 10, 0);
  // The offset of -20 is measured from the top right corner to the rectangle's own top right
  // corner: 1560 - 20 - 100 = 1440 and 720 - 20 - 100 = 600.
  EXPECT_EQ(CanvasRect(corner), (Rect{1440, 600, 100, 100}));
  EXPECT_EQ(CanvasRect(full), (Rect{10, 0, 1540, 720}));
  corner.SetHeight(50);
  EXPECT_FLOAT_EQ(corner.rect().h, 50);
  // The screen size is set through a static call and outlives this fixture. Failed EXPECT checks
  // do not return early, so they cannot skip this line.
  Screen::SetSize(1280, 720);
}

// The canvas lays out again only when something the layout reads changed, and then the
// placement and the hit targets are those of the change; a still frame costs no layout.
TEST_F(LayoutTest, LaysOutOnlyWhatChangedAndHitsTheLastLayout) {
  RectTransform& panel = Panel();
  auto& row = panel.gameObject().AddComponent<HorizontalLayoutGroup>();
  auto& group = panel.gameObject().AddComponent<CanvasGroup>();
  Image& a = Ui::CreateImage(panel.transform(), "a", Ui::kCenter, {0, 0}, {100, 50});
  Image& b = Ui::CreateImage(panel.transform(), "b", Ui::kCenter, {0, 0}, {50, 80});
  RectTransform& ra = a.rectTransform();
  RectTransform& rb = b.rectTransform();
  Frame();
  Frame();
  const int64_t settled = canvas->layoutPasses();
  Frame();
  Frame();
  EXPECT_EQ(canvas->layoutPasses(), settled) << "nothing changed";
  EXPECT_EQ(ui.Raycast({150, 480}), &a);

  struct Case {
    const char* what;
    std::function<void()> change;
    Vector2 probe;       // a screen point, then what it must hit
    Graphic* expected;
  };
  // The lambdas capture this by reference: one step fills it in, and the next destroys that
  // object.
  GameObject* added = nullptr;
  // The steps build on each other, so their order matters. For example, the spacing of 30 and the
  // width of 200 set first still hold in the final check, and the group step turns raycastTarget
  // back on so that only the group can explain its miss.
  const Case cases[] = {
      {"spacing", [&] { row.spacing = 30; }, {250, 430}, &b},
      {"size written", [&] { ra.sizeDelta = {200, 50}; }, {280, 480}, &a},
      {"hidden child", [&] { a.gameObject().SetActive(false); }, {120, 480}, &b},
      {"shown again", [&] { a.gameObject().SetActive(true); }, {120, 480}, &a},
      {"panel moved", [&] { panel.transform().SetLocalPosition({300, 100, 0}); }, {320, 480}, &a},
      {"no raycasts", [&] { a.raycastTarget = false; }, {320, 480}, nullptr},
      {"group blocks", [&] { a.raycastTarget = true; group.blocksRaycasts = false; }, {320, 480}, nullptr},
      {"group lets through", [&] { group.blocksRaycasts = true; }, {320, 480}, &a},
      {"child added first",
       [&] {
         added = &Ui::CreateImage(panel.transform(), "new", Ui::kCenter, {0, 0}, {40, 40}).gameObject();
         added->transform().SetAsFirstSibling();
       },
       {320, 480}, nullptr},
      {"child destroyed", [&] { engine.Destroy(*added); }, {320, 480}, &a},
      {"screen wider", [&] { Screen::SetSize(1560, 720); }, {320, 480}, &a},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int64_t before = canvas->layoutPasses();
    c.change();
    Frame();
    Frame();  // a destroy takes effect at the end of its frame
    EXPECT_GT(canvas->layoutPasses(), before);
    // The table is built before the new image exists, so that row holds a null expectation and is
    // told apart by its name. In the other rows null really means that nothing is hit.
    if (c.expected || std::string_view(c.what) != "child added first")
      EXPECT_EQ(ui.Raycast(c.probe), c.expected);
    else
      EXPECT_EQ(ui.Raycast(c.probe), added->GetComponent<Image>());
    // One more frame lets the change settle before the count is taken, so the following frame must
    // add no pass.
    Frame();
    const int64_t after = canvas->layoutPasses();
    Frame();
    EXPECT_EQ(canvas->layoutPasses(), after) << "settled again";
  }
  EXPECT_EQ(CanvasRect(rb).x, 300 + 200 + 30);
  Screen::SetSize(1280, 720);
}

}  // namespace
}  // namespace tb
