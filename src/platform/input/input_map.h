#pragma once
// InputMap: the named axes and buttons and what feeds them.

#include <string>
#include <string_view>
#include <vector>

#include "platform/input/key_code.h"

namespace tb {

struct AxisBinding {
  std::string name;
  std::vector<KeyCode> negative, positive;
  GamepadAxis stick = GamepadAxis::LeftX;
  GamepadButton dpadNegative = GamepadButton::DpadLeft, dpadPositive = GamepadButton::DpadRight;
  float deadZone = 0.3f;  // stick deflection below this reads 0
};

struct ButtonBinding {
  std::string name;
  std::vector<KeyCode> keys;
  std::vector<GamepadButton> gamepadButtons;
};

struct InputMap {
  std::vector<AxisBinding> axes;
  std::vector<ButtonBinding> buttons;

  static InputMap Default();
  int FindAxis(std::string_view name) const;
  int FindButton(std::string_view name) const;
};

}  // namespace tb
