#pragma once
// Image: a sprite (or a plain colour, with rounded corners if cornerRadius > 0) drawn into
// the widget's rectangle. Sliced images keep their sprite's borders; filled images show
// only a part: a horizontal or vertical stretch from one edge, or a radial sweep (skill
// cool-downs) from an edge of the rectangle around its centre.

#include <vector>

#include "platform/ui/graphic.h"

namespace tb {

class Sprite;

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  const Sprite* sprite = nullptr;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  // 0..1 of the picture shown by a filled image.
  float fillAmount = 1;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right,
  // 2 top, 3 left — where the filled part starts.
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;
  float cornerRadius = 0;

  // Sizes the widget to the sprite's pixels.
  void SetNativeSize();
  void DrawGraphic(DrawContext& context, const Rect& rect, float alpha) override;
  void PrepareGraphic(DrawContext& context, const Rect& rect) override;
  bool Hit(const Rect& rect, Vector2 localPoint) const override;

  // The visible outline of a filled image in own space (empty when nothing shows).
  void FillPolygon(const Rect& rect, std::vector<Vector2>& out) const;

 private:
  Rect DrawRect(const Rect& rect) const;
  std::vector<Vector2> poly_;
};

}  // namespace tb
