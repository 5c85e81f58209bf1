/*
 * Turns a pointer's place along the widget into a value, and the value into anchors for the fill
 * and handle. Listeners hear of a change only through SetValue, after the visuals are updated.
 */
#include "platform/ui/slider.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace tb {

float Slider::Clamp(float v) const {
  // Sorted because minValue may be the larger, and std::clamp needs ordered bounds.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clamp(v);
  UpdateVisuals();
}

void Slider::SetValue(float v) {
  float nv = Clamp(v);
  if (nv == value_) return;
  value_ = nv;
  UpdateVisuals();
  onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  // Also holds for a reversed range: 4 between 10 and 0 gives -6 / -10 = 0.6.
  return maxValue == minValue ? 0 : Mathf::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  if (fillRect) {
    fillRect->anchorMin.x = 0;
    fillRect->anchorMax.x = t;
  }
  if (handleRect) handleRect->anchorMin.x = handleRect->anchorMax.x = t;
}

void Slider::LateUpdate() {
  // The limits and rects are public fields that can change without a call, so the visuals are
  // refreshed each frame.
  UpdateVisuals();
  Selectable::LateUpdate();
}

void Slider::FromPointer(const PointerEventData& e) {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  Rect r = rt->rect();
  if (r.w <= 0) return;
  Vector2 local = rt->CanvasToLocal(e.canvasPosition);
  // r.x is the left edge relative to the pivot: with a width of 200 and a centred pivot, local x
  // 50 gives 150 / 200 = 0.75.
  SetNormalizedValue(Mathf::Clamp01((local.x - r.x) / r.w));
}

void Slider::OnPointerDown(const PointerEventData& e) {
  if (!IsInteractable()) return;
  dragging_ = true;
  BeginPress();
  FromPointer(e);
}

void Slider::OnDrag(const PointerEventData& e) {
  if (dragging_ && IsInteractable()) FromPointer(e);
}

void Slider::OnPointerUp(const PointerEventData&) {
  // A press refused in OnPointerDown never called BeginPress, so it must not call EndPress.
  if (!dragging_) return;
  dragging_ = false;
  EndPress();
}

}  // namespace tb
