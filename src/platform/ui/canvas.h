#pragma once
// Canvas: the root of a widget tree. In screen space (the default) it covers the screen:
// its size in canvas units follows the reference resolution (1280x720), scaled so that the
// height (matchWidthOrHeight 1) or the width (0) or a blend matches, so wider phones get a
// wider canvas and anchored widgets stay at their edges. It draws after the world, on the
// "UI" layer, in sortingOrder. In world space it is a rectangle (its RectTransform's size)
// placed by its Transform among the world drawables.
//
// Each frame the canvas lays out its tree (layout groups first), draws it, and remembers the
// hit targets in draw order for the widget system's top-down hit testing.

#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/drawable.h"

namespace tb {

class Graphic;
class Transform;

enum class CanvasRenderMode { ScreenSpace, WorldSpace };

class Canvas final : public Drawable {
 public:
  Canvas();

  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
  Vector2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 1;

  // Canvas units to screen pixels.
  float scaleFactor() const;
  // The canvas's own rectangle, lower-left at (0, 0), in canvas units.
  Rect rootRect() const;
  Vector2 ScreenToCanvas(Vector2 screen) const { return screen / scaleFactor(); }
  Vector2 CanvasToScreen(Vector2 canvas) const { return canvas * scaleFactor(); }
  // A canvas above this one in the hierarchy (this one then draws as part of it).
  Canvas* parentCanvas() const;

  DrawSpace drawSpace() const override;
  void Draw(DrawContext& context) override;

  struct HitTarget {
    Ref<Graphic> graphic;
    Matrix2D canvasToLocal;
    Rect rect;
    Rect clip;  // canvas space; hits outside a mask above the graphic miss
    bool clipped = false;
  };
  // Lays the tree out and collects its hit targets in draw order (no drawing).
  void UpdateLayout();
  const std::vector<HitTarget>& hitTargets() const { return hits_; }
  // The topmost hit graphic at a canvas point, or null.
  Graphic* Raycast(Vector2 canvasPoint) const;

 private:
  struct WalkState {
    float alpha;
    bool raycasts;
    bool clipped;
    Rect clip;
  };
  void Walk(Transform& node, const Rect& parentRect, const Matrix2D& parentToCanvas, WalkState state,
            DrawContext* dc, const Matrix2D& canvasToPixels);
  std::vector<HitTarget> hits_;
};

}  // namespace tb
