#include "platform/ui/button.h"

#include <algorithm>

#include "platform/core/object.h"

namespace tb {

void Button::Press() {
  PointerEventData e;
  e.pointerId = -1000;
  e.over = true;
  OnPointerDown(e);
  OnPointerUp(e);
  OnPointerClick(e);
}

void Button::OnPointerDown(const PointerEventData& e) {
  if (!IsInteractable()) return;
  accepted_.push_back(e.pointerId);
  BeginPress();
  onDown.Invoke();
}

void Button::OnPointerUp(const PointerEventData& e) {
  auto it = std::find(accepted_.begin(), accepted_.end(), e.pointerId);
  clickArmed_ = it != accepted_.end();
  if (!clickArmed_) return;
  accepted_.erase(it);
  EndPress();
  onUp.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
  if (!clickArmed_) return;
  clickArmed_ = false;
  if (IsInteractable() && isActiveAndEnabled()) onClick.Invoke();
}

void Button::OnDisable() {
  // Presses cut short by hiding the button still end, so held controls are let go.
  // Counted and cleared in place: the list keeps its room for the next press.
  const size_t pending = accepted_.size();
  accepted_.clear();
  Selectable::OnDisable();
  for (size_t i = 0; i < pending; ++i) onUp.Invoke();
}

}  // namespace tb
