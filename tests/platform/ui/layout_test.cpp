/*
 * Checks where layout groups and anchors place rectangles, by comparing canvas-space rectangles
 * with exact numbers. The group tests build a panel, add a layout group and children, run
 * canvas->UpdateLayout() and only then read positions through CanvasRect. Canvas y grows upwards,
 * so rows that run down the panel have falling y values.
 */
#include "ui_fixture.h"

#include "platform/ui/layout_group.h"

namespace tb {
namespace {

// Corners of a child in canvas units (lower-left x, y, width, height).
Rect CanvasRect(RectTransform& rt) {
  // Only two opposite corners are mapped, which describes the rectangle fully as long as it is not
  // rotated.
  Matrix2D m = rt.LocalToCanvas();
  Rect r = rt.rect();
  Vector2 a = m.Apply({r.x, r.y}), b = m.Apply({r.xMax(), r.yMax()});
  return {a.x, a.y, b.x - a.x, b.y - a.y};
}

class LayoutTest : public test::UiFixture {
 protected:
  // Covers x 100 to 700 and y 100 to 500, the edges that the group tests measure from.
  RectTransform& Panel() { return Ui::CreateRect(root(), "Panel", Ui::kBottomLeft, {100, 100}, {600, 400}); }
  RectTransform& Child(RectTransform& parent, Vector2 size) {
    return Ui::CreateRect(parent.transform(), "c", Ui::kCenter, {0, 0}, size);
  }
};

TEST_F(LayoutTest, HorizontalRowWithSpacingPaddingAndAlignment) {
  RectTransform& panel = Panel();
  auto& row = panel.gameObject().AddComponent<HorizontalLayoutGroup>();
  row.spacing = 10;
  // Left 5 and top 20: the first child starts at x 105 and the tops of the children lie at y 500 -
  // 20 = 480.
  row.padding = {5, 0, 20, 0};
  RectTransform& a = Child(panel, {100, 50});
  RectTransform& b = Child(panel, {50, 80});
  RectTransform& hidden = Child(panel, {999, 999});
  RectTransform& c = Child(panel, {100, 50});
  hidden.gameObject().SetActive(false);  // inactive children take no room
  canvas->UpdateLayout();
  EXPECT_EQ(CanvasRect(a), (Rect{105, 430, 100, 50}));
  // x is 105 + 100 + 10 = 215; the taller child hangs from the same top line, 480 - 80 = 400.
  EXPECT_EQ(CanvasRect(b), (Rect{215, 400, 50, 80}));
  EXPECT_EQ(CanvasRect(c), (Rect{275, 430, 100, 50}));

  row.childAlignment = TextAnchor::MiddleRight;  // block of 270 at the right, each child centred
  canvas->UpdateLayout();
  // The row starts at 700 - 270 = 430. The padded height runs from 100 to 480 with its middle at
  // 290, so a child 50 high starts at 265.
  EXPECT_EQ(CanvasRect(a), (Rect{430, 265, 100, 50}));
  EXPECT_EQ(CanvasRect(c), (Rect{600, 265, 100, 50}));
}

TEST_F(LayoutTest, VerticalColumnTopDown) {
  RectTransform& panel = Panel();
  auto& col = panel.gameObject().AddComponent<VerticalLayoutGroup>();
  col.spacing = 8;
  col.childAlignment = TextAnchor::UpperCenter;
  RectTransform& a = Child(panel, {200, 60});
  RectTransform& b = Child(panel, {100, 40});
  canvas->UpdateLayout();
  EXPECT_EQ(CanvasRect(a), (Rect{300, 440, 200, 60}));
  // Centred on x 400, and below the first child by the spacing: 440 - 8 - 40 = 392.
  EXPECT_EQ(CanvasRect(b), (Rect{350, 392, 100, 40}));
}

TEST_F(LayoutTest, GridFillsRowsOfEqualCells) {
  RectTransform& panel = Panel();
  auto& grid = panel.gameObject().AddComponent<GridLayoutGroup>();
  // The group imposes this size on the children, which ask for 30 x 30.
  grid.cellSize = {100, 100};
  grid.spacing = {20, 10};
  grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid.constraintCount = 3;
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(&Child(panel, {30, 30}));
  canvas->UpdateLayout();
  EXPECT_EQ(CanvasRect(*cells[0]), (Rect{100, 400, 100, 100}));
  EXPECT_EQ(CanvasRect(*cells[2]), (Rect{340, 400, 100, 100}));
  EXPECT_EQ(CanvasRect(*cells[3]), (Rect{100, 290, 100, 100}));
  EXPECT_EQ(CanvasRect(*cells[4]), (Rect{220, 290, 100, 100}));

  grid.constraint = GridLayoutGroup::Constraint::Flexible;  // 600 wide fits 5 cells of 100 + 20
  canvas->UpdateLayout();
  // Five cells need 5 * 100 + 4 * 20 = 580 units and a sixth would need 700, so cell 4 moves up to
  // the end of the first row.
  EXPECT_EQ(CanvasRect(*cells[4]), (Rect{580, 400, 100, 100}));
}

TEST_F(LayoutTest, AnchorsFollowTheEdgesOfWiderScreens) {
  // A 19.5:9 phone: the canvas keeps 720 units of height and grows to 1560 wide.
  Screen::SetSize(2340, 1080);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.5f);
  EXPECT_EQ(canvas->rootRect(), (Rect{0, 0, 1560, 720}));
  RectTransform& corner = Ui::CreateRect(root(), "Pause", Ui::kTopRight, {-20, -20}, {100, 100});
  RectTransform& full = Ui::CreateRect(root(), "Shade", Ui::kCenter, {0, 0}, {0, 0});
  full.Stretch(10, 0, 10, 0);
  // The offset runs inwards from the top right corner: x is 1560 - 20 - 100 and y is 720 - 20 -
  // 100.
  EXPECT_EQ(CanvasRect(corner), (Rect{1440, 600, 100, 100}));
  EXPECT_EQ(CanvasRect(full), (Rect{10, 0, 1540, 720}));
  corner.SetHeight(50);
  EXPECT_FLOAT_EQ(corner.rect().h, 50);
  // The screen size is static state that outlives this test, so the usual one is put back.
  Screen::SetSize(1280, 720);
}

}  // namespace
}  // namespace tb
