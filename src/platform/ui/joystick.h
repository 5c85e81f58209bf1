#pragma once
// Joystick: a floating on-screen stick. Its own rectangle is the touch area; a press there
// shows the background under the finger and the handle follows the drag, up to the
// background's radius. Horizontal() and Vertical() give -1..1 (y up); inside the dead zone
// (a fraction of the radius) both read 0; snapping turns an axis into -1, 0 or 1, with 0
// when the stick points within 22.5 degrees of the other axis.

#include "platform/ui/graphic.h"
#include "platform/ui/pointer_handler.h"

namespace tb {

class RectTransform;

class Joystick final : public Graphic, public PointerHandler {
 public:
  Joystick() { color = Color::Clear(); }

  RectTransform* background = nullptr;
  RectTransform* handle = nullptr;
  float handleRange = 1;
  float deadZone = 0.1f;
  bool snapX = false;
  bool snapY = false;
  bool floating = true;  // background appears where the touch begins

  float Horizontal() const;
  float Vertical() const;
  Vector2 Direction() const { return {Horizontal(), Vertical()}; }
  bool held() const { return pointer_ != kNone; }

  void Start() override;
  void OnDisable() override;
  void DrawGraphic(DrawContext&, const Rect&, float) override {}
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  bool wantsDrag() const override { return true; }

 private:
  static constexpr int kNone = -100000;
  void Release();
  float Snap(float value, bool horizontal) const;
  Vector2 input_{};
  int pointer_ = kNone;
};

}  // namespace tb
