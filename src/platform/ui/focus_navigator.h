#pragma once
// FocusNavigator: keyboard and gamepad play of a screen's widgets. Tab (Shift+Tab back) and
// the arrows or the d-pad ("UiNext", "UiLeft", "UiRight", "UiUp", "UiDown") move a focus
// ring over the buttons and text fields under the navigator's object; "Submit" (Return, pad
// A) presses the focused one as a finger would (a text field starts editing), "Cancel"
// (Escape, pad B) presses `cancelButton`. An arrow goes to the nearest widget that way;
// Tab goes in hierarchy order.
//
// It stands aside while a text field is being edited (the keys are the field's) and while
// any of `overlays` is shown (a popup over the screen with a navigator of its own). The
// ring is its own graphic, drawn after everything under the navigator's object.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace tb {

class Button;
class GameObject;
class RectTransform;
class Selectable;

class FocusRing final : public Graphic {
 public:
  FocusRing() { raycastTarget = false; }
  Ref<RectTransform> target;
  float width = 6;
  void DrawGraphic(DrawContext& context, const Rect& rect, float alpha) override;
};

class FocusNavigator final : public Component {
 public:
  Button* cancelButton = nullptr;         // Escape / pad B
  Selectable* firstSelected = nullptr;    // focused by the first key press (default: the first widget)
  std::vector<GameObject*> overlays;      // while one is shown, this navigator waits
  Color ringColor = Color::FromRgb(0xFDE047);

  Selectable* focused() const { return focused_.Get(); }
  void Focus(Selectable* widget);
  // Moves the focus as an arrow would (dx, dy of -1, 0 or 1) or to the next widget in order.
  void Move(int dx, int dy);
  void Next(int step);
  void Submit();

  // The interactable buttons and text fields under the navigator's object, in hierarchy order.
  void Candidates(std::vector<Selectable*>& out) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // Someone plays with keys or a pad: a screen that opens puts its focus on firstSelected
  // at once, so one press acts.
  static inline bool keysInUse_ = false;

  bool Waiting() const;
  Ref<Selectable> focused_;
  FocusRing* ring_ = nullptr;
  bool waited_ = false;
  mutable std::vector<Selectable*> scratch_;
};

}  // namespace tb
