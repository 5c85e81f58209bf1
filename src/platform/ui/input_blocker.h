#pragma once
// InputBlocker: fills its whole parent and takes every pointer that reaches it, so nothing
// under it can be touched (popups' backdrops, "wait" curtains). Draws its colour, which is
// clear unless set (a dimmed backdrop).

#include "platform/ui/graphic.h"

namespace tb {

class InputBlocker final : public Graphic {
 public:
  InputBlocker() { color = Color::Clear(); }
  void Awake() override;
  void DrawGraphic(DrawContext& context, const Rect& rect, float alpha) override;
};

}  // namespace tb
