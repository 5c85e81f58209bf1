/*
 * Checks single widgets and the helpers behind them: image fills, slider, text input, UTF-8
 * cleaning, joystick and event listeners. Widget tests inject input through the fixture, run a
 * frame and compare the widget's state. The fill, UTF-8 and event tests call the code directly and
 * need no frame.
 */
#include "ui_fixture.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/joystick.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event.h"

namespace tb {
namespace {

// Shoelace formula: sums the cross products of neighbouring points, with the last joined to the
// first, and halves the result. The absolute value makes the winding direction irrelevant, and an
// empty polygon gives 0.
float Area(const std::vector<Vector2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vector2 u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return std::fabs(a) / 2;
}

TEST(ImageFillTest, FilledAreaFollowsTheAmount) {
  Engine engine;
  Image& img = engine.CreateObject("cooldown").AddComponent<Image>();
  img.type = ImageType::Filled;
  const Rect r{-50, -25, 100, 50};
  // Reused for each case, so FillPolygon has to replace the points left by the one before.
  std::vector<Vector2> poly;
  // The rectangle is 100 x 50 = 5000, and each expected area is the amount times that: 0.25 gives
  // 1250, 0.6 gives 3000.
  struct Case {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float area;
  } cases[] = {
      {FillMethod::Radial360, 0, true, 0, 0},
      {FillMethod::Radial360, 0, true, 0.25f, 1250},
      {FillMethod::Radial360, 2, false, 0.5f, 2500},
      {FillMethod::Radial360, 1, true, 0.75f, 3750},
      {FillMethod::Radial360, 3, true, 1, 5000},
      {FillMethod::Vertical, 0, true, 0.3f, 1500},
      {FillMethod::Horizontal, 1, true, 0.6f, 3000},
  };
  for (const auto& c : cases) {
    img.fillMethod = c.method;
    img.fillOrigin = c.origin;
    img.fillClockwise = c.clockwise;
    img.fillAmount = c.amount;
    img.FillPolygon(r, poly);
    EXPECT_NEAR(Area(poly), c.area, 0.5f) << int(c.method) << " " << c.amount;
  }
  // A quarter clockwise from the bottom covers the lower-left quarter.
  img.fillMethod = FillMethod::Radial360;
  img.fillOrigin = 0;
  img.fillClockwise = true;
  img.fillAmount = 0.25f;
  img.FillPolygon(r, poly);
  // The rectangle is centred on the origin, so its lower-left quarter has no point with positive x
  // or y. The area alone would not show a fill on the wrong side.
  for (const Vector2& p : poly) {
    EXPECT_LE(p.x, 0.001f);
    EXPECT_LE(p.y, 0.001f);
  }
  // Vertical from the top keeps the upper part.
  img.fillMethod = FillMethod::Vertical;
  img.fillOrigin = 1;
  img.fillAmount = 0.5f;
  img.FillPolygon(r, poly);
  for (const Vector2& p : poly) EXPECT_GE(p.y, -0.001f);
}

class WidgetsTest : public test::UiFixture {};

TEST_F(WidgetsTest, SliderFollowsThePointerWhenInteractable) {
  Slider& s = Ui::CreateSlider(root(), "Volume", Ui::kBottomLeft, {100, 100}, {400, 40});
  s.minValue = 0;
  s.maxValue = 10;
  std::vector<float> seen;
  s.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  Frame();
  // The track starts at x 100 and is 400 wide, so x 200 is a quarter of the way: 2.5 on a range of
  // 0 to 10.
  Down({200, 120});
  Frame();
  EXPECT_FLOAT_EQ(s.value(), 2.5f);
  Move({700, 120});  // past the end: clamped
  Frame();
  EXPECT_FLOAT_EQ(s.value(), 10);
  EXPECT_FLOAT_EQ(s.fillRect->anchorMax.x, 1);
  Up({700, 120});
  Frame();
  s.wholeNumbers = true;
  s.SetValue(3.4f);
  EXPECT_FLOAT_EQ(s.value(), 3);
  // One call per real change: the press, the clamped drag and the rounded SetValue. Releasing the
  // pointer adds none.
  EXPECT_EQ(seen, (std::vector<float>{2.5f, 10, 3}));

  s.SetInteractable(false);  // a progress bar
  // On an interactable slider this would be (450 - 100) / 400 = 0.875 of the range; here the value
  // stays at 3.
  Tap({450, 120});
  EXPECT_FLOAT_EQ(s.value(), 3);
  s.SetValue(3);  // no change, no call
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(WidgetsTest, InputFieldTakesUtf8TextWithinItsLimit) {
  InputField& f = Ui::CreateInputField(root(), "Name", Ui::kBottomLeft, {100, 100}, {400, 60}, "Your name");
  // The limit counts characters, not bytes: the full five-character text below takes 10 bytes.
  f.characterLimit = 5;
  std::string ended;
  // Copies the text into a string of the test's own, since a string_view does not own what it
  // points to.
  f.onEndEdit.AddListener([&](std::string_view t) { ended = t; });
  Frame();
  EXPECT_TRUE(f.placeholder->enabled());
  input.InjectText("Zoë");
  Frame();
  EXPECT_TRUE(f.text().empty());  // not focused yet
  Tap({200, 130});
  EXPECT_TRUE(f.isFocused());
  EXPECT_TRUE(Input::textInputActive());
  input.InjectText("Zoë\x01\xff");  // a control byte and a stray byte are dropped
  Frame();
  EXPECT_EQ(f.text(), "Zoë");
  EXPECT_FALSE(f.placeholder->enabled());
  EXPECT_EQ(f.textComponent->text, "Zoë");
  input.InjectText("李小龍");  // only two characters fit
  Frame();
  EXPECT_EQ(f.text(), "Zoë李小");
  // All these key events go into one frame and must be handled in order: the first removes the
  // last character, the arrow steps back over 李, and the next removes ë in front of the caret.
  input.InjectKey(KeyCode::Backspace, true);
  input.InjectKey(KeyCode::Backspace, false);
  input.InjectKey(KeyCode::LeftArrow, true);
  input.InjectKey(KeyCode::LeftArrow, false);
  input.InjectKey(KeyCode::Backspace, true);  // removes the whole two-byte ë
  Frame();
  EXPECT_EQ(f.text(), "Zo李");
  // The caret stands after Z and o, one byte each, so 2 is right whether bytes or characters are
  // counted.
  EXPECT_EQ(f.caretPosition(), 2u);
  Tap({900, 600});  // a press elsewhere ends the edit
  EXPECT_FALSE(f.isFocused());
  EXPECT_EQ(ended, "Zo李");
  EXPECT_FALSE(Input::textInputActive());
}

// Control characters and malformed sequences vanish without a replacement character, while valid
// text of two or four bytes per character passes through unchanged.
TEST(Utf8Test, CleanKeepsPrintableCharactersOnly) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"plain", "plain"},
      {"tab\there", "tabhere"},
      {"line\nbreak", "linebreak"},
      {"\xc3\xa9t\xc3\xa9", "été"},
      {"\xc0\xaf", ""},          // overlong '/'
      {"\xed\xa0\x80x", "x"},    // a surrogate half
      {"\xe2\x82", ""},          // cut short
      {"\xf0\x9f\x98\x80!", "\xf0\x9f\x98\x80!"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8::Clean(c.in), c.out) << c.in;
}

TEST_F(WidgetsTest, JoystickDeadZoneClampAndSnapping) {
  Joystick& js = Ui::CreateJoystick(root(), "Stick", Ui::kBottomLeft, {0, 0}, {640, 720}, 100);
  js.deadZone = 0.2f;
  Frame();
  EXPECT_FALSE(js.background->gameObject().activeSelf());  // floating: hidden until touched
  // The stick floats, so the place of the first touch becomes its centre; all later offsets are
  // measured from (300, 300).
  Down({300, 300});
  Frame();
  EXPECT_TRUE(js.background->gameObject().activeSelf());
  EXPECT_EQ(js.Direction(), (Vector2{0, 0}));
  // The offset (10, 5) is about 11 units long, 0.11 of the radius of 100 and so below the dead
  // zone of 0.2.
  Move({310, 305});  // inside the dead zone
  Frame();
  EXPECT_EQ(js.Direction(), (Vector2{0, 0}));
  // The offset (60, 80) has length 100, just on the rim. The result is the offset over the radius:
  // 0.6 and 0.8.
  Move({360, 380});
  Frame();
  EXPECT_NEAR(js.Horizontal(), 0.6f, 1e-4);
  EXPECT_NEAR(js.Vertical(), 0.8f, 1e-4);
  Move({600, 300});  // far right: clamped to the rim
  Frame();
  EXPECT_NEAR(js.Horizontal(), 1, 1e-4);
  EXPECT_NEAR(js.handle->anchoredPosition().x, 100, 1e-3);

  // With snapping on, each axis gives exactly -1, 0 or 1. An offset of (-100, -10) becomes (-1,
  // 0), because the small y part drops out, while (80, 80) becomes (1, 1).
  js.snapX = js.snapY = true;
  struct Case {
    Vector2 to;
    float h, v;
  } cases[] = {{{300, 500}, 0, 1}, {{200, 290}, -1, 0}, {{380, 380}, 1, 1}, {{290, 100}, 0, -1}};
  for (const auto& c : cases) {
    Move(c.to);
    Frame();
    EXPECT_EQ(js.Horizontal(), c.h) << c.to.x << "," << c.to.y;
    EXPECT_EQ(js.Vertical(), c.v) << c.to.x << "," << c.to.y;
  }
  Up({290, 100});
  Frame();
  EXPECT_EQ(js.Direction(), (Vector2{0, 0}));
  EXPECT_FALSE(js.background->gameObject().activeSelf());
  // The touch area ends at x 640.
  Down({900, 300});  // outside its area: not the joystick's
  Frame();
  EXPECT_FALSE(js.held());
}

// Listeners may change the list while it is being invoked: an added one waits for the next
// call, a removed one (itself included) is never called again, and nested calls see the same.
TEST(UiEventTest, ListenersChangedDuringAnInvocation) {
  UiEvent<int> event;
  std::vector<std::string> calls;
  // The ids are captured by reference because the first listener is created before either id has
  // been assigned.
  int removable = 0, self = 0;
  self = event.AddListener([&](int n) {
    calls.push_back("self" + std::to_string(n));
    event.RemoveListener(self);
    event.RemoveListener(removable);
    event.AddListener([&](int m) { calls.push_back("late" + std::to_string(m)); });
    if (n == 1) event.Invoke(2);  // nested: the list as it now stands
  });
  removable = event.AddListener([&](int n) { calls.push_back("removed" + std::to_string(n)); });
  event.AddListener([&](int n) { calls.push_back("kept" + std::to_string(n)); });
  EXPECT_EQ(event.listenerCount(), 3u);
  event.Invoke(1);
  // The first listener removes itself and the second one before the nested call, so only "kept"
  // answers 2, and then 1 once the outer call goes on. The late listener is in neither call,
  // though it was added before the nested one.
  EXPECT_EQ(calls, (std::vector<std::string>{"self1", "kept2", "kept1"}));
  EXPECT_EQ(event.listenerCount(), 2u);
  calls.clear();
  event.Invoke(3);
  // The late listener joins now, after "kept", in the order of adding.
  EXPECT_EQ(calls, (std::vector<std::string>{"kept3", "late3"}));
}

}  // namespace
}  // namespace tb
