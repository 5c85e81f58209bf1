#pragma once
// FocusNavigator: keyboard and gamepad play of a screen's or a popup's widgets. Tab (Shift+Tab
// back) and the arrows, WASD, the d-pad or the stick ("UiNext", "UiLeft", "UiRight", "UiUp",
// "UiDown", the "Horizontal" / "Vertical" axes) move a focus ring over the buttons and text
// fields under the navigator's object; "Submit" (Return, pad A) presses the focused one as a
// finger would (a text field starts editing), "Cancel" (Escape, pad B) presses
// `cancelButton`. An arrow goes to the nearest widget that way; Tab goes in hierarchy order.
// A move is made per push, not per frame held. A focused slider takes left and right as
// steps of its value (one whole number, or a twentieth of its range).
//
// The ring shows once keys are used on this navigator, so a touch player never sees it; a
// focus put by the screen (Focus) is shown by the first arrow, which does not move it yet.
// A focused widget that hides or greys keeps the focus (it may come back, as a spin button
// does after its turn) but cannot be pressed; a move then starts over from the first widget.
//
// It stands aside while a text field is being edited (the keys are the field's), while any of
// `overlays` is shown (a screen over this one with a navigator of its own), and, with
// `onlyOnTop`, while anything not under its object lies over its middle (a reward popup, an
// advertisement), and while a `modal` navigator (an advertisement over everything) is up.
// The key that opened a screen is the opener's: a navigator enabled within a frame leaves that
// frame's keys alone. The ring is its own graphic, drawn after everything under the
// navigator's object.

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace tb {

class Button;
class GameObject;
class RectTransform;
class ScrollRect;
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
  std::vector<ScrollRect*> scrollLists;   // a widget in one of them is scrolled into view when keys focus it
  bool onlyOnTop = false;                 // waits while something else covers the middle of its object
  bool holdKeys = false;                  // holds the game's keys while enabled (a popup over a match)
  bool modal = false;                     // while enabled, every other navigator waits
  // How far to the side an arrow still looks, per unit ahead (infinity: anywhere ahead).
  float sideReach = 2;
  Color ringColor = Color::FromRgb(0xFDE047);
  UiEvent<> onMove;                       // keys moved the focus (a screen clicks)

  Selectable* focused() const { return focused_.Get(); }
  // Puts the focus on `widget`; the ring shows it once keys are in use here.
  void Focus(Selectable* widget);
  // A widget just came up (a button that appears after a delay): it takes the focus unless
  // the focus already is on one that can be pressed, shown at once when keys or a pad play.
  // The screen's `main` button takes it from another too, unless the player has moved it.
  void Offer(Selectable* widget, bool main = false);
  // Moves the focus as an arrow would (dx, dy of -1, 0 or 1) or to the next widget in order.
  void Move(int dx, int dy);
  void Next(int step);
  void Submit();

  // The interactable buttons, sliders and text fields under the navigator's object, in hierarchy order.
  void Candidates(std::vector<Selectable*>& out) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // Someone plays with keys or a pad: a screen that opens puts its focus on firstSelected
  // at once, so one press acts.
  static inline bool keysInUse_ = false;
  static inline int modals_ = 0;

  bool Waiting() const;
  bool Covered() const;
  void Step(int step);
  void FocusByKeys(Selectable* widget);
  void Reveal(Selectable& widget);
  void ShowRing();

  Ref<Selectable> focused_;
  FocusRing* ring_ = nullptr;
  bool shown_ = false;  // keys were used here since it was enabled
  bool moved_ = false;  // the player moved the focus since it was enabled
  bool waited_ = false;
  int64_t enabledFrame_ = -1;
  int lastAxisX_ = 0, lastAxisY_ = 0;
  mutable std::vector<Selectable*> scratch_;
};

}  // namespace tb
