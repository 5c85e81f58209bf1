// Keyboard and pad focus over a screen's widgets: Tab order, arrows to the nearest widget that
// way, Return pressing, Escape cancelling, and standing aside for a text field being edited
// and for a screen shown over it; a popup's navigator scrolling its list, holding the game's
// keys and waiting while something covers it.

#include "ui_fixture.h"

#include <vector>

#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"

namespace tb {
namespace {

class FocusTest : public test::UiFixture {
 protected:
  // A screen of four buttons in a square and a text field under them.
  //   a b
  //   c d
  //   field
  FocusTest() {
    screen = &Ui::CreateRect(root(), "Screen", Ui::kCenter, {0, 0}, {1280, 720});
    auto button = [&](const char* name, Vector2 at) -> Button& {
      Button& b = Ui::CreateButton(screen->transform(), name, Ui::kCenter, at, {200, 80}, name);
      b.onClick.AddListener([this, name] { pressed += name; });
      return b;
    };
    a = &button("a", {-150, 150});
    b = &button("b", {150, 150});
    c = &button("c", {-150, 0});
    d = &button("d", {150, 0});
    field = &Ui::CreateInputField(screen->transform(), "field", Ui::kCenter, {0, -150}, {400, 70}, "");
    nav = &screen->gameObject().AddComponent<FocusNavigator>();
    Frame();
  }
  void Key(KeyCode key, bool shift = false) {
    if (shift) input.InjectKey(KeyCode::LeftShift, true);
    input.InjectKey(key, true);
    Frame();
    input.InjectKey(key, false);
    if (shift) input.InjectKey(KeyCode::LeftShift, false);
    Frame();
  }
  void Pad(GamepadButton button) {
    input.InjectGamepadButton(0, button, true);
    Frame();
    input.InjectGamepadButton(0, button, false);
    Frame();
  }

  RectTransform* screen = nullptr;
  Button *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  InputField* field = nullptr;
  FocusNavigator* nav = nullptr;
  std::string pressed;
};

TEST_F(FocusTest, TabGoesInOrderAndArrowsGoToTheNearestThatWay) {
  Key(KeyCode::Tab);
  EXPECT_EQ(nav->focused(), a);
  Key(KeyCode::Tab);
  EXPECT_EQ(nav->focused(), b);
  Key(KeyCode::Tab, true);
  EXPECT_EQ(nav->focused(), a);
  Key(KeyCode::Tab, true);  // wraps round to the last
  EXPECT_EQ(nav->focused(), field);
  nav->Focus(a);
  const struct {
    KeyCode key;
    Selectable* to;
  } moves[] = {{KeyCode::RightArrow, b}, {KeyCode::DownArrow, d}, {KeyCode::LeftArrow, c},
               {KeyCode::RightArrow, d}, {KeyCode::DownArrow, field}, {KeyCode::DownArrow, field},
               {KeyCode::UpArrow, c}};  // a tie goes to the earlier
  for (const auto& m : moves) {
    Key(m.key);
    EXPECT_EQ(nav->focused(), m.to) << KeyName(m.key);
  }
  // The pad's d-pad does the same.
  Pad(GamepadButton::DpadRight);
  EXPECT_EQ(nav->focused(), d);
}

TEST_F(FocusTest, ReturnOrPadAPressesTheFocusedAndEscapeCancels) {
  nav->cancelButton = d;
  Key(KeyCode::Return);  // the first press shows where the focus is
  EXPECT_EQ(nav->focused(), a);
  EXPECT_EQ(pressed, "");
  Key(KeyCode::Return);
  Pad(GamepadButton::South);
  EXPECT_EQ(pressed, "aa");
  Key(KeyCode::Escape);
  Pad(GamepadButton::East);
  EXPECT_EQ(pressed, "aadd");
  // A button that cannot be pressed is skipped.
  b->SetInteractable(false);
  Key(KeyCode::Tab);
  EXPECT_EQ(nav->focused(), c);
}

TEST_F(FocusTest, StandsAsideWhileAFieldIsEditedOrAScreenIsOver) {
  nav->Focus(field);
  Key(KeyCode::Return);
  ASSERT_TRUE(field->isFocused());
  Key(KeyCode::LeftArrow);  // the caret's, not the focus's
  EXPECT_EQ(nav->focused(), field);
  Key(KeyCode::Return);  // ends the edit, and only that
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(nav->focused(), field);
  Key(KeyCode::UpArrow);
  EXPECT_EQ(nav->focused(), c);

  RectTransform& over = Ui::CreateRect(root(), "Over", Ui::kCenter, {0, 0}, {100, 100});
  nav->overlays = {&over.gameObject()};
  Key(KeyCode::Return);
  Key(KeyCode::RightArrow);
  EXPECT_EQ(pressed, "");
  EXPECT_EQ(nav->focused(), c);
  over.gameObject().SetActive(false);
  Frame();  // the key that closed a screen over it is that screen's
  Key(KeyCode::RightArrow);
  EXPECT_EQ(nav->focused(), d);
}

TEST_F(FocusTest, APopupOpenedFromTheKeysHasItsFocusAtOnce) {
  RectTransform& popup = Ui::CreateRect(root(), "Popup", Ui::kCenter, {0, 0}, {600, 400});
  Button& ok = Ui::CreateButton(popup.transform(), "ok", Ui::kCenter, {0, 0}, {200, 80}, "ok");
  ok.onClick.AddListener([this] { pressed += "ok"; });
  FocusNavigator& inner = popup.gameObject().AddComponent<FocusNavigator>();
  inner.firstSelected = &ok;
  popup.gameObject().SetActive(false);
  nav->overlays = {&popup.gameObject()};
  a->onClick.AddListener([&popup] { popup.gameObject().SetActive(true); });
  Key(KeyCode::Tab);
  Key(KeyCode::Return);  // "a" opens the popup
  ASSERT_TRUE(popup.gameObject().activeSelf());
  EXPECT_EQ(inner.focused(), &ok);
  Frame();
  Key(KeyCode::Return);  // one press is enough
  EXPECT_EQ(pressed, "aok");
}

// The centre of a widget in canvas units.
Vector2 CanvasCentre(const RectTransform& rect) { return rect.LocalToCanvas().Apply(rect.rect().Center()); }

TEST_F(FocusTest, APopupScrollsToTheFocusHoldsTheKeysAndWaitsWhileCovered) {
  // A popup over the screen: a 300-unit-high list of ten 100-unit rows.
  RectTransform& popup = Ui::CreateRect(root(), "Popup", Ui::kCenter, {0, 0}, {600, 500});
  RectTransform& view = Ui::CreateRect(popup.transform(), "List", Ui::kCenter, {0, 0}, {400, 300});
  view.gameObject().AddComponent<RectMask>();
  ScrollRect& list = view.gameObject().AddComponent<ScrollRect>();
  RectTransform& content = Ui::CreateRect(view.transform(), "Content", Ui::kTopLeft, {0, 0}, {400, 10});
  content.gameObject().AddComponent<VerticalLayoutGroup>().fitHeight = true;
  list.content = &content;
  std::vector<Button*> rows;
  for (int i = 0; i < 10; ++i)
    rows.push_back(&Ui::CreateButton(content.transform(), "Row", Ui::kCenter, {0, 0}, {400, 100}, "row"));
  popup.gameObject().SetActive(false);
  FocusNavigator& inner = popup.gameObject().AddComponent<FocusNavigator>();
  inner.scrollLists = {&list};
  inner.onlyOnTop = true;
  inner.holdKeys = true;
  int moves = 0;
  inner.onMove.AddListener([&moves] { ++moves; });

  ASSERT_FALSE(Input::keysHeldByUi());
  popup.gameObject().SetActive(true);
  EXPECT_TRUE(Input::keysHeldByUi());
  inner.Focus(rows[0]);
  Frame();
  Key(KeyCode::DownArrow);  // shows the focus the popup put
  EXPECT_EQ(inner.focused(), rows[0]);
  for (int i = 0; i < 4; ++i) Key(KeyCode::DownArrow);
  ASSERT_EQ(inner.focused(), rows[4]);
  EXPECT_EQ(moves, 4);
  const float top = CanvasCentre(view).y + 150, bottom = CanvasCentre(view).y - 150;
  const float row = CanvasCentre(*rows[4]->GetComponent<RectTransform>()).y;
  EXPECT_LT(row + 50, top + 0.5f);
  EXPECT_GT(row - 50, bottom - 0.5f);

  // Something over its middle (a reward, an advertisement) has the keys.
  Image& cover = Ui::CreateImage(root(), "Cover", Ui::kCenter, {0, 0}, {200, 200});
  Key(KeyCode::DownArrow);
  EXPECT_EQ(inner.focused(), rows[4]);
  cover.gameObject().SetActive(false);
  Key(KeyCode::DownArrow);
  EXPECT_EQ(inner.focused(), rows[5]);

  popup.gameObject().SetActive(false);
  EXPECT_FALSE(Input::keysHeldByUi());
}

}  // namespace
}  // namespace tb
