/*
 * Turns SDL's event queue into InputEvents. Poll works out the window's scale, hands waiting
 * number-pad changes to the virtual pad, then drains the queue through Translate, which fills in
 * one event or none. Translate also has side effects: it opens and closes controllers, calls the
 * window callbacks and queues number-pad keys. Those keys come back as controller events after a
 * later Poll applies them. Pad slots, kept in pads_ and padIds_ under the same index, are the
 * gamepad numbers the game sees.
 */
#include "platform/input/sdl_input_source.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace tb {

SdlInputSource::SdlInputSource() {
  // SDL's instance ids start at 0, so a zero-filled table would make an empty slot look like the
  // first controller.
  padIds_.fill(-1);
  started_ = SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0;
  // Touches come as fingers; we do not want SDL's mouse copies of them as well.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // The other direction too: a mouse click must not arrive a second time as a finger.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

SdlInputSource::~SdlInputSource() {
  for (auto* p : pads_)
    if (p) SDL_GameControllerClose(p);
  if (virtualPad_) {
    SDL_JoystickClose(virtualPad_);
    SDL_JoystickDetachVirtual(virtualPadIndex_);
  }
  // Balances the constructor's init, so it runs only if that succeeded, and last, after the
  // devices are closed.
  if (started_) SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

bool SdlInputSource::AttachKeypadGamepad() {
  // Covers two cases: without SDL's subsystems the pad is still null and the answer is false; with
  // a pad already attached it is true and no second one is made.
  if (!started_ || virtualPad_) return virtualPad_ != nullptr;
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  if (index < 0) return false;
  virtualPad_ = SDL_JoystickOpen(index);
  if (!virtualPad_) {
    // Without this a failed open would leave a virtual device attached that nothing here refers
    // to.
    SDL_JoystickDetachVirtual(index);
    return false;
  }
  virtualPadIndex_ = index;
  return true;
}

// A number-pad key is the virtual pad's; true when it was one (it is then no key of ours).
bool SdlInputSource::KeypadToVirtualPad(int scancode, bool down) {
  // With no virtual pad the number pad's keys go on to KeyFromScancode as ordinary keys.
  if (!virtualPad_) return false;
  // Queued: SDL reads the virtual pad once per pump, and a tap's press and release often
  // arrive in the same one.
  auto button = [&](SDL_GameControllerButton b) {
    virtualPending_.push_back({false, static_cast<int>(b), static_cast<int16_t>(down ? 1 : 0)});
    return true;
  };
  // Press and release both write the left stick's x: key 1 queues -32767 when it goes down and 0
  // when it comes up.
  auto stick = [&](Sint16 value) {
    virtualPending_.push_back({true, SDL_CONTROLLER_AXIS_LEFTX, static_cast<int16_t>(down ? value : 0)});
    return true;
  };
  switch (scancode) {
    case SDL_SCANCODE_KP_8: return button(SDL_CONTROLLER_BUTTON_DPAD_UP);
    case SDL_SCANCODE_KP_2: return button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    case SDL_SCANCODE_KP_4: return button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    case SDL_SCANCODE_KP_6: return button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    case SDL_SCANCODE_KP_0: return button(SDL_CONTROLLER_BUTTON_A);
    case SDL_SCANCODE_KP_PERIOD: return button(SDL_CONTROLLER_BUTTON_B);
    case SDL_SCANCODE_KP_5: return button(SDL_CONTROLLER_BUTTON_X);
    case SDL_SCANCODE_KP_PLUS: return button(SDL_CONTROLLER_BUTTON_Y);
    case SDL_SCANCODE_KP_7: return button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    case SDL_SCANCODE_KP_9: return button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    case SDL_SCANCODE_KP_ENTER: return button(SDL_CONTROLLER_BUTTON_START);
    case SDL_SCANCODE_KP_1: return stick(-32767);
    case SDL_SCANCODE_KP_3: return stick(32767);
    default: return false;
  }
}

void SdlInputSource::SetTextInput(bool on) {
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

KeyCode SdlInputSource::KeyFromScancode(int sc) {
  // The three ranges need both enums to run in the same unbroken order: SDL_SCANCODE_D is 3 past
  // A, and so is KeyCode::D.
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sc - SDL_SCANCODE_A));
  // SDL places 0 after 9 while KeyCode has Alpha0 before Alpha1, so 0 is left to the switch.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (sc - SDL_SCANCODE_1));
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sc - SDL_SCANCODE_F1));
  switch (sc) {
    case SDL_SCANCODE_0: return KeyCode::Alpha0;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    // Translate brings number-pad Enter here only while there is no virtual pad; otherwise it is
    // that pad's Start.
    case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
    // AC_BACK is Android's back button, which thus acts as Escape.
    case SDL_SCANCODE_ESCAPE: case SDL_SCANCODE_AC_BACK: return KeyCode::Escape;
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    case SDL_SCANCODE_DELETE: return KeyCode::Delete;
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
    case SDL_SCANCODE_UP: return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
    case SDL_SCANCODE_HOME: return KeyCode::Home;
    case SDL_SCANCODE_END: return KeyCode::End;
    case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
    case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
    // None makes Translate drop the key.
    default: return KeyCode::None;
  }
}

namespace {

// False for buttons without a counterpart in GamepadButton, such as the guide button; out is then
// left alone.
bool PadButton(int b, GamepadButton& out) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: out = GamepadButton::South; return true;
    case SDL_CONTROLLER_BUTTON_B: out = GamepadButton::East; return true;
    case SDL_CONTROLLER_BUTTON_X: out = GamepadButton::West; return true;
    case SDL_CONTROLLER_BUTTON_Y: out = GamepadButton::North; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = GamepadButton::LeftShoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = GamepadButton::RightShoulder; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = GamepadButton::Back; return true;
    case SDL_CONTROLLER_BUTTON_START: out = GamepadButton::Start; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = GamepadButton::DpadUp; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = GamepadButton::DpadDown; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = GamepadButton::DpadLeft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = GamepadButton::DpadRight; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = GamepadButton::LeftStick; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = GamepadButton::RightStick; return true;
    default: return false;
  }
}

// Scales window coordinates to output pixels and flips y, since SDL counts down from the top and
// ours counts up from the bottom. In a 1280x720 window with 2560x1440 output, (320, 180) becomes
// (640, 1080). A window of zero size scales by 1 instead of dividing by zero.
Vector2 FromWindow(float x, float y, const PointerScale& s) {
  float kx = s.windowWidth > 0 ? s.outputWidth / s.windowWidth : 1;
  float ky = s.windowHeight > 0 ? s.outputHeight / s.windowHeight : 1;
  return {x * kx, s.outputHeight - y * ky};
}

}  // namespace

// Finds the slot holding an instance id. Free slots hold -1, so -1 must not be looked up as if it
// were a device.
int SdlInputSource::PadIndex(int instanceId) const {
  for (int i = 0; i < InputSystem::kMaxGamepads; ++i)
    if (padIds_[i] == instanceId) return i;
  return -1;
}

bool SdlInputSource::Translate(const SDL_Event& ev, const PointerScale& scale, InputEvent& out) {
  using T = InputEvent::Type;
  // Poll passes the same InputEvent each time, so fields from the previous event must be cleared.
  out = InputEvent{};
  switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = ev.type == SDL_KEYDOWN;
      const SDL_Scancode sc = ev.key.keysym.scancode;
      const bool alt = (ev.key.keysym.mod & KMOD_ALT) != 0;
      // Only the first press switches; the repeats of a held key would otherwise flip the screen
      // back and forth.
      if (down && !ev.key.repeat && (sc == SDL_SCANCODE_F11 || (alt && sc == SDL_SCANCODE_RETURN))) {
        if (onToggleFullScreen) onToggleFullScreen();
        return false;
      }
      // Drops Return's repeats and its release as well while Alt is still held.
      if (alt && sc == SDL_SCANCODE_RETURN) return false;
      // Swallowed here, the key reaches the game as a pad event instead.
      if (KeypadToVirtualPad(sc, down)) return false;
      out.type = down ? T::KeyDown : T::KeyUp;
      out.key = KeyFromScancode(sc);
      out.repeat = ev.key.repeat != 0;
      return out.key != KeyCode::None;
    }
    case SDL_TEXTINPUT:
      out.type = T::Text;
      // Copies one byte less than the smaller buffer, so the last byte of out.text keeps what the
      // reset above gave it.
      std::memcpy(out.text, ev.text.text, std::min(sizeof(out.text), sizeof(ev.text.text)) - 1);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return false;
      out.type = ev.type == SDL_MOUSEBUTTONDOWN ? T::PointerDown : T::PointerUp;
      out.pointerId = kMousePointerId;
      out.position = FromWindow(float(ev.button.x), float(ev.button.y), scale);
      return true;
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID) return false;
      out.type = T::PointerMove;
      out.pointerId = kMousePointerId;
      out.position = FromWindow(float(ev.motion.x), float(ev.motion.y), scale);
      return true;
    case SDL_MOUSEWHEEL: {
      // Purely horizontal scrolling has y == 0 and gives no event.
      if (ev.wheel.which == SDL_TOUCH_MOUSEID || ev.wheel.y == 0) return false;
      int mx = 0, my = 0;
      // The position is asked for separately and is in window coordinates, so it needs FromWindow
      // like the others.
      SDL_GetMouseState(&mx, &my);
      out.type = T::Wheel;
      out.pointerId = kMousePointerId;
      out.position = FromWindow(float(mx), float(my), scale);
      // A flipped wheel reports the opposite sign: y of -1 becomes 1.
      out.value = float(ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      out.type = ev.type == SDL_FINGERDOWN ? T::PointerDown : ev.type == SDL_FINGERUP ? T::PointerUp : T::PointerMove;
      // SDL's finger id has 64 bits; keeping the low 31 makes it fit an int and stay non-negative.
      out.pointerId = static_cast<int>(ev.tfinger.fingerId & 0x7fffffff);
      // Finger positions are fractions of the window, so they scale straight to the output: (0.25,
      // 0.25) at 1280x720 gives (320, 540).
      out.position = {ev.tfinger.x * scale.outputWidth, (1 - ev.tfinger.y) * scale.outputHeight};
      return true;
    case SDL_CONTROLLERDEVICEADDED: {
      for (int i = 0; i < InputSystem::kMaxGamepads; ++i) {
        if (pads_[i]) continue;
        // In this event which is a device index, good for opening; the removal, button and axis
        // events carry the instance id, hence the id stored next.
        pads_[i] = SDL_GameControllerOpen(ev.cdevice.which);
        if (pads_[i]) padIds_[i] = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads_[i]));
        // One try per device, in the first free slot. If opening fails the slot stays free, and
        // with all slots taken the controller is ignored.
        break;
      }
      return false;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      int i = PadIndex(ev.cdevice.which);
      if (i < 0) return false;
      if (pads_[i]) SDL_GameControllerClose(pads_[i]);
      pads_[i] = nullptr;
      // Frees the slot for the next controller; the event still carries its number.
      padIds_[i] = -1;
      out.type = T::GamepadRemoved;
      out.gamepad = i;
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      int i = PadIndex(ev.cbutton.which);
      if (i < 0 || !PadButton(ev.cbutton.button, out.button)) return false;
      out.type = ev.type == SDL_CONTROLLERBUTTONDOWN ? T::GamepadButtonDown : T::GamepadButtonUp;
      out.gamepad = i;
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      int i = PadIndex(ev.caxis.which);
      if (i < 0) return false;
      // SDL's range is -32768 to 32767, so full left comes out just below -1 and is clamped.
      // Triggers start at 0 and give 0..1.
      float v = std::clamp(ev.caxis.value / 32767.0f, -1.0f, 1.0f);
      switch (ev.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: out.axis = GamepadAxis::LeftX; break;
        case SDL_CONTROLLER_AXIS_LEFTY: out.axis = GamepadAxis::LeftY, v = -v; break;  // ours is y up
        case SDL_CONTROLLER_AXIS_RIGHTX: out.axis = GamepadAxis::RightX; break;
        case SDL_CONTROLLER_AXIS_RIGHTY: out.axis = GamepadAxis::RightY, v = -v; break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out.axis = GamepadAxis::LeftTrigger; break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out.axis = GamepadAxis::RightTrigger; break;
        default: return false;
      }
      out.type = T::GamepadAxisMove;
      out.gamepad = i;
      out.value = v;
      return true;
    }
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        out.type = T::FocusLost;
        return true;
      }
      // On the desktop, minimizing and restoring stand for the pause and resume that mobile
      // systems report through the SDL_APP events below.
      if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED || ev.window.event == SDL_WINDOWEVENT_RESTORED) {
        out.type = ev.window.event == SDL_WINDOWEVENT_MINIMIZED ? T::AppPaused : T::AppResumed;
        return true;
      }
      return false;
    case SDL_APP_WILLENTERBACKGROUND:
      out.type = T::AppPaused;
      return true;
    case SDL_APP_DIDENTERFOREGROUND:
      out.type = T::AppResumed;
      return true;
    case SDL_QUIT:
      if (onQuit) onQuit();
      return false;
    default:
      return false;
  }
}

void SdlInputSource::Poll(std::vector<InputEvent>& out) {
  PointerScale scale;
  // Without a window or a focused one, PointerScale's defaults apply, which scale by 1.
  if (SDL_Window* w = window ? window : SDL_GetKeyboardFocus()) {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    if (SDL_Renderer* r = SDL_GetRenderer(w))
      SDL_GetRendererOutputSize(r, &ow, &oh);
    else
      ow = ww, oh = wh;
    scale = {float(ww), float(wh), float(ow), float(oh)};
  }
  // The virtual pad's changes, one per button or axis a pump, so every tap is seen.
  if (virtualPad_ && !virtualPending_.empty()) {
    std::vector<VirtualChange> later;
    std::vector<std::pair<bool, int>> touched;
    // Takes the first change for each button or axis and puts off the rest in order. A quick tap
    // of 0 queues A down and A up: this Poll presses A, the next releases it.
    for (const VirtualChange& c : virtualPending_) {
      // The axis flag is part of the key because button and axis numbers overlap.
      const std::pair<bool, int> what{c.axis, c.index};
      if (std::find(touched.begin(), touched.end(), what) != touched.end()) {
        later.push_back(c);
        continue;
      }
      touched.push_back(what);
      if (c.axis)
        SDL_JoystickSetVirtualAxis(virtualPad_, c.index, c.value);
      else
        SDL_JoystickSetVirtualButton(virtualPad_, c.index, c.value ? SDL_PRESSED : SDL_RELEASED);
    }
    virtualPending_.swap(later);
  }
  SDL_Event ev;
  InputEvent e;
  // SDL_PollEvent also pumps, which is when the changes set above become controller events.
  // Number-pad keys read in this loop are queued for the next Poll.
  while (SDL_PollEvent(&ev))
    if (Translate(ev, scale, e)) out.push_back(e);
}

}  // namespace tb
