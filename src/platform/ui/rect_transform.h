#pragma once
// RectTransform: a widget's rectangle inside its parent's. Anchors (0..1 of the parent's
// rectangle) give a reference point or region; sizeDelta adds to the anchored region's size;
// the pivot (0..1 of the widget's own rectangle) is what sits at the anchored position. The
// anchored position is the object's Transform local position (x, y), so moving, scaling and
// rotating the Transform (tweens included) moves, scales and rotates the widget about its
// pivot. Units are canvas units (the canvas's reference resolution), y up.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tb {

class Canvas;

class RectTransform final : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100, 100};

  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 p);
  // Fill the parent (anchors 0..1) with the given insets.
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  // Anchor and pivot at the same point of the parent (e.g. {0, 1} for the top-left corner).
  void Anchor(Vector2 anchorAndPivot, Vector2 position, Vector2 size);

  // The rectangle in this widget's own space (the pivot at the origin), from the parent's.
  Rect rect() const;
  Rect RectIn(const Rect& parentRect) const;
  Vector2 size() const { Rect r = rect(); return {r.w, r.h}; }
  // Changes sizeDelta so the size along one axis becomes `size`, whatever the anchors.
  void SetWidth(float width);
  void SetHeight(float height);

  // Own space to the parent's, and to the root canvas's.
  Matrix2D LocalMatrixIn(const Rect& parentRect) const;
  Matrix2D LocalToCanvas() const;
  Vector2 CanvasToLocal(Vector2 canvasPoint) const;
  // A point of own space (the centre by default) in screen pixels, lower-left origin: where
  // a finger would touch this widget (tests, the autopilot).
  Vector2 ScreenPoint(Vector2 localPoint) const;
  Vector2 ScreenCenter() const { return ScreenPoint(rect().Center()); }
  // Moves the widget so its pivot is at a point of the parent's space.
  void SetPivotPositionInParent(Vector2 parentPoint);

  // The root canvas above this widget, or null.
  Canvas* canvas() const;
  // The rectangle of the parent (the canvas's full rectangle at the top).
  Rect ParentRect() const;
};

}  // namespace tb
