/*
 * Turns KeyCode and GamepadButton values into fixed text, with one name for a key and two for a
 * button. The functions share no state: each uses the enum value as the index into its own
 * constexpr table.
 */
#include "platform/input/key_code.h"

#include <array>

namespace tb {

std::string_view KeyName(KeyCode key) {
  // The names must stay in the enum's order, as the value is the index: Space is 37, so names[37]
  // is "Space".
  static constexpr std::array<std::string_view, static_cast<size_t>(KeyCode::Count)> names{
      "None", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
      "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Space", "Return", "Escape",
      "Backspace", "Delete", "Tab", "Left", "Right", "Up", "Down", "Home", "End", "LeftShift", "RightShift",
      "LeftControl", "RightControl", "LeftAlt", "RightAlt", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9",
      "F10", "F11", "F12"};
  size_t i = static_cast<size_t>(key);
  // KeyCode::Count and larger values fall outside the table and give "?".
  return i < names.size() ? names[i] : "?";
}

std::string_view GamepadButtonName(GamepadButton button) {
  static constexpr std::array<std::string_view, static_cast<size_t>(GamepadButton::Count)> names{
      "South", "East", "West", "North", "LeftShoulder", "RightShoulder", "Back", "Start",
      "DpadUp", "DpadDown", "DpadLeft", "DpadRight", "LeftStick", "RightStick"};
  size_t i = static_cast<size_t>(button);
  return i < names.size() ? names[i] : "?";
}

std::string_view GamepadButtonLabel(GamepadButton button) {
  static constexpr std::array<std::string_view, static_cast<size_t>(GamepadButton::Count)> labels{
      "A", "B", "X", "Y", "LB", "RB", "Back", "Start", "D-pad up", "D-pad down", "D-pad left", "D-pad right",
      "L stick", "R stick"};
  size_t i = static_cast<size_t>(button);
  // On screen an unknown button shows as "-", not "?".
  return i < labels.size() ? labels[i] : "-";
}

}  // namespace tb
