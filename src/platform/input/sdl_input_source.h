#pragma once
// Input from SDL: keyboard (by physical key position, so WASD works on any layout), mouse,
// touch fingers (several at once), game controllers (opened as they are plugged in) and
// typed text. Window-level requests go to the callbacks: closing the window, and the full
// screen switch on F11 and Alt+Enter (which the game does not also see as key presses).

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/input/input_system.h"

union SDL_Event;
struct SDL_Window;
struct _SDL_GameController;
typedef struct _SDL_GameController SDL_GameController;

struct _SDL_Joystick;
typedef struct _SDL_Joystick SDL_Joystick;

namespace tb {

// How window coordinates map to output pixels (high-DPI windows have more pixels).
struct PointerScale {
  float windowWidth = 1280, windowHeight = 720;
  float outputWidth = 1280, outputHeight = 720;
};

class SdlInputSource final : public InputSource {
 public:
  SdlInputSource();
  ~SdlInputSource() override;

  void Poll(std::vector<InputEvent>& out) override;
  void SetTextInput(bool on) override;

  // The game window, whose size converts mouse and finger positions to output pixels.
  SDL_Window* window = nullptr;
  std::function<void()> onQuit;
  std::function<void()> onToggleFullScreen;

  // A gamepad for trying the pad's controls without one: SDL's virtual controller, played
  // from the number pad (8 4 2 6 the d-pad, 1 and 3 the stick left and right, 0 A, . B,
  // 5 X, + Y, 7 and 9 the shoulders, Enter Start). Its presses go through SDL's controller
  // layer like a real pad's, so the game sees a pad. False when SDL cannot make one.
  bool AttachKeypadGamepad();
  bool keypadGamepad() const { return virtualPad_ != nullptr; }

  // One SDL event to ours (none, or one); public so the mapping can be tested.
  bool Translate(const SDL_Event& event, const PointerScale& scale, InputEvent& out);
  static KeyCode KeyFromScancode(int scancode);

 private:
  int PadIndex(int instanceId) const;
  std::array<SDL_GameController*, InputSystem::kMaxGamepads> pads_{};
  std::array<int, InputSystem::kMaxGamepads> padIds_{};
  bool started_ = false;
  SDL_Joystick* virtualPad_ = nullptr;
  int virtualPadIndex_ = -1;
  struct VirtualChange {
    bool axis;
    int index;
    int16_t value;
  };
  std::vector<VirtualChange> virtualPending_;
  bool KeypadToVirtualPad(int scancode, bool down);
};

}  // namespace tb
