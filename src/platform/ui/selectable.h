#pragma once
// Selectable: the common part of buttons, sliders and text fields — the interactable flag
// and the colour tint of a target graphic for the normal, hovered, pressed and disabled
// looks. A widget that is not interactable (or sits in a canvas group that is not) still
// takes the pointers that hit it, but does nothing with them.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/pointer_handler.h"

namespace tb {

class Graphic;

class Selectable : public Component, public PointerHandler {
 public:
  Graphic* targetGraphic = nullptr;  // default: the graphic on the same object
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};

  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  // Interactable, and every canvas group above allows it.
  bool IsInteractable() const;
  bool pressed() const { return pressCount_ > 0; }

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override { UpdateLook(); }
  void OnPointerEnter() override;
  void OnPointerExit() override;

 protected:
  void BeginPress() { ++pressCount_; UpdateLook(); }
  void EndPress() { if (pressCount_ > 0) --pressCount_; UpdateLook(); }
  void UpdateLook();

 private:
  bool interactable_ = true;
  bool hovered_ = false;
  int pressCount_ = 0;
};

}  // namespace tb
