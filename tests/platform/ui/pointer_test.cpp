/*
 * Sends touches and keys through the UI and counts what reaches the buttons. MakeButton ties a
 * button's down, up and click events to a Counter, the fixture's Tap, Down, Move and Up feed the
 * pointer, and Frame lets the UI act on it. The tests cover which widget wins a touch, what
 * separates a finished press from a click, and how hiding, blocking, scaling and key bindings
 * change that. In each press followed to its end, downs and ups match, even where no click
 * results.
 */
#include "ui_fixture.h"

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_blocker.h"
#include "platform/ui/input_button_binding.h"

namespace tb {
namespace {

using test::Counter;

class PointerTest : public test::UiFixture {
 protected:
  // The lambdas hold the Counter by reference, so it must outlive the last event of its button.
  // Positions count from the parent's lower left corner, which makes them canvas coordinates for
  // children of the root.
  Button& MakeButton(Transform& parent, const char* name, Vector2 pos, Vector2 size, Counter& c) {
    Button& b = Ui::CreateButton(parent, name, Ui::kBottomLeft, pos, size, name);
    b.onClick.AddListener([&c] { ++c.clicks; });
    b.onDown.AddListener([&c] { ++c.downs; });
    b.onUp.AddListener([&c] { ++c.ups; });
    return b;
  }
};

TEST_F(PointerTest, PopupTakesTouchesBeforeTheButtonUnderIt) {
  Counter under, close;
  MakeButton(root(), "Play", {500, 300}, {200, 100}, under);
  // Covers x from 400 to 880 and y from 200 to 520, and so the whole of Play. Being an image is
  // enough to take the touch: it is half transparent and has no button on it.
  Image& popup = Ui::CreateImage(root(), "Popup", Ui::kBottomLeft, {400, 200}, {480, 320}, Color{0, 0, 0, 0.8f});
  MakeButton(popup.transform(), "Close", {380, 220}, {80, 80}, close);

  Tap({600, 350});  // on Play, but the popup panel lies over it
  EXPECT_EQ(under.clicks, 0);
  EXPECT_EQ(under.downs, 0);
  // The Close button's corner is at 400 + 380 and 200 + 220, so its centre is (820, 460).
  Tap({820, 460});  // the popup's own button
  EXPECT_EQ(close.clicks, 1);

  popup.gameObject().SetActive(false);
  Tap({600, 350});
  EXPECT_EQ(under.clicks, 1);
  Tap({100, 100});  // nothing there
  EXPECT_EQ(under.clicks, 1);
}

TEST_F(PointerTest, HigherCanvasWinsWhateverTheCreationOrder) {
  Counter low, high;
  // The 10 ranks this canvas over the fixture's own. Both buttons cover the same square, so only
  // the canvas can decide which one is hit.
  Canvas& top = Ui::CreateCanvas(engine, "Top", 10);
  MakeButton(top.transform(), "High", {0, 0}, {300, 300}, high);
  MakeButton(root(), "Low", {0, 0}, {300, 300}, low);  // made later, but on the lower canvas
  Frame();
  Tap({150, 150});
  EXPECT_EQ(high.clicks, 1);
  EXPECT_EQ(low.clicks, 0);
}

TEST_F(PointerTest, PressReleaseAndClick) {
  Counter c;
  Button& b = MakeButton(root(), "Jump", {0, 0}, {200, 200}, c);
  Frame();
  Down({100, 100});
  Frame();
  EXPECT_EQ(c.downs, 1);
  EXPECT_TRUE(b.pressed());
  Move({600, 600});
  Up({600, 600});  // released away from the button: the press ends, no click
  Frame();
  EXPECT_EQ(c.ups, 1);
  EXPECT_EQ(c.clicks, 0);
  EXPECT_FALSE(b.pressed());
  // A full press on the button adds one to each counter. Downs and ups reach 2 because of the
  // abandoned press before it, while clicks reach only 1.
  Tap({50, 50});
  EXPECT_EQ(c.clicks, 1);
  EXPECT_EQ(c.downs, 2);
  EXPECT_EQ(c.ups, 2);

  b.SetInteractable(false);
  Tap({50, 50});
  EXPECT_EQ(c.clicks, 1);
  EXPECT_EQ(c.downs, 2);
  // A disabled button ignores the tap and also shows its state through the graphic's tint.
  EXPECT_EQ(b.targetGraphic->tint(), b.disabledColor);
}

TEST_F(PointerTest, TwoFingersHoldTwoButtonsAtOnce) {
  Counter move, jump;
  MakeButton(root(), "Right", {0, 0}, {200, 200}, move);
  MakeButton(root(), "Jump", {1000, 0}, {200, 200}, jump);
  Frame();
  Down({100, 100}, 1);
  Frame();
  Down({1100, 100}, 2);
  // This finger goes down and up with no frame in between and must still give a click, while the
  // first finger's press goes on.
  Up({1100, 100}, 2);
  Frame();
  EXPECT_EQ(jump.clicks, 1);
  EXPECT_EQ(move.downs, 1);
  EXPECT_EQ(move.ups, 0);  // still held by the first finger
  Up({100, 100}, 1);
  Frame();
  EXPECT_EQ(move.ups, 1);
}

TEST_F(PointerTest, HidingAPressedButtonEndsItsPress) {
  Counter c;
  Button& b = MakeButton(root(), "Left", {0, 0}, {200, 200}, c);
  Frame();
  Down({100, 100});
  Frame();
  b.gameObject().SetActive(false);
  // Checked before any frame runs: hiding the object ends the press inside SetActive. The finger's
  // real release afterwards must not count a second time.
  EXPECT_EQ(c.ups, 1);
  Up({100, 100});
  Frame();
  EXPECT_EQ(c.ups, 1);
  EXPECT_EQ(c.clicks, 0);
}

TEST_F(PointerTest, BlockerSwallowsEveryTouch) {
  Counter c;
  MakeButton(root(), "Attack", {0, 0}, {1280, 720}, c);
  // Made after the button, so it lies over it. It is given no size, yet the probes near two
  // opposite corners show that it covers the whole screen.
  GameObject& shade = engine.CreateObject("Blocker", &root());
  shade.AddComponent<InputBlocker>();
  Frame();
  for (Vector2 p : {Vector2{1, 1}, Vector2{640, 360}, Vector2{1279, 719}}) Tap(p);
  EXPECT_EQ(c.downs, 0);
  shade.SetActive(false);
  Tap({640, 360});
  EXPECT_EQ(c.clicks, 1);
}

TEST_F(PointerTest, ScaledToNothingCannotBeHit) {
  Counter c;
  Button& b = MakeButton(root(), "NoThanks", {0, 0}, {200, 200}, c);
  // A scale of zero shrinks the button to a point and gives a transform with no inverse, so a
  // touch at its former middle must miss. Restoring the scale makes the same touch count.
  b.transform().SetLocalScale({0, 0, 1});
  Frame();
  Tap({100, 100});
  EXPECT_EQ(c.clicks, 0);
  b.transform().SetLocalScale({1, 1, 1});
  Tap({100, 100});
  EXPECT_EQ(c.clicks, 1);
}

TEST_F(PointerTest, KeysPressOnScreenButtonsThroughABinding) {
  Counter c;
  Button& attack = MakeButton(root(), "Attack", {1000, 40}, {160, 160}, c);
  auto& bind = attack.gameObject().AddComponent<InputButtonBinding>();
  // The name refers to an input action, which the J key triggers here. Holding the key over a
  // second frame must not count as another press; the release gives both the up and the click.
  bind.inputButton = "Attack";
  input.InjectKey(KeyCode::J, true);
  Frame();
  EXPECT_EQ(c.downs, 1);
  EXPECT_TRUE(attack.pressed());
  Frame();
  EXPECT_EQ(c.downs, 1);
  input.InjectKey(KeyCode::J, false);
  Frame();
  EXPECT_EQ(c.ups, 1);
  EXPECT_EQ(c.clicks, 1);
  // The autopilot finds where to touch the same button.
  Vector2 at = attack.GetComponent<RectTransform>()->ScreenCenter();
  // 1000 + 160 / 2 and 40 + 160 / 2, with canvas units and screen points being the same at this
  // size.
  EXPECT_EQ(at, (Vector2{1080, 120}));
  Tap(at);
  EXPECT_EQ(c.clicks, 2);
}

TEST_F(PointerTest, AScreenComingUpOverABoundButtonTakesTheHeldKeyWithoutAClick) {
  Counter c;
  Button& giveUp = MakeButton(root(), "GiveUp", {1000, 40}, {160, 160}, c);
  auto& bind = giveUp.gameObject().AddComponent<InputButtonBinding>();
  bind.inputButton = "Cancel";
  GameObject& panel = engine.CreateObject("Panel");
  panel.SetActive(false);
  bind.overlays.push_back(&panel);
  input.InjectKey(KeyCode::Escape, true);
  Frame();
  EXPECT_TRUE(giveUp.pressed());
  // The press ends on the next frame because the panel is listed in overlays. That gives the one
  // up event; the key's release, which comes while the panel is still shown, adds neither a click
  // nor another up.
  panel.SetActive(true);  // the key opened a screen over the button
  Frame();
  EXPECT_FALSE(giveUp.pressed());
  input.InjectKey(KeyCode::Escape, false);
  Frame();
  panel.SetActive(false);
  Frame();
  EXPECT_EQ(c.clicks, 0);
  EXPECT_EQ(c.ups, 1);
}

}  // namespace
}  // namespace tb
