#pragma once
// InputEvent: one thing that happened to a key, pointer, gamepad or the text being typed.
// The SDL poller and the synthetic injection of tests and the autopilot both produce these;
// the input system applies them in order at the start of a frame.

#include <cstdint>

#include "platform/core/math.h"
#include "platform/input/key_code.h"

namespace tb {

// The mouse is pointer -1; touches use their finger ids.
inline constexpr int kMousePointerId = -1;

struct InputEvent {
  enum class Type : uint8_t {
    KeyDown, KeyUp, Text,
    PointerDown, PointerMove, PointerUp, PointerCancel,
    Wheel,  // value: notches, positive away from the user (scroll up)
    GamepadButtonDown, GamepadButtonUp, GamepadAxisMove, GamepadRemoved,
    FocusLost,  // the window lost the keyboard: everything held is released
    AppPaused, AppResumed,  // minimised or sent to the background, and back: the engine's application pause
  };
  Type type = Type::KeyDown;
  KeyCode key = KeyCode::None;
  bool repeat = false;
  int pointerId = 0;
  Vector2 position;  // screen pixels, lower-left origin
  int gamepad = 0;
  GamepadButton button = GamepadButton::South;
  GamepadAxis axis = GamepadAxis::LeftX;
  float value = 0;
  char text[32] = {};  // UTF-8, null-terminated
};

}  // namespace tb
