#pragma once
// FitBesideCentre: keeps a widget on one half of the screen clear of something in the middle
// of the top edge (the match clock). On narrow screens (4:3 windows) it shrinks the widget
// about its pivot so that it ends `gap` short of the middle; it never grows it.

#include <algorithm>

#include "platform/core/component.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace tb {

class FitBesideCentre final : public Component {
 public:
  RectTransform* target = nullptr;
  float width = 0;        // the widget's unscaled width
  float margin = 0;       // between the widget and the screen's edge (not scaled)
  float gap = 0;          // kept free on its side of the middle
  float minScale = 0.4f;  // below this it would be unreadable

  void LateUpdate() override {
    Canvas* canvas = target ? target->canvas() : nullptr;
    if (!canvas || width <= 0) return;
    const float room = canvas->rootRect().w / 2 - gap - margin;
    const float scale = std::clamp(room / width, minScale, 1.0f);
    if (target->transform().localScale().x != scale) target->transform().SetLocalScale({scale, scale, 1});
  }
};

}  // namespace tb
