/*
 * Drives an InputSystem inside a real Engine with injected events and reads the outcome through
 * the static Input queries. Injected events wait until the next Frame(), which turns them into
 * that frame's state, so several injected before one Frame() count as simultaneous. Edges such as
 * button down or up, typed text and pointer events last a single frame, while held keys and axis
 * values carry over until an event changes them. Steps within a test therefore depend on their
 * order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"

namespace tb {
namespace {

// Each test gets its own engine and input system, so nothing stays held from one test to the next.
// `engine` must stay declared above `input`: members are initialised in declaration order, and the
// reference comes from a call on the engine.
class InputTest : public ::testing::Test {
 protected:
  InputTest() : input(engine.AddSystem<InputSystem>()) {}
  void Frame() { engine.RunFrames(1); }
  Engine engine;
  InputSystem& input;
};

TEST_F(InputTest, HorizontalAxisFromKeys) {
  using K = KeyCode;
  struct Case {
    std::vector<K> held;
    float raw;
  } cases[] = {
      {{}, 0},
      {{K::A}, -1},
      {{K::LeftArrow}, -1},
      {{K::D}, 1},
      {{K::RightArrow}, 1},
      {{K::A, K::D}, 0},          // both sides cancel
      {{K::A, K::LeftArrow}, -1},
      {{K::W}, 0},                // not a horizontal key
  };
  // Each case lets go of its keys and checks that the axis is back at 0, so a key left held cannot
  // colour the next case.
  for (const auto& c : cases) {
    for (K k : c.held) input.InjectKey(k, true);
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.raw) << c.held.size();
    for (K k : c.held) input.InjectKey(k, false);
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);
  }
  // An unknown axis name reads as 0, the same as an axis at rest.
  EXPECT_EQ(Input::GetAxisRaw("NoSuchAxis"), 0);
}

TEST_F(InputTest, JumpIsDownForOneFrameAcrossItsKeys) {
  input.InjectKey(KeyCode::Space, true);
  Frame();
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  EXPECT_TRUE(Input::GetButton("Jump"));
  Frame();
  EXPECT_FALSE(Input::GetButtonDown("Jump"));
  EXPECT_TRUE(Input::GetButton("Jump"));
  input.InjectKey(KeyCode::UpArrow, true);  // a second key for a button already held
  Frame();
  EXPECT_FALSE(Input::GetButtonDown("Jump"));
  // The button is the union of its keys: down comes with the first key pressed, up with the last
  // one released.
  input.InjectKey(KeyCode::Space, false);
  Frame();
  EXPECT_FALSE(Input::GetButtonUp("Jump"));  // Up still holds it
  input.InjectKey(KeyCode::UpArrow, false);
  Frame();
  EXPECT_TRUE(Input::GetButtonUp("Jump"));
  EXPECT_FALSE(Input::GetButton("Jump"));
  // A tap inside one frame still counts as a press and a release.
  input.InjectKey(KeyCode::W, true);
  // Both edges are reported for the same frame although the button is not held at its end, so
  // polling GetButton alone would miss the tap.
  input.InjectKey(KeyCode::W, false);
  Frame();
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  EXPECT_TRUE(Input::GetButtonUp("Jump"));
  EXPECT_FALSE(Input::GetButton("Jump"));
}

TEST_F(InputTest, ControllerStickAndDpadFeedHorizontal) {
  // A stick at 0.1 is inside the dead zone and reads 0, while 0.5 is past it and raw rounds it out
  // to 1. With the stick at 0.9 and the d-pad left held, the d-pad decides: -1.
  struct Case {
    float stick;
    bool dpadLeft;
    float raw;
  } cases[] = {{0.1f, false, 0}, {0.5f, false, 1}, {-0.9f, false, -1}, {0.9f, true, -1}, {0, true, -1}};
  for (const auto& c : cases) {
    input.InjectGamepadAxis(0, GamepadAxis::LeftX, c.stick);
    input.InjectGamepadButton(0, GamepadButton::DpadLeft, c.dpadLeft);
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.raw) << c.stick;
  }
  // The last case left the d-pad held, and it would override the stick value tested next.
  input.InjectGamepadButton(0, GamepadButton::DpadLeft, false);
  input.InjectGamepadAxis(0, GamepadAxis::LeftX, 0.65f);
  Frame();
  // (0.65 - 0.3) / (1 - 0.3) = 0.5: the range past the dead zone is stretched to start at 0.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-5);  // analogue past the 0.3 dead zone
  input.InjectKey(KeyCode::A, true);
  Frame();
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1);  // keys win over the stick
  input.InjectGamepadButton(0, GamepadButton::South, true);
  Frame();
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  // South is still held and the stick still at 0.65 when the pad goes. Removal must release the
  // button with an up edge and drop the stick, since A is let go in the same frame and would no
  // longer hide it.
  InputEvent removed;
  removed.type = InputEvent::Type::GamepadRemoved;
  input.InjectKey(KeyCode::A, false);
  input.Inject(removed);
  Frame();
  EXPECT_TRUE(Input::GetButtonUp("Jump"));
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);
  EXPECT_FALSE(Input::anyGamepad());
}

TEST_F(InputTest, PointersTrackSeveralTouchesThroughTheirPhases) {
  input.InjectPointer(InputEvent::Type::PointerDown, 1, {100, 100});
  input.InjectPointer(InputEvent::Type::PointerDown, 2, {900, 200});
  Frame();
  ASSERT_EQ(Input::pointers().size(), 2u);
  EXPECT_EQ(Input::pointers()[0].phase, PointerPhase::Began);
  input.InjectPointer(InputEvent::Type::PointerMove, 2, {950, 210});
  Frame();
  EXPECT_EQ(Input::pointers()[0].phase, PointerPhase::Stationary);
  EXPECT_EQ(Input::pointers()[1].phase, PointerPhase::Moved);
  // The change since the previous frame: 950 - 900 and 210 - 200.
  EXPECT_EQ(Input::pointers()[1].delta, (Vector2{50, 10}));
  input.InjectPointer(InputEvent::Type::PointerUp, 1, {100, 100});
  Frame();
  // A lifted pointer stays listed for one frame so that its Ended phase can be read, and is gone
  // the frame after.
  ASSERT_EQ(Input::pointers().size(), 2u);
  EXPECT_EQ(Input::pointers()[0].phase, PointerPhase::Ended);
  EXPECT_EQ(Input::pointerEvents().size(), 1u);
  Frame();
  EXPECT_EQ(Input::pointers().size(), 1u);
  EXPECT_TRUE(Input::pointerEvents().empty());
}

TEST_F(InputTest, LosingFocusReleasesWhatWasHeld) {
  input.InjectKey(KeyCode::D, true);
  input.InjectPointer(InputEvent::Type::PointerDown, kMousePointerId, {10, 10});
  Frame();
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1);
  InputEvent lost;
  lost.type = InputEvent::Type::FocusLost;
  input.Inject(lost);
  Frame();
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));
  EXPECT_FALSE(Input::GetMouseButton());
  ASSERT_EQ(Input::pointerEvents().size(), 1u);
  // The held press ends as a cancel, not as a PointerUp, so a reader can tell it from a real
  // release.
  EXPECT_EQ(Input::pointerEvents()[0].type, InputEvent::Type::PointerCancel);
}

// Minimising (or a phone sending the game to the background) is the application pause every
// component hears, and coming back ends it.
TEST_F(InputTest, MinimisingPausesTheApplicationAndRestoringResumesIt) {
  struct Listener final : Component {
    std::vector<bool> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
  };
  Listener* listener = nullptr;
  engine.Construct([&] { listener = &engine.CreateObject("Listener").AddComponent<Listener>(); });
  input.InjectKey(KeyCode::D, true);
  Frame();
  // Pause and resume each get their own frame. D is never released by a key event, so the axis
  // falling to 0 comes from the pause itself.
  for (InputEvent::Type type : {InputEvent::Type::AppPaused, InputEvent::Type::AppResumed}) {
    InputEvent e;
    e.type = type;
    input.Inject(e);
    Frame();
    if (type == InputEvent::Type::AppPaused) {
      EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);  // nothing stays held while away
    }
  }
  // One call per change, none repeated.
  EXPECT_EQ(listener->heard, (std::vector<bool>{true, false}));
}

TEST_F(InputTest, TextAndKeyEventsLastOneFrame) {
  input.InjectText("é");
  input.InjectText("a");
  input.InjectKey(KeyCode::Backspace, true);
  Frame();
  // Text from separate events in a frame is joined in order, and Backspace arrives as a key event
  // without adding to it.
  EXPECT_EQ(Input::inputString(), "éa");
  ASSERT_EQ(Input::keyEvents().size(), 1u);
  EXPECT_EQ(Input::keyEvents()[0].key, KeyCode::Backspace);
  Frame();
  EXPECT_TRUE(Input::inputString().empty());
  EXPECT_TRUE(Input::keyEvents().empty());
}

TEST_F(InputTest, LastDeviceFollowsPressesNotRepeatsOrDrift) {
  EXPECT_EQ(Input::lastDevice(), InputDevice::Pointer);  // a fresh game shows the touch controls
  // Steps build on each other: `after` is the device expected once this event follows all earlier
  // ones. J stays down from the first step, and the stick stays at -0.8 from the third, yet the
  // later press still switches to Pointer, so a stick merely held out does not claim the device
  // again.
  struct Step {
    InputEvent event;
    InputDevice after;
  };
  auto key = [](bool repeat) {
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.key = KeyCode::J;
    e.repeat = repeat;
    return e;
  };
  auto axis = [](float v) {
    InputEvent e;
    e.type = InputEvent::Type::GamepadAxisMove;
    e.gamepad = 0;
    e.axis = GamepadAxis::LeftX;
    e.value = v;
    return e;
  };
  InputEvent pad;
  pad.type = InputEvent::Type::GamepadButtonDown;
  pad.gamepad = 0;
  pad.button = GamepadButton::South;
  InputEvent press;
  press.type = InputEvent::Type::PointerDown;
  press.pointerId = kMousePointerId;
  InputEvent move = press;
  move.type = InputEvent::Type::PointerMove;
  Step steps[] = {
      {key(false), InputDevice::Keyboard},
      {axis(0.2f), InputDevice::Keyboard},  // a resting stick's drift is not a choice of device
      {axis(-0.8f), InputDevice::Gamepad},
      {move, InputDevice::Gamepad},  // the mouse moving over the window is not a press
      {press, InputDevice::Pointer},
      {key(true), InputDevice::Pointer},  // the OS repeating a key still held from before
      {pad, InputDevice::Gamepad},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    input.Inject(steps[i].event);
    Frame();
    EXPECT_EQ(Input::lastDevice(), steps[i].after) << "step " << i;
  }
}

}  // namespace
}  // namespace tb
