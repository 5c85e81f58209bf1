#pragma once
// Layout groups place the active children of their widget: in a row, in a column, or in a
// grid of equal cells, with spacing between them and padding inside the edges, the whole
// block aligned by childAlignment. Children keep their own sizes (grid cells set theirs).
// They run when the canvas lays out, before anything is drawn.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/text_style.h"

namespace tb {

class RectTransform;

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
  bool operator==(const Padding&) const = default;
};

class LayoutGroup : public Component {
 public:
  Padding padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  // Grow or shrink the group's own widget to fit its children (a scroll list's content).
  bool fitWidth = false;
  bool fitHeight = false;
  // Places the children inside `rect` (own space of the group's widget).
  virtual void Arrange(const Rect& rect) = 0;
  // The size the children need, padding included.
  virtual Vector2 PreferredSize(const Rect& rect) = 0;
  // Applies fitWidth / fitHeight to the group's widget.
  void Fit();

 protected:
  // Active children with rectangles; sizes read before anchors are reset.
  void Children(std::vector<RectTransform*>& out) const;
  // Puts a child's rectangle with its top-left corner at `topLeft` (own space) and size.
  static void Place(RectTransform& child, const Rect& parentRect, Vector2 topLeft, Vector2 size);
  static float AlignX(TextAnchor a);  // 0 left, 0.5 centre, 1 right
  static float AlignY(TextAnchor a);  // 0 top, 0.5 middle, 1 bottom
};

class HorizontalLayoutGroup final : public LayoutGroup {
 public:
  float spacing = 0;
  void Arrange(const Rect& rect) override;
  Vector2 PreferredSize(const Rect& rect) override;
};

class VerticalLayoutGroup final : public LayoutGroup {
 public:
  float spacing = 0;
  void Arrange(const Rect& rect) override;
  Vector2 PreferredSize(const Rect& rect) override;
};

class GridLayoutGroup final : public LayoutGroup {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;
  void Arrange(const Rect& rect) override;
  Vector2 PreferredSize(const Rect& rect) override;

 private:
  int Columns(const Rect& rect, int count) const;
};

}  // namespace tb
