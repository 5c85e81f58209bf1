#pragma once
// PointerHandler: what a widget implements to receive pointers. The widget system sends a
// press to the nearest handler above the topmost graphic hit; the release (and the drags in
// between) go to that same handler wherever the pointer is by then; a click follows a
// release over the handler that took the press. Several pointers work at once, each on its
// own widget.

#include "platform/core/math.h"

namespace tb {

class Canvas;

struct PointerEventData {
  int pointerId = 0;
  Vector2 screenPosition;
  Vector2 canvasPosition;
  Canvas* canvas = nullptr;
  bool over = false;  // on release: still over the widget that took the press
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnPointerEnter() {}
  virtual void OnPointerExit() {}
};

}  // namespace tb
