/*
 * Turns one pointer's drag into a stick direction. OnPointerDown claims the pointer in pointer_,
 * OnDrag updates input_ and the handle for that pointer alone, and Release resets both on pointer
 * up or disable.
 */
#include "platform/ui/joystick.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace tb {

void Joystick::Start() {
  // A press that came before Start keeps its background visible.
  if (floating && background && pointer_ == kNone) background->gameObject().SetActive(false);
}

void Joystick::OnDisable() { Release(); }

float Joystick::Snap(float value, bool horizontal) const {
  if (value == 0) return 0;
  // The angle comes from both axes, whichever one is being snapped. Input (0.9, 0.3) lies about 18
  // degrees from x, so horizontal snaps to 1 and vertical to 0.
  float angle = std::atan2(std::fabs(input_.y), std::fabs(input_.x)) * Mathf::kRad2Deg;  // 0 along x, 90 along y
  if (horizontal) return angle > 67.5f ? 0.0f : (value > 0 ? 1.0f : -1.0f);
  return angle < 22.5f ? 0.0f : (value > 0 ? 1.0f : -1.0f);
}

float Joystick::Horizontal() const { return snapX ? Snap(input_.x, true) : input_.x; }
float Joystick::Vertical() const { return snapY ? Snap(input_.y, false) : input_.y; }

void Joystick::OnPointerDown(const PointerEventData& e) {
  if (pointer_ != kNone) return;  // one finger steers
  pointer_ = e.pointerId;
  if (background) {
    if (floating) {
      if (auto* parent = background->transform().parent())
        if (auto* prt = parent->gameObject().GetComponent<RectTransform>())
          background->SetPivotPositionInParent(prt->CanvasToLocal(e.canvasPosition));
      background->gameObject().SetActive(true);
    }
  }
  // The press counts as a first drag, so touching a fixed stick off centre steers at once.
  OnDrag(e);
}

void Joystick::OnDrag(const PointerEventData& e) {
  if (e.pointerId != pointer_ || !background) return;
  Rect br = background->rect();
  float radius = std::min(br.w, br.h) * 0.5f;
  if (radius <= 0) return;
  Vector2 local = background->CanvasToLocal(e.canvasPosition);
  Vector2 centre = br.Center();
  Vector2 v = (local - centre) / radius;
  float m = v.Magnitude();
  // Beyond the radius only the direction counts; the length is held at 1.
  if (m > 1) v = v / m, m = 1;
  input_ = m < deadZone ? Vector2{} : v;
  // Uses v rather than input_, so the handle still follows the finger inside the dead zone.
  if (handle) handle->SetAnchoredPosition(v * radius * handleRange);
}

void Joystick::OnPointerUp(const PointerEventData& e) {
  if (e.pointerId == pointer_) Release();
}

void Joystick::Release() {
  pointer_ = kNone;
  input_ = {};
  if (handle) handle->SetAnchoredPosition({0, 0});
  if (floating && background && background->gameObject().activeSelf()) background->gameObject().SetActive(false);
}

}  // namespace tb
