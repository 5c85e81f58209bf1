#pragma once
// Button: calls onClick when a press is released over it, onDown when it is pressed and
// onUp when that press ends (wherever the pointer is by then) — the on-screen controls bind
// press and release. Presses on a button that is not interactable do nothing (and a press
// that began while it was interactable still gets its onUp).

#include <vector>

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace tb {

class Button final : public Selectable {
 public:
  UiEvent<> onClick;
  UiEvent<> onDown;
  UiEvent<> onUp;

  // Room for a few fingers at once, so a press in the middle of a match allocates nothing.
  Button() { accepted_.reserve(4); }

  // As a person would: press then release over the button.
  void Press();

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;
  void OnDisable() override;

 private:
  std::vector<int> accepted_;  // pointers whose press was taken
  bool clickArmed_ = false;    // the release just seen ended a taken press
};

}  // namespace tb
