#pragma once
// PopupNavigator: keyboard and gamepad control of a popup. Tab (and Shift+Tab) walks the
// popup's buttons in tree order, the arrows and the d-pad move to the nearest button in that
// direction, Return / pad A presses the focused one and Escape / pad B presses `cancel`. A
// gold frame shows the focus; it appears with the first key press, so a touch player never
// sees it. A focused entry inside a scroll list is scrolled into view. Keys go to the
// topmost popup only: while another covers this one (the reward popup, an advertisement),
// this one leaves them alone.
//
// While it is up it holds the keys (Input::HoldKeysForUi), so the fighter behind a popup
// opened in a match does not walk off with the arrows.
//
// The buttons are found each frame under the popup (active and interactable ones with a
// face), so lists that are rebuilt need no bookkeeping.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace tb {

class Button;
class Image;
class RectTransform;
class ScrollRect;

class PopupNavigator final : public Component {
 public:
  // Pressed by Escape / pad B.
  Button* cancel = nullptr;
  // Lists whose entries are scrolled into view when focused.
  std::vector<ScrollRect*> scrollLists;
  // Made by Awake when unset: four thin bars round the focused button.
  RectTransform* frame = nullptr;

  // Puts the focus on `button` (it shows once the player uses keys).
  void Focus(Button* button);
  Button* focused() const { return focused_.Get(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void Collect(std::vector<Button*>& out) const;
  bool Covered() const;
  void Move(int dx, int dy);
  void Step(int by);
  void Reveal(Button& button);
  void PlaceFrame();

  Ref<Button> focused_;
  std::vector<Image*> bars_;
  bool keyboardUsed_ = false;
  int lastAxisX_ = 0, lastAxisY_ = 0;
};

}  // namespace tb
