/*
 * Finds the widget's RectTransform on first use, adds one if the object has none, and caches the
 * pointer.
 */
#include "platform/ui/graphic.h"

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace tb {

RectTransform& Graphic::rectTransform() {
  if (!rect_) {
    rect_ = GetComponent<RectTransform>();
    if (!rect_) rect_ = &gameObject().AddComponent<RectTransform>();
  }
  return *rect_;
}

}  // namespace tb
