#pragma once
// InputButtonBinding: lets a named input button (keyboard or gamepad: "Attack", "Jump")
// press an on-screen button exactly as a finger would — its pressed look, onDown, and on
// release onUp and onClick — so desktop and controller play go through the same handlers.

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace tb {

class Button;
class GameObject;

class InputButtonBinding final : public Component {
 public:
  Button* button = nullptr;  // default: the button on the same object
  std::string inputButton;
  // While one of these is shown (a screen over the button's), the key is not the button's;
  // one that comes up while the key is down lets the button go without a click.
  std::vector<GameObject*> overlays;

  void Update() override;
  void OnDisable() override;

 private:
  bool held_ = false;
};

}  // namespace tb
