#pragma once
// Keys, gamepad buttons and axes by our own names, so game code never sees SDL's.

#include <cstdint>
#include <string_view>

namespace tb {

enum class KeyCode : uint8_t {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Backspace, Delete, Tab,
  LeftArrow, RightArrow, UpArrow, DownArrow, Home, End,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

enum class GamepadButton : uint8_t {
  South, East, West, North,  // A, B, X, Y on the usual layout
  LeftShoulder, RightShoulder, Back, Start,
  DpadUp, DpadDown, DpadLeft, DpadRight,
  LeftStick, RightStick,
  Count
};

// Sticks -1..1 (y up), triggers 0..1.
enum class GamepadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

std::string_view KeyName(KeyCode key);
// The button's name in files ("South", "LeftShoulder") and on screen ("A", "LB").
std::string_view GamepadButtonName(GamepadButton button);
std::string_view GamepadButtonLabel(GamepadButton button);

}  // namespace tb
