#pragma once
// InputMap: the named axes and buttons and what feeds them. The game's own actions (moving,
// jumping, attacking, throwing, the two skills) can be bound again while the game runs: up
// to kKeySlots keys and one gamepad button each. A key or button taken from another action
// swaps the two bindings, so no action ever loses its last way in. The screens' keys (the
// arrows, Tab, Return, Escape) stay as they are.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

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

// One action a player may bind again: its id (also its key in the settings file) and its name
// on screen.
struct RemapAction {
  std::string_view id, label;
};

// What a rebinding did: whether anything changed, and the action that gave up the key or
// button (empty when none did) with what it has in exchange (None / Count when nothing).
struct Rebinding {
  bool changed = false;
  std::string_view swappedWith;
  KeyCode gaveKey = KeyCode::None;
  GamepadButton gavePad = GamepadButton::Count;
};

struct InputMap {
  static constexpr int kKeySlots = 3;

  std::vector<AxisBinding> axes;
  std::vector<ButtonBinding> buttons;

  static InputMap Default();
  int FindAxis(std::string_view name) const;
  int FindButton(std::string_view name) const;

  // Move left, Move right, Jump, Attack, Throw, Skill 1, Skill 2, in the order screens list them.
  static std::span<const RemapAction> RemappableActions();
  // Keys a player cannot bind to an action: Escape backs out of every screen and pauses,
  // F11 switches full screen; the pad's Start pauses.
  static bool Reserved(KeyCode key);
  static bool Reserved(GamepadButton button);

  // The keys of an action (empty for an unknown one) and its gamepad button (Count: none).
  std::vector<KeyCode> KeysOf(std::string_view action) const;
  GamepadButton PadOf(std::string_view action) const;
  // Puts `key` in the action's slot (0 .. kKeySlots-1; past its last key adds one). The
  // action that held it gets the key the slot had, or loses it when the slot was empty.
  // KeyCode::None clears the slot, unless it holds the action's last key. Reserved keys and
  // unknown actions change nothing.
  Rebinding BindKey(std::string_view action, int slot, KeyCode key);
  // The action's gamepad button; the action that held it gets this one's old button.
  Rebinding BindPad(std::string_view action, GamepadButton button);
  // Every remappable action back to its default binding.
  void ResetActions();

  // The remappable actions that differ from the defaults, as the settings file keeps them:
  // {"Attack": {"keys": ["L"], "pad": "West"}}.
  nlohmann::json ActionsJson() const;
  // The defaults, then what `doc` changes: unknown actions and key names are skipped, a key
  // or button already taken by an earlier action is left out, and an action that lists no
  // usable key keeps its default keys where they are free. Bindings that would leave an
  // action without any key give way to the defaults, with one error line.
  void ApplyActionsJson(const nlohmann::json& doc);

 private:
  std::vector<KeyCode>* KeyList(std::string_view action);
  void SetPad(std::string_view action, GamepadButton button);
};

}  // namespace tb
