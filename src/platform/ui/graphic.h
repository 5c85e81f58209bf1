#pragma once
// Graphic: a widget that draws into its rectangle (Image, Text, the skeleton picture of the
// animation runtime). It is drawn by its canvas in hierarchy order — parents before
// children, siblings in order — so the last drawn is on top, and with raycastTarget it is
// what pointers hit there (which then go to the nearest pointer handler above it).

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tb {

class DrawContext;
class RectTransform;

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  // Keeps the colour, sets its alpha.
  void SetAlpha(float alpha) { color.a = alpha; }
  // A multiplier applied on top of `color` (a button's pressed or disabled look).
  Color tint() const { return tint_; }
  void SetTint(Color tint) { tint_ = tint; }

  RectTransform& rectTransform();

  // Draws into `rect` (own space); the context's transform maps own space to pixels.
  // `alpha` is the canvas groups' alpha above this graphic.
  virtual void DrawGraphic(DrawContext& context, const Rect& rect, float alpha) = 0;
  // Makes ready now what drawing will need (its text, its picture), also while hidden, so
  // its first frame on screen costs no more than the next.
  virtual void PrepareGraphic(DrawContext&, const Rect&) {}
  // Whether a point of own space hits this graphic (the whole rectangle by default).
  virtual bool Hit(const Rect& rect, Vector2 localPoint) const { return rect.Contains(localPoint); }

 protected:
  Color Effective(float alpha) const {
    Color c = color * tint_;
    c.a *= alpha;
    return c;
  }

 private:
  Color tint_ = Color::White();
  RectTransform* rect_ = nullptr;
};

}  // namespace tb
