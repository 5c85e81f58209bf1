#pragma once
// Input: what the game reads — named axes and buttons, keys, pointers (mouse and touches)
// and the text typed this frame — for the current engine's InputSystem (all zero/false
// without one). Screen positions are output pixels from the lower-left corner.
//
// Axes: "Horizontal" (A/D, Left/Right arrows, left stick x, d-pad), "Vertical" (W/S,
// Up/Down, left stick y, d-pad). GetAxisRaw gives -1, 0 or 1.
// Buttons: "Jump" (Space, W, Up, gamepad South), "Attack" (J, West), "Throw" (K, North),
// "Skill1" (1, left shoulder), "Skill2" (2, right shoulder), "Submit" (Return, South),
// "Cancel" (Escape, East), and for moving over a screen's widgets "UiNext" (Tab), "UiLeft",
// "UiRight", "UiUp", "UiDown" (the arrows, WASD, the d-pad). InputMap changes them.

#include <span>
#include <string_view>

#include "platform/core/math.h"
#include "platform/input/input_event.h"
#include "platform/input/key_code.h"

namespace tb {

enum class PointerPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Pointer {
  int id = 0;
  Vector2 position;
  Vector2 delta;  // since the last frame
  PointerPhase phase = PointerPhase::Began;
};

// What the player pressed last: the HUD and the screens show controls and hints for it.
// Pointer covers the mouse and touches; only presses (and a stick pushed past half) count.
enum class InputDevice : uint8_t { Pointer, Keyboard, Gamepad };

struct KeyEvent {
  KeyCode key;
  bool down;
  bool repeat;
};

class Input {
 public:
  static float GetAxisRaw(std::string_view axis);
  // Like GetAxisRaw, but a stick gives its analogue value past its dead zone.
  static float GetAxis(std::string_view axis);
  static bool GetButton(std::string_view button);
  static bool GetButtonDown(std::string_view button);  // pressed this frame
  static bool GetButtonUp(std::string_view button);    // released this frame

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);

  // Pointers pressed now or released this frame (the mouse while its button is down).
  static std::span<const Pointer> pointers();
  static Vector2 mousePosition();
  static bool GetMouseButton();
  // Pointer events of this frame in the order they happened (widgets use these).
  static std::span<const InputEvent> pointerEvents();

  // Text typed this frame (UTF-8) and the key presses, repeats included, for text fields.
  static std::string_view inputString();
  static std::span<const KeyEvent> keyEvents();
  // Text entry (the on-screen keyboard on phones); off unless a text field asks.
  static void StartTextInput();
  static void StopTextInput();
  static bool textInputActive();

  static bool anyGamepad();
  static InputDevice lastDevice();
  // A key or a gamepad button went down this frame ("press any key").
  static bool anyKeyDown();
  // A screen closed on this frame's key press: the screens under it leave the press alone.
  static void ClaimUiPress();
  static bool uiPressClaimed();

  // A popup that steers by keys (arrows, Return, Escape) holds them while it is up; the
  // game's own controls leave the keys alone while any popup does. Counted, so popups nest.
  static void HoldKeysForUi(bool hold);
  static bool keysHeldByUi();
};

}  // namespace tb
