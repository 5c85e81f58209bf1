/*
 * Packs the label's fields into a TextStyle and hands it, with the string and rectangle, to the
 * draw context for preparing or drawing.
 */
#include "platform/ui/text.h"

#include "platform/render/draw_context.h"

namespace tb {

TextStyle Text::Style(float alpha) const {
  TextStyle s;
  s.font = font;
  s.size = fontSize;
  s.color = Effective(alpha);
  s.anchor = alignment;
  s.wrap = wrap;
  s.outlineWidth = outlineWidth;
  s.outlineColor = outlineColor;
  s.shadowOffset = shadowOffset;
  s.shadowColor = shadowColor;
  s.changing = changing;
  return s;
}

// No alpha arrives here, so Style uses its default of 1.
void Text::PrepareGraphic(DrawContext& dc, const Rect& rect) { dc.PrepareText(text, rect, Style()); }

void Text::DrawGraphic(DrawContext& dc, const Rect& rect, float alpha) {
  if (text.empty()) return;
  dc.DrawText(text, rect, Style(alpha));
}

}  // namespace tb
