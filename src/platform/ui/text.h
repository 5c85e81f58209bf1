#pragma once
// Text: a label in the widget's rectangle — font, size in canvas units, colour (alpha
// included), alignment, optional wrapping, outline and drop shadow for readability.
// Not a pointer target unless raycastTarget is set (labels on top of buttons should not
// swallow their touches).

#include <string>

#include "platform/render/text_style.h"
#include "platform/ui/graphic.h"

namespace tb {

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  std::string font{Fonts::kBold};
  float fontSize = 32;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = false;
  float outlineWidth = 0;
  Color outlineColor = Color::Black();
  Vector2 shadowOffset{0, 0};
  Color shadowColor{0, 0, 0, 0.5f};
  bool changing = false;  // a clock or a counter: drawn from glyphs made once (TextStyle)

  void SetText(std::string_view value) { text.assign(value.data(), value.size()); }
  TextStyle Style(float alpha = 1) const;
  void DrawGraphic(DrawContext& context, const Rect& rect, float alpha) override;
  void PrepareGraphic(DrawContext& context, const Rect& rect) override;
};

}  // namespace tb
