/*
 * Places a group's active children in a row, a column or a grid, and can size the group to fit
 * them. Children gathers them in hierarchy order, the sizes are totalled, and Place pins each one
 * to the parent's top left corner. PreferredSize does the same sums without moving anything, and
 * Fit applies its result. y points up, so rows and columns are laid out from yMax downwards.
 */
#include "platform/ui/layout_group.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"

namespace tb {

float LayoutGroup::AlignX(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter: return 0.5f;
    case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight: return 1;
    default: return 0;
  }
}

// Share of the free height left above the content: 0 at the top, 1 at the bottom.
float LayoutGroup::AlignY(TextAnchor a) {
  switch (a) {
    case TextAnchor::MiddleLeft: case TextAnchor::MiddleCenter: case TextAnchor::MiddleRight: return 0.5f;
    case TextAnchor::LowerLeft: case TextAnchor::LowerCenter: case TextAnchor::LowerRight: return 1;
    default: return 0;
  }
}

void LayoutGroup::Children(std::vector<RectTransform*>& out) const {
  out.clear();
  const Transform& t = transform();
  for (int i = 0; i < t.childCount(); ++i) {
    GameObject& child = t.GetChild(i)->gameObject();
    // Inactive children take no space, and neither do objects without a RectTransform.
    if (!child.activeSelf()) continue;
    if (auto* rt = child.GetComponent<RectTransform>()) out.push_back(rt);
  }
}

void LayoutGroup::Place(RectTransform& child, const Rect& parent, Vector2 topLeft, Vector2 size) {
  // Both anchors go to the top left corner, so sizeDelta becomes the child's real size and its
  // offset is measured from that corner.
  child.anchorMin = child.anchorMax = {0, 1};
  child.sizeDelta = size;
  Vector2 anchorPoint{parent.x, parent.yMax()};
  // Moves from the child's top left to its pivot. With the top left at (10, -10), size 100x40 and
  // a centred pivot, the pivot lands at (60, -30).
  Vector2 pivotAt{topLeft.x + child.pivot.x * size.x, topLeft.y - (1 - child.pivot.y) * size.y};
  child.SetAnchoredPosition(pivotAt - anchorPoint);
}

namespace {
// Shared by the groups on a thread and refilled at the start of each measure or arrange, so a loop
// over it must not measure or arrange another group.
thread_local std::vector<RectTransform*> scratch;
// Sizes measured against the group's rectangle, before anchors are changed.
Vector2 SizeOf(const RectTransform& rt, const Rect& parent) {
  Rect r = rt.RectIn(parent);
  return {r.w, r.h};
}
}  // namespace

void LayoutGroup::Fit() {
  if (!fitWidth && !fitHeight) return;
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  // Measured once against the current rectangle, before either side changes, so the new width does
  // not affect the height used here.
  Vector2 want = PreferredSize(rt->rect());
  if (fitWidth) rt->SetWidth(want.x);
  if (fitHeight) rt->SetHeight(want.y);
}

Vector2 HorizontalLayoutGroup::PreferredSize(const Rect& rect) {
  Children(scratch);
  float w = 0, h = 0;
  for (auto* c : scratch) {
    Vector2 s = SizeOf(*c, rect);
    w += s.x;
    h = std::max(h, s.y);
  }
  // The size is unsigned, so without the check an empty list would wrap to a huge count of gaps.
  if (!scratch.empty()) w += spacing * (scratch.size() - 1);
  return {w + padding.left + padding.right, h + padding.top + padding.bottom};
}

Vector2 VerticalLayoutGroup::PreferredSize(const Rect& rect) {
  Children(scratch);
  float w = 0, h = 0;
  for (auto* c : scratch) {
    Vector2 s = SizeOf(*c, rect);
    h += s.y;
    w = std::max(w, s.x);
  }
  if (!scratch.empty()) h += spacing * (scratch.size() - 1);
  return {w + padding.left + padding.right, h + padding.top + padding.bottom};
}

int GridLayoutGroup::Columns(const Rect& rect, int n) const {
  const float innerW = rect.w - padding.left - padding.right;
  int cols = 1;
  switch (constraint) {
    case Constraint::Flexible:
      // n columns need n cells and n - 1 gaps, hence the extra spacing on the inner width. Width
      // 320 with cells of 100 and gaps of 10 gives 330 / 110 = 3 columns. The small constant stops
      // rounding from losing a column that fits exactly.
      cols = std::max(1, static_cast<int>(std::floor((innerW + spacing.x + 1e-3f) / (cellSize.x + spacing.x))));
      break;
    case Constraint::FixedColumnCount: cols = std::max(1, constraintCount); break;
    case Constraint::FixedRowCount: {
      int rows = std::max(1, constraintCount);
      // Rounds up so that the children fit in the given rows: 7 children in 2 rows need 4 columns.
      cols = std::max(1, (n + rows - 1) / rows);
      break;
    }
  }
  // No more columns than children, so alignment does not count empty ones; at least 1, as callers
  // divide by the result.
  return std::max(1, std::min(cols, n));
}

Vector2 GridLayoutGroup::PreferredSize(const Rect& rect) {
  Children(scratch);
  const int n = static_cast<int>(scratch.size());
  if (n == 0) return {padding.left + padding.right, padding.top + padding.bottom};
  const int cols = Columns(rect, n), rows = (n + cols - 1) / cols;
  return {cols * cellSize.x + (cols - 1) * spacing.x + padding.left + padding.right,
          rows * cellSize.y + (rows - 1) * spacing.y + padding.top + padding.bottom};
}

void HorizontalLayoutGroup::Arrange(const Rect& rect) {
  Children(scratch);
  if (scratch.empty()) return;
  float total = 0, tallest = 0;
  for (auto* c : scratch) {
    Vector2 s = SizeOf(*c, rect);
    total += s.x;
    tallest = std::max(tallest, s.y);
  }
  total += spacing * (scratch.size() - 1);
  const float innerW = rect.w - padding.left - padding.right;
  const float innerH = rect.h - padding.top - padding.bottom;
  // Spare width is split by the alignment. If the children are wider than the group it turns
  // negative, and a centred row sticks out equally on both sides.
  float x = rect.x + padding.left + (innerW - total) * AlignX(childAlignment);
  const float top = rect.yMax() - padding.top;
  for (auto* c : scratch) {
    // Each child is measured before Place changes its anchors, so stretched children keep the size
    // that was counted in the total.
    Vector2 s = SizeOf(*c, rect);
    float y = top - (innerH - s.y) * AlignY(childAlignment);
    Place(*c, rect, {x, y}, s);
    x += s.x + spacing;
  }
}

void VerticalLayoutGroup::Arrange(const Rect& rect) {
  Children(scratch);
  if (scratch.empty()) return;
  float total = 0;
  for (auto* c : scratch) total += SizeOf(*c, rect).y;
  total += spacing * (scratch.size() - 1);
  const float innerW = rect.w - padding.left - padding.right;
  const float innerH = rect.h - padding.top - padding.bottom;
  // The column is aligned vertically as one block, while each child is aligned horizontally on its
  // own below.
  float y = rect.yMax() - padding.top - (innerH - total) * AlignY(childAlignment);
  for (auto* c : scratch) {
    Vector2 s = SizeOf(*c, rect);
    float x = rect.x + padding.left + (innerW - s.x) * AlignX(childAlignment);
    Place(*c, rect, {x, y}, s);
    y -= s.y + spacing;
  }
}

void GridLayoutGroup::Arrange(const Rect& rect) {
  Children(scratch);
  const int n = static_cast<int>(scratch.size());
  if (n == 0) return;
  const float innerW = rect.w - padding.left - padding.right;
  const float innerH = rect.h - padding.top - padding.bottom;
  const int cols = Columns(rect, n);
  const int rows = (n + cols - 1) / cols;
  const float blockW = cols * cellSize.x + (cols - 1) * spacing.x;
  const float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
  // The whole block is aligned, not each row, so a short last row starts at the block's left edge.
  const float x0 = rect.x + padding.left + (innerW - blockW) * AlignX(childAlignment);
  const float y0 = rect.yMax() - padding.top - (innerH - blockH) * AlignY(childAlignment);
  for (int i = 0; i < n; ++i) {
    // Fills row by row: with 3 columns, child 4 goes to column 1 of row 1, counting from 0.
    int col = i % cols, row = i / cols;
    // Each child is resized to cellSize, whatever size it had.
    Place(*scratch[i], rect, {x0 + col * (cellSize.x + spacing.x), y0 - row * (cellSize.y + spacing.y)}, cellSize);
  }
}

}  // namespace tb
