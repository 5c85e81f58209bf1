/*
 * Turns key, pointer, gamepad and text events into the state the game reads during a frame.
 * OnFrameBegin drives it: it clears what lasts one frame, applies the polled events and then the
 * injected ones, and finally works out the named buttons from the map. Held keys, pad buttons and
 * stick values carry over between frames, while pressed and released flags, text and event lists
 * start afresh. The Inject methods only queue, so their effect shows at the next OnFrameBegin. The
 * static Input functions at the end forward to the current engine's system.
 */
#include "platform/input/input_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tb {

InputSystem::InputSystem(std::unique_ptr<InputSource> source) : source_(std::move(source)), map_(InputMap::Default()) {
  queue_.reserve(64);
  polled_.reserve(64);
  pointers_.reserve(16);
  pointerEvents_.reserve(32);
  text_.reserve(64);
  keyEvents_.reserve(32);
  // The source may be null; events then come from the Inject methods alone.
  if (source_) source_->SetTextInput(false);
}

InputSystem::~InputSystem() = default;

InputSystem* InputSystem::Current() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->GetSystem<InputSystem>() : nullptr;
}

void InputSystem::Inject(const InputEvent& event) { queue_.push_back(event); }

void InputSystem::InjectKey(KeyCode key, bool down) {
  InputEvent e;
  e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
  e.key = key;
  Inject(e);
}

void InputSystem::InjectText(std::string_view utf8) {
  InputEvent e;
  e.type = InputEvent::Type::Text;
  // The buffer keeps one byte for the terminator, so at most 31 bytes of text fit in an event: a
  // 40-byte string is cut to its first 31.
  size_t n = std::min(utf8.size(), sizeof(e.text) - 1);
  std::memcpy(e.text, utf8.data(), n);
  e.text[n] = 0;
  Inject(e);
}

void InputSystem::InjectPointer(InputEvent::Type type, int id, Vector2 position) {
  InputEvent e;
  e.type = type;
  e.pointerId = id;
  e.position = position;
  Inject(e);
}

void InputSystem::InjectGamepadButton(int pad, GamepadButton button, bool down) {
  InputEvent e;
  e.type = down ? InputEvent::Type::GamepadButtonDown : InputEvent::Type::GamepadButtonUp;
  e.gamepad = pad;
  e.button = button;
  Inject(e);
}

void InputSystem::InjectGamepadAxis(int pad, GamepadAxis axis, float value) {
  InputEvent e;
  e.type = InputEvent::Type::GamepadAxisMove;
  e.gamepad = pad;
  e.axis = axis;
  e.value = value;
  Inject(e);
}

void InputSystem::SetTextInput(bool on) {
  // The source hears only about real changes, so repeated requests from text fields cost nothing.
  if (on == textInput_) return;
  textInput_ = on;
  if (source_) source_->SetTextInput(on);
}

// Lets go of held keys, pad buttons and pointers as if the player had released them, so code
// waiting for a release gets one this frame. Apply uses it when the focus is lost or the app is
// paused, as the real release events may not arrive.
void InputSystem::ReleaseEverything() {
  for (size_t i = 0; i < held_.size(); ++i)
    if (held_[i]) {
      held_[i] = false;
      released_[i] = true;
    }
  for (auto& pad : pads_)
    for (size_t i = 0; i < pad.held.size(); ++i)
      if (pad.held[i]) {
        pad.held[i] = false;
        pad.released[i] = true;
      }
  for (auto& p : pointers_) {
    // A pointer that already ended this frame keeps its phase and gets no second closing event.
    if (p.phase == PointerPhase::Ended || p.phase == PointerPhase::Canceled) continue;
    p.phase = PointerPhase::Canceled;
    InputEvent e;
    e.type = InputEvent::Type::PointerCancel;
    e.pointerId = p.id;
    e.position = p.position;
    // Goes straight into this frame's list, so widgets see the cancel in order with the other
    // pointer events.
    pointerEvents_.push_back(e);
  }
  mouseDown_ = false;
}

void InputSystem::Apply(const InputEvent& e) {
  using T = InputEvent::Type;
  // The result points into pointers_, so it must not be used after a push_back there.
  auto findPointer = [&](int id) -> Pointer* {
    for (auto& p : pointers_)
      if (p.id == id) return &p;
    return nullptr;
  };
  switch (e.type) {
    case T::KeyDown:
      // Key values serve as array indices, so None and out-of-range values stop here.
      if (e.key == KeyCode::None || e.key >= KeyCode::Count) return;
      // Only the change from up to down counts as a press; a repeat of a held key still reaches
      // keyEvents_ but sets no flag.
      if (!held_[Index(e.key)]) pressed_[Index(e.key)] = true;
      if (!e.repeat) lastDevice_ = InputDevice::Keyboard;
      held_[Index(e.key)] = true;
      keyEvents_.push_back({e.key, true, e.repeat});
      break;
    case T::KeyUp:
      if (e.key == KeyCode::None || e.key >= KeyCode::Count) return;
      // A tap that goes down and up between two frames leaves both pressed and released set with
      // held false, so neither edge is lost. A release of a key that is not held, as after a focus
      // loss, sets no flag.
      if (held_[Index(e.key)]) released_[Index(e.key)] = true;
      held_[Index(e.key)] = false;
      keyEvents_.push_back({e.key, false, false});
      break;
    case T::Text:
      text_ += e.text;
      break;
    case T::PointerDown: {
      if (e.pointerId == kMousePointerId) mouseDown_ = true, mouse_ = e.position;
      lastDevice_ = InputDevice::Pointer;
      Pointer* p = findPointer(e.pointerId);
      if (!p) {
        pointers_.push_back({e.pointerId, e.position, {}, PointerPhase::Began});
      } else {
        // The id is still listed if it was released earlier in this same frame; its entry is
        // reused so that an id appears once. pointerEvents_ still holds both the release and the
        // new press.
        p->delta = e.position - p->position;
        p->position = e.position;
        p->phase = PointerPhase::Began;
      }
      pointerEvents_.push_back(e);
      break;
    }
    case T::PointerMove:
      if (e.pointerId == kMousePointerId) mouse_ = e.position;
      // A mouse moving with no button down has no entry here; only its position and the event are
      // recorded.
      if (Pointer* p = findPointer(e.pointerId)) {
        // Moves within a frame add up: x from 10 to 13 to 15 gives a delta of 5.
        p->delta += e.position - p->position;
        p->position = e.position;
        // Only Stationary turns into Moved, so a pointer that went down this frame still reads
        // Began after moving.
        if (p->phase == PointerPhase::Stationary) p->phase = PointerPhase::Moved;
      }
      pointerEvents_.push_back(e);
      break;
    case T::PointerUp:
    case T::PointerCancel:
      if (e.pointerId == kMousePointerId) mouseDown_ = false, mouse_ = e.position;
      if (Pointer* p = findPointer(e.pointerId)) {
        p->delta += e.position - p->position;
        p->position = e.position;
        // The entry stays in the list for the rest of the frame, so readers can see how it
        // finished; the next OnFrameBegin removes it.
        p->phase = e.type == T::PointerUp ? PointerPhase::Ended : PointerPhase::Canceled;
      }
      pointerEvents_.push_back(e);
      break;
    case T::Wheel:
      pointerEvents_.push_back(e);
      break;
    case T::GamepadButtonDown:
    case T::GamepadButtonUp: {
      if (e.gamepad < 0 || e.gamepad >= kMaxGamepads || e.button >= GamepadButton::Count) return;
      Pad& pad = pads_[e.gamepad];
      // Any valid button or axis event marks a pad as connected; there is no separate event for
      // plugging in.
      pad.connected = true;
      size_t b = static_cast<size_t>(e.button);
      bool down = e.type == T::GamepadButtonDown;
      if (down && !pad.held[b]) pad.pressed[b] = true;
      if (down) lastDevice_ = InputDevice::Gamepad;
      if (!down && pad.held[b]) pad.released[b] = true;
      pad.held[b] = down;
      break;
    }
    case T::GamepadAxisMove:
      if (e.gamepad < 0 || e.gamepad >= kMaxGamepads || e.axis >= GamepadAxis::Count) return;
      pads_[e.gamepad].connected = true;
      pads_[e.gamepad].axes[static_cast<size_t>(e.axis)] = std::clamp(e.value, -1.0f, 1.0f);
      // Small stick drift must not switch the on-screen hints to the gamepad, hence the half-way
      // threshold.
      if (std::abs(e.value) > 0.5f) lastDevice_ = InputDevice::Gamepad;
      break;
    case T::GamepadRemoved:
      if (e.gamepad < 0 || e.gamepad >= kMaxGamepads) return;
      // The released flags are set from held before held is cleared, so unplugging a pad in
      // mid-press still gives a release.
      for (size_t i = 0; i < pads_[e.gamepad].held.size(); ++i)
        if (pads_[e.gamepad].held[i]) pads_[e.gamepad].released[i] = true;
      pads_[e.gamepad].held.fill(false);
      pads_[e.gamepad].axes.fill(0);
      pads_[e.gamepad].connected = false;
      break;
    case T::FocusLost:
      ReleaseEverything();
      break;
    case T::AppPaused:
    case T::AppResumed:
      // Runs before the engine is told, so pause handlers already find the input let go.
      if (e.type == T::AppPaused) ReleaseEverything();
      if (Engine* engine = Engine::CurrentOrNull()) engine->SendApplicationPause(e.type == T::AppPaused);
      break;
  }
}

void InputSystem::OnFrameBegin() {
  uiPressClaimed_ = false;
  pressed_.fill(false);
  released_.fill(false);
  for (auto& pad : pads_) {
    pad.pressed.fill(false);
    pad.released.fill(false);
  }
  // Must come before the new events: pointers that ended last frame go, and the survivors start as
  // Stationary with no delta until a move arrives.
  std::erase_if(pointers_, [](const Pointer& p) {
    return p.phase == PointerPhase::Ended || p.phase == PointerPhase::Canceled;
  });
  for (auto& p : pointers_) {
    p.phase = PointerPhase::Stationary;
    p.delta = {};
  }
  pointerEvents_.clear();
  text_.clear();
  keyEvents_.clear();

  polled_.clear();
  if (source_) source_->Poll(polled_);
  for (const auto& e : polled_) Apply(e);
  // Apply can call into the engine, and code there may inject more events. Reading the size on
  // each pass copes with a growing queue and handles those events in this same frame.
  for (size_t i = 0; i < queue_.size(); ++i) Apply(queue_[i]);
  queue_.clear();

  // Named buttons: pressed this frame only when no other binding already held them.
  const size_t n = map_.buttons.size();
  // Resizing keeps last frame's buttonHeld_ values, which the press test below compares against.
  buttonHeld_.resize(n);
  buttonDown_.resize(n);
  buttonUp_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const auto& b = map_.buttons[i];
    bool held = false, down = false, up = false;
    for (KeyCode k : b.keys) held |= held_[Index(k)], down |= pressed_[Index(k)], up |= released_[Index(k)];
    for (const auto& pad : pads_)
      for (GamepadButton g : b.gamepadButtons) {
        size_t gi = static_cast<size_t>(g);
        held |= pad.held[gi], down |= pad.pressed[gi], up |= pad.released[gi];
      }
    // With Space holding Jump, pressing W gives no second press, and letting go of Space while W
    // is down gives no release. buttonHeld_ is updated last because this line needs its old value.
    buttonDown_[i] = down && !buttonHeld_[i];
    buttonUp_[i] = up && !held;
    buttonHeld_[i] = held;
  }
}

// The first connected pad with a d-pad direction or enough deflection decides; later pads are not
// added in. Within a pad the d-pad comes before the stick, and both directions held together
// cancel out.
float InputSystem::StickValue(const AxisBinding& b, bool raw) const {
  for (const auto& pad : pads_) {
    if (!pad.connected) continue;
    if (pad.held[static_cast<size_t>(b.dpadNegative)] != pad.held[static_cast<size_t>(b.dpadPositive)])
      return pad.held[static_cast<size_t>(b.dpadPositive)] ? 1.0f : -1.0f;
    float v = pad.axes[static_cast<size_t>(b.stick)];
    if (std::fabs(v) >= b.deadZone) {
      if (raw) return v > 0 ? 1.0f : -1.0f;
      // Rescales the range past the dead zone to 0..1, so the value does not jump at its edge:
      // with a dead zone of 0.3, a deflection of 0.3 gives 0, 0.65 gives 0.5 and 1 gives 1.
      float k = (std::fabs(v) - b.deadZone) / (1 - b.deadZone);
      return v > 0 ? k : -k;
    }
  }
  return 0;
}

float InputSystem::AxisRaw(std::string_view axis) const { return AxisValue(axis, true); }

float InputSystem::Axis(std::string_view axis) const { return AxisValue(axis, false); }

// Keys win over the stick; a stick counts past its dead zone (whole steps when raw).
float InputSystem::AxisValue(std::string_view axis, bool raw) const {
  int i = map_.FindAxis(axis);
  if (i < 0) return 0;
  const auto& b = map_.axes[i];
  bool neg = false, pos = false;
  for (KeyCode k : b.negative) neg |= held_[Index(k)];
  for (KeyCode k : b.positive) pos |= held_[Index(k)];
  // Opposite keys held together cancel out and leave the decision to the gamepad.
  if (neg != pos) return pos ? 1.0f : -1.0f;
  return StickValue(b, raw);
}

bool InputSystem::Button(std::string_view button) const {
  int i = map_.FindButton(button);
  // The arrays are sized in OnFrameBegin, so before the first frame, or for a button just added to
  // the map, the index can lie past their end and reads as not held.
  return i >= 0 && static_cast<size_t>(i) < buttonHeld_.size() && buttonHeld_[i];
}
bool InputSystem::ButtonDown(std::string_view button) const {
  int i = map_.FindButton(button);
  return i >= 0 && static_cast<size_t>(i) < buttonDown_.size() && buttonDown_[i];
}
bool InputSystem::ButtonUp(std::string_view button) const {
  int i = map_.FindButton(button);
  return i >= 0 && static_cast<size_t>(i) < buttonUp_.size() && buttonUp_[i];
}

bool InputSystem::anyGamepad() const {
  for (const auto& p : pads_)
    if (p.connected) return true;
  return false;
}

// Looks at physical keys and pad buttons, not at named buttons; pointer presses and key repeats do
// not count.
bool InputSystem::anyKeyDown() const {
  for (bool down : pressed_)
    if (down) return true;
  for (const auto& p : pads_)
    for (bool down : p.pressed)
      if (down) return true;
  return false;
}

bool InputSystem::gamepadButton(int pad, GamepadButton b) const {
  return pad >= 0 && pad < kMaxGamepads && b < GamepadButton::Count && pads_[pad].held[static_cast<size_t>(b)];
}

float InputSystem::gamepadAxis(int pad, GamepadAxis a) const {
  return pad >= 0 && pad < kMaxGamepads && a < GamepadAxis::Count ? pads_[pad].axes[static_cast<size_t>(a)] : 0;
}

// ---- Input, the game's view ------------------------------------------------------------

namespace {
// Looked up on each call instead of being kept, so these functions follow whichever engine is
// current.
InputSystem* Sys() { return InputSystem::Current(); }
}  // namespace

float Input::GetAxisRaw(std::string_view axis) { return Sys() ? Sys()->AxisRaw(axis) : 0; }
float Input::GetAxis(std::string_view axis) { return Sys() ? Sys()->Axis(axis) : 0; }
bool Input::GetButton(std::string_view b) { return Sys() && Sys()->Button(b); }
bool Input::GetButtonDown(std::string_view b) { return Sys() && Sys()->ButtonDown(b); }
bool Input::GetButtonUp(std::string_view b) { return Sys() && Sys()->ButtonUp(b); }
bool Input::GetKey(KeyCode k) { return Sys() && Sys()->Key(k); }
bool Input::GetKeyDown(KeyCode k) { return Sys() && Sys()->KeyDown(k); }

namespace {
int keyHolds = 0;  // popups holding the keys, process-wide like the input itself
}  // namespace

// Two popups raise the count to 2, and closing one leaves 1, so the keys stay held. An extra
// release stops at 0. This is only a signal: GetKey and GetButton do not test it, so game controls
// must ask keysHeldByUi themselves.
void Input::HoldKeysForUi(bool hold) { keyHolds = hold ? keyHolds + 1 : (keyHolds > 0 ? keyHolds - 1 : 0); }
bool Input::keysHeldByUi() { return keyHolds > 0; }
bool Input::GetKeyUp(KeyCode k) { return Sys() && Sys()->KeyUp(k); }
// Use the result within the frame; OnFrameBegin rewrites the list behind it.
std::span<const Pointer> Input::pointers() {
  if (!Sys()) return {};
  return Sys()->pointers();
}
Vector2 Input::mousePosition() { return Sys() ? Sys()->mousePosition() : Vector2{}; }
bool Input::GetMouseButton() { return Sys() && Sys()->mouseDown(); }
std::span<const InputEvent> Input::pointerEvents() {
  if (!Sys()) return {};
  return Sys()->pointerEvents();
}
std::string_view Input::inputString() { return Sys() ? Sys()->text() : std::string_view{}; }
std::span<const KeyEvent> Input::keyEvents() {
  if (!Sys()) return {};
  return Sys()->keyEvents();
}
void Input::StartTextInput() {
  if (Sys()) Sys()->SetTextInput(true);
}
void Input::StopTextInput() {
  if (Sys()) Sys()->SetTextInput(false);
}
bool Input::textInputActive() { return Sys() && Sys()->textInput(); }
bool Input::anyGamepad() { return Sys() && Sys()->anyGamepad(); }
InputDevice Input::lastDevice() { return Sys() ? Sys()->lastDevice() : InputDevice::Pointer; }
bool Input::anyKeyDown() { return Sys() && Sys()->anyKeyDown(); }
// The claim lasts until the next OnFrameBegin clears it, so a screen has to check it in the same
// frame.
void Input::ClaimUiPress() {
  if (Sys()) Sys()->ClaimUiPress();
}
bool Input::uiPressClaimed() { return Sys() && Sys()->uiPressClaimed(); }

}  // namespace tb
