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
  Vector2 pressCanvasPosition;  // where this pointer went down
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
  // Mouse wheel over the widget (notches, positive to scroll up).
  virtual void OnScroll(const PointerEventData&, float) {}
  virtual bool wantsScroll() const { return false; }
  // A press that starts on a child of this handler and is dragged past a few pixels is
  // handed over to this handler (a list scrolls instead of its button being pressed).
  virtual bool takesChildDrags() const { return false; }
  // Uses drags itself (sliders, sticks): its presses are never handed over.
  virtual bool wantsDrag() const { return false; }
};

}  // namespace tb
