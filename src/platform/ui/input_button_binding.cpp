#include "platform/ui/input_button_binding.h"

#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"

namespace tb {
namespace {
// Not a finger or the mouse: the binding's own pointer.
constexpr int kBindingPointer = -2000;
}  // namespace

void InputButtonBinding::Update() {
  if (!button) button = GetComponent<Button>();
  if (!button || inputButton.empty()) return;
  PointerEventData e;
  e.pointerId = kBindingPointer;
  for (GameObject* o : overlays) {
    if (!o || !o->activeInHierarchy()) continue;
    // A screen that came up over the button while its key was down takes the press: the
    // button lets go without a click.
    if (held_) {
      held_ = false;
      button->OnPointerUp(e);
    }
    return;
  }
  if (Input::GetButtonDown(inputButton) && !held_) {
    held_ = true;
    button->OnPointerDown(e);
  }
  if (Input::GetButtonUp(inputButton) && held_) {
    held_ = false;
    e.over = true;
    button->OnPointerUp(e);
    button->OnPointerClick(e);
  }
}

void InputButtonBinding::OnDisable() {
  // Ends a press still in progress when the binding is disabled, with a pointer up but no click.
  if (held_ && button) {
    PointerEventData e;
    e.pointerId = kBindingPointer;
    button->OnPointerUp(e);
  }
  held_ = false;
}

}  // namespace tb
