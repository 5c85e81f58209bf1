#pragma once
// InputSystem: keeps the input state the game reads through Input. At the start of every
// frame (OnFrameBegin, before anything else runs) it clears last frame's presses, takes the
// events of its source (SDL, or none when headless) and the injected ones, and applies
// them in order. Injected events behave exactly like real ones; tests and the headless
// autopilot drive the game through them.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_event.h"
#include "platform/input/input_map.h"

namespace tb {

class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual void Poll(std::vector<InputEvent>& out) = 0;
  virtual void SetTextInput(bool /*on*/) {}
};

class InputSystem final : public EngineSystem {
 public:
  static constexpr int kMaxGamepads = 4;

  explicit InputSystem(std::unique_ptr<InputSource> source = nullptr);
  ~InputSystem() override;

  void OnFrameBegin() override;
  int order() const override { return -200; }

  // Applied at the start of the next frame.
  void Inject(const InputEvent& event);
  void InjectKey(KeyCode key, bool down);
  void InjectText(std::string_view utf8);
  void InjectPointer(InputEvent::Type type, int id, Vector2 position);
  void InjectGamepadButton(int pad, GamepadButton button, bool down);
  void InjectGamepadAxis(int pad, GamepadAxis axis, float value);

  InputMap& map() { return map_; }

  // State (Input reads these).
  float AxisRaw(std::string_view axis) const;
  float Axis(std::string_view axis) const;
  bool Button(std::string_view button) const;
  bool ButtonDown(std::string_view button) const;
  bool ButtonUp(std::string_view button) const;
  bool Key(KeyCode k) const { return held_[Index(k)]; }
  bool KeyDown(KeyCode k) const { return pressed_[Index(k)]; }
  bool KeyUp(KeyCode k) const { return released_[Index(k)]; }
  const std::vector<Pointer>& pointers() const { return pointers_; }
  const std::vector<InputEvent>& pointerEvents() const { return pointerEvents_; }
  Vector2 mousePosition() const { return mouse_; }
  bool mouseDown() const { return mouseDown_; }
  std::string_view text() const { return text_; }
  const std::vector<KeyEvent>& keyEvents() const { return keyEvents_; }
  void SetTextInput(bool on);
  bool textInput() const { return textInput_; }
  bool anyGamepad() const;
  InputDevice lastDevice() const { return lastDevice_; }
  bool anyKeyDown() const;
  void ClaimUiPress() { uiPressClaimed_ = true; }
  bool uiPressClaimed() const { return uiPressClaimed_; }
  bool gamepadButton(int pad, GamepadButton b) const;
  float gamepadAxis(int pad, GamepadAxis a) const;

  static InputSystem* Current();

 private:
  static size_t Index(KeyCode k) { return static_cast<size_t>(k); }
  void Apply(const InputEvent& e);
  void ReleaseEverything();
  float StickValue(const AxisBinding& b, bool raw) const;
  float AxisValue(std::string_view axis, bool raw) const;

  struct Pad {
    bool connected = false;
    std::array<bool, static_cast<size_t>(GamepadButton::Count)> held{}, pressed{}, released{};
    std::array<float, static_cast<size_t>(GamepadAxis::Count)> axes{};
  };

  std::unique_ptr<InputSource> source_;
  InputMap map_;
  InputDevice lastDevice_ = InputDevice::Pointer;
  std::vector<InputEvent> queue_, polled_;
  std::array<bool, static_cast<size_t>(KeyCode::Count)> held_{}, pressed_{}, released_{};
  std::array<Pad, kMaxGamepads> pads_{};
  std::vector<Pointer> pointers_;
  std::vector<InputEvent> pointerEvents_;
  Vector2 mouse_{};
  bool mouseDown_ = false;
  std::string text_;
  std::vector<KeyEvent> keyEvents_;
  bool textInput_ = false;
  bool uiPressClaimed_ = false;  // this frame's
  std::vector<uint8_t> buttonHeld_, buttonDown_, buttonUp_;
};

}  // namespace tb
