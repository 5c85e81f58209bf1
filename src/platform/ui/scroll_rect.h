#pragma once
// ScrollRect: a list that scrolls. Its own rectangle is the viewport (give the object a
// RectMask to clip the list to it); `content` is a child that moves inside it, kept so that
// no gap shows at either end. Dragging moves the content — also when the drag starts on a
// button in the list, which then lets go without a click — and a flick keeps it going for a
// moment; the mouse wheel scrolls too.

#include "platform/ui/graphic.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/ui_event.h"

namespace tb {

class RectTransform;

class ScrollRect final : public Graphic, public PointerHandler {
 public:
  ScrollRect() { color = Color::Clear(); }

  RectTransform* content = nullptr;
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity left after one second
  float scrollSensitivity = 60;     // canvas units per wheel notch
  UiEvent<Vector2> onValueChanged;  // the normalised position

  // 0..1 along each axis: x 0 shows the left end, y 1 shows the top.
  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 position);
  Vector2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }

  void LateUpdate() override;
  void DrawGraphic(DrawContext&, const Rect&, float) override {}
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnScroll(const PointerEventData& e, float notches) override;
  bool wantsScroll() const override { return true; }
  bool takesChildDrags() const override { return true; }
  bool wantsDrag() const override { return true; }

 private:
  // Moves the content by a delta (canvas units of this widget's space) and keeps it in
  // bounds; returns the part of the move that was kept.
  Vector2 MoveContent(Vector2 delta);
  // How far the content is out of bounds (what would bring it back).
  Vector2 Overshoot() const;
  Vector2 dragStart_{}, contentStart_{}, lastPointer_{};
  Vector2 velocity_{};
  int pointer_ = -100000;
  double lastDragTime_ = 0;
};

}  // namespace tb
