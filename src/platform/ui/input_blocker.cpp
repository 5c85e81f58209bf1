/*
 * Stretches itself over its parent on Awake, and skips drawing while its effective colour is fully
 * transparent.
 */
#include "platform/ui/input_blocker.h"

#include "platform/render/draw_context.h"
#include "platform/ui/rect_transform.h"

namespace tb {

void InputBlocker::Awake() { rectTransform().Stretch(); }

void InputBlocker::DrawGraphic(DrawContext& dc, const Rect& rect, float alpha) {
  Color c = Effective(alpha);
  if (c.a > 0) dc.DrawRect(rect, c);
}

}  // namespace tb
