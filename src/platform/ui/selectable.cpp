/*
 * Chooses the tint of the target graphic from the interactable flag, the canvas groups above,
 * presses and hovering. Changes made here show at once; the header's LateUpdate repeats the choice
 * each frame, which picks up changes in the groups.
 */
#include "platform/ui/selectable.h"

#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

namespace tb {

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  UpdateLook();
}

void Selectable::SetInteractable(bool interactable) {
  interactable_ = interactable;
  UpdateLook();
}

bool Selectable::IsInteractable() const { return interactable_ && GroupsAllowInteraction(*this); }

void Selectable::OnDisable() {
  // An EndPress that comes after this finds zero and leaves it there.
  pressCount_ = 0;
  hovered_ = false;
  UpdateLook();
}

void Selectable::OnPointerEnter() {
  hovered_ = true;
  UpdateLook();
}

void Selectable::OnPointerExit() {
  hovered_ = false;
  UpdateLook();
}

void Selectable::UpdateLook() {
  if (!targetGraphic) return;
  // Disabled wins over pressed, and pressed over hovered.
  Color c = !IsInteractable() ? disabledColor
            : pressCount_ > 0 ? pressedColor
            : hovered_        ? highlightedColor
                              : normalColor;
  targetGraphic->SetTint(c);
}

}  // namespace tb
