// The settings screen driven as a player would: the mouse, the keys and a gamepad, its
// rebinding dialog, and what it leaves in the settings file.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/storage/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_system.h"
#include "screens/settings_screen.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

class SettingsScreenTest : public ::testing::Test {
 protected:
  SettingsScreenTest()
      : input(engine.AddSystem<InputSystem>()), store(std::make_unique<SettingsStore>(dir.path())) {
    Resources::SetRoot(test::AssetDir());
    engine.AddSystem<UiSystem>();
    SettingsStore::SetCurrent(store.get());
    engine.Construct([&] { canvas = &Ui::CreateCanvas(engine, "Menu", 10); });
    screen = &OpenSettingsScreen(&canvas->gameObject(), [this] { ++closed; });
    Frame();
  }
  void Frame(int n = 1) { engine.RunFrames(n); }
  void Key(KeyCode k) {
    input.InjectKey(k, true);
    Frame();
    input.InjectKey(k, false);
    Frame();
  }
  void Pad(GamepadButton b) {
    input.InjectGamepadButton(0, b, true);
    Frame();
    input.InjectGamepadButton(0, b, false);
    Frame();
  }
  void Click(Component& widget, float alongX = 0.5f) {
    RectTransform& r = *widget.GetComponent<RectTransform>();
    const Rect box = r.rect();
    const Vector2 at = r.ScreenPoint({box.x + box.w * alongX, box.y + box.h / 2});
    input.InjectPointer(InputEvent::Type::PointerDown, 0, at);
    Frame();
    input.InjectPointer(InputEvent::Type::PointerUp, 0, at);
    Frame();
  }
  FocusNavigator& Nav() { return *screen->GetComponent<FocusNavigator>(); }
  const SettingsScreen::BindingRow& Row(const char* action) {
    for (const auto& r : screen->rows)
      if (r.action == action) return r;
    return screen->rows.front();
  }
  std::string Label(Button* b) { return b->GetComponentInChildren<Text>(true)->text; }

  test::TempDir dir;
  Engine engine;
  InputSystem& input;
  std::unique_ptr<SettingsStore> store;
  Canvas* canvas = nullptr;
  SettingsScreen* screen = nullptr;
  int closed = 0;
};

TEST_F(SettingsScreenTest, KeysRebindThroughTheDialogAndAConflictSwapsAndIsSaid) {
  screen->ShowPage(SettingsScreen::Page::Controls);
  Nav().Focus(Row("Attack").keys[0]);
  Key(KeyCode::Return);
  ASSERT_TRUE(screen->rebinding());
  EXPECT_NE(screen->dialogTitle->text.find("Attack"), std::string::npos);
  EXPECT_NE(screen->dialogHint->text.find("Now J"), std::string::npos);
  Key(KeyCode::K);  // Throw's key
  EXPECT_FALSE(screen->rebinding());
  EXPECT_EQ(input.map().KeysOf("Attack"), std::vector<KeyCode>{KeyCode::K});
  EXPECT_EQ(input.map().KeysOf("Throw"), std::vector<KeyCode>{KeyCode::J});
  EXPECT_EQ(screen->status->text, "Attack is on K now; Throw took J in exchange");
  EXPECT_EQ(Label(Row("Throw").keys[0]), "J");
  // Kept in the file for the next start.
  SettingsStore again(dir.path());
  InputMap loaded = InputMap::Default();
  loaded.ApplyActionsJson(again.player().bindings);
  EXPECT_EQ(loaded.KeysOf("Attack"), std::vector<KeyCode>{KeyCode::K});

  // The dialog's Escape cancels only the dialog; the next one closes the screen.
  Nav().Focus(Row("Jump").keys[1]);
  Key(KeyCode::Return);
  ASSERT_TRUE(screen->rebinding());
  Key(KeyCode::Escape);
  EXPECT_FALSE(screen->rebinding());
  EXPECT_EQ(input.map().KeysOf("Jump"), (std::vector<KeyCode>{KeyCode::Space, KeyCode::W, KeyCode::UpArrow}));
  EXPECT_EQ(closed, 0);
  Key(KeyCode::Escape);
  EXPECT_EQ(closed, 1);
  Frame();
  EXPECT_EQ(engine.FindObjectOfType<SettingsScreen>(), nullptr);
}

TEST_F(SettingsScreenTest, AGamepadRebindsItsButtonsAndTheButtonThatOpenedTheDialogIsNotTheAnswer) {
  screen->ShowPage(SettingsScreen::Page::Controls);
  Nav().Focus(Row("Jump").pad);
  Pad(GamepadButton::South);  // "Submit": opens the dialog, and must not bind A to Jump again
  ASSERT_TRUE(screen->rebinding());
  Frame(3);
  ASSERT_TRUE(screen->rebinding());
  Pad(GamepadButton::West);
  EXPECT_FALSE(screen->rebinding());
  EXPECT_EQ(input.map().PadOf("Jump"), GamepadButton::West);
  EXPECT_EQ(input.map().PadOf("Attack"), GamepadButton::South);
  EXPECT_EQ(screen->status->text, "Jump is on pad X now; Attack took A in exchange");
  // B backs out of the screen as everywhere else; Start cancels a dialog.
  Nav().Focus(Row("Throw").pad);
  Pad(GamepadButton::South);
  ASSERT_TRUE(screen->rebinding());
  Pad(GamepadButton::Start);
  EXPECT_FALSE(screen->rebinding());
  EXPECT_EQ(input.map().PadOf("Throw"), GamepadButton::North);

  // "Reset to defaults" puts every binding back, in the file too.
  screen->resetBtn->Press();
  EXPECT_EQ(input.map().PadOf("Jump"), GamepadButton::South);
  EXPECT_TRUE(store->player().bindings.empty());
}

TEST_F(SettingsScreenTest, TheMouseAndTheArrowsChangeTheGeneralSettingsAtOnce) {
  // A click at the slider's left end: music off.
  Click(*screen->music, 0.02f);
  EXPECT_FLOAT_EQ(store->player().musicVolume, 0);
  EXPECT_EQ(screen->musicValue->text, "0%");
  // Focused by the keys, the slider takes the arrows as steps of 5%.
  Nav().Focus(screen->effects);
  Key(KeyCode::RightArrow);  // shows the focus when the keys were not in use yet (at full: no step)
  Key(KeyCode::LeftArrow);
  Key(KeyCode::LeftArrow);
  EXPECT_FLOAT_EQ(store->player().effectsVolume, 0.9f);
  Key(KeyCode::DownArrow);  // up and down leave it
  EXPECT_NE(Nav().focused(), screen->effects);

  struct Case {
    Button* button;
    bool PlayerSettings::*field;
    const char* label;
  } toggles[] = {{screen->fullScreen, &PlayerSettings::fullScreen, "On"},
                 {screen->showFps, &PlayerSettings::showFps, "On"},
                 {screen->reducedFlashing, &PlayerSettings::reducedFlashing, "On"},
                 {screen->clock, &PlayerSettings::clockInSeconds, "Seconds"}};
  for (const auto& c : toggles) {
    Click(*c.button);
    EXPECT_TRUE(store->player().*c.field) << c.label;
    EXPECT_EQ(Label(c.button), c.label);
  }
  // The marks are on until switched off.
  EXPECT_EQ(Label(screen->marks), "On");
  Click(*screen->marks);
  EXPECT_FALSE(store->player().showMarks);
  EXPECT_EQ(Label(screen->marks), "Off");
  Click(*screen->frameRate);
  EXPECT_EQ(store->player().frameCap, 30);
  EXPECT_EQ(Label(screen->frameRate), "30 fps");
  Click(*screen->windowSize);
  EXPECT_EQ(store->player().windowWidth, 1600);

  SettingsStore again(dir.path());
  EXPECT_EQ(again.player(), store->player());
}

TEST_F(SettingsScreenTest, TheScreenItOpensOverWaitsForItsKeysUntilItCloses) {
  screen->Close();
  Frame();
  FocusNavigator* below = nullptr;
  engine.Construct([&] {
    RectTransform& menu = Ui::CreateRect(canvas->transform(), "MenuButtons", Ui::kCenter, {0, 0}, {100, 100});
    below = &menu.gameObject().AddComponent<FocusNavigator>();
  });
  SettingsScreen& again = OpenSettingsScreen(&canvas->gameObject(), [] {});
  ASSERT_EQ(below->overlays.size(), 1u);
  EXPECT_EQ(below->overlays[0], &again.gameObject());
  again.Close();
  EXPECT_TRUE(below->overlays.empty());
}

}  // namespace
}  // namespace tb
