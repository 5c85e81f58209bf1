// Pausing a match: Esc, Start or a lost focus stop the match under the pause panel (time,
// the clock, the sound) and Esc lets it go on as it stood; a rewarded ad keeps the screen;
// a skill's freeze survives a pause; Give up ends the match as the respawn panel's does.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/game_scene.h"
#include "app/headless_game_systems.h"
#include "common/config.h"
#include "fighters/character.h"
#include "fighters/player.h"
#include "hud/game_ui.h"
#include "hud/hud_panels.h"
#include "match/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/button.h"
#include "progression/player_data.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_factory.h"
#include "screens/pause_panel.h"
#include "screens/settings_screen.h"
#include "screens/screen_kit.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

class GamePauseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot(test::AssetDir());
    PlayerPrefs::OpenInMemory();
    Config::Reset();
    PlayerData::ResetInstance();
    Time::SetTimeScale(1);
    EngineDef def;
    def.seed = 4;
    engine = std::make_unique<Engine>(std::move(def));
    test::AddHeadlessGameSystems(*engine);
    engine->scenes().Register(kGameScene, [this](Engine& e) {
      if (beforeMatch_) beforeMatch_(e);
      BuildGameScene(e, options_);
    });
    engine->scenes().LoadScene(kGameScene);
    // Through the curtain and the banner to the start signal.
    for (int i = 0; i < 600 && (!gm() || gm()->gameState != GameState::Playing); ++i) engine->Frame(1.0f / 60);
    ASSERT_TRUE(gm() && gm()->gameState == GameState::Playing);
    std::vector<PausePanel*> found;
    engine->FindObjectsOfType(found);
    ASSERT_EQ(found.size(), 1u);
    pause = found[0];
  }
  void TearDown() override { Time::SetTimeScale(1); }

  GameManager* gm() { return GameManager::instance(); }
  InputSystem& input() { return *engine->GetSystem<InputSystem>(); }
  void Frames(int n) { engine->RunFrames(n, 1.0f / 60); }
  void Tap(KeyCode key) {
    input().InjectKey(key, true);
    Frames(1);
    input().InjectKey(key, false);
    Frames(1);
  }
  void LoseFocus() {
    InputEvent e;
    e.type = InputEvent::Type::FocusLost;
    input().Inject(e);
    Frames(1);
  }
  bool Shown() const { return pause->panel->activeInHierarchy(); }

  LogCapture quiet;
  GameSceneOptions options_;
  std::function<void(Engine&)> beforeMatch_;  // builds what the scene holds before the match
  std::unique_ptr<Engine> engine;
  PausePanel* pause = nullptr;
};

// A screen that closes itself the moment Esc goes down, as a settings screen may.
class CloseOnCancel final : public Component {
 public:
  void Update() override {
    if (Input::GetButtonDown("Cancel")) gameObject().SetActive(false);
  }
};

// A settings screen over the panel, made before the match or after it: so it reads Esc
// before or after the panel does.
class GamePauseWithSettingsTest : public GamePauseTest, public ::testing::WithParamInterface<bool> {
 protected:
  GamePauseWithSettingsTest() {
    auto make = [this](Engine& e) {
      Canvas& canvas = Ui::CreateCanvas(e, "Settings", 150);
      ScreenKit::Blocker(canvas.transform(), "Dim", 0.5f);
      canvas.gameObject().AddComponent<CloseOnCancel>();
      settings = &canvas.gameObject();
      settings->SetActive(false);
    };
    if (GetParam()) beforeMatch_ = make;
    options_.onSettings = [this, make] {
      if (!settings) make(*engine);
      settings->SetActive(true);
    };
  }
  GameObject* settings = nullptr;
};

TEST_F(GamePauseTest, EscOrStartStopsTheClockAndTheSameKeyLetsItGoOn) {
  EXPECT_TRUE(pause->settingsBtn->gameObject().activeSelf());  // the game's settings screen
  struct Case {
    const char* name;
    bool pad;
    KeyCode key;  // the pause key in force
    const char* hint;
  } cases[] = {{"Esc", false, KeyCode::Escape, "Escape: back to the match"},
               {"the pad's Start", true, KeyCode::None, "Start or B: back to the match"},
               {"a pause key remapped to P", false, KeyCode::P, "P: back to the match"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.key != KeyCode::None) {
      InputMap& map = input().map();
      map.buttons[static_cast<size_t>(map.FindButton(PausePanel::kPauseButton))].keys = {c.key};
    }
    auto press = [&] {
      if (c.pad) {
        input().InjectGamepadButton(0, GamepadButton::Start, true);
        Frames(1);
        input().InjectGamepadButton(0, GamepadButton::Start, false);
        Frames(1);
      } else {
        Tap(c.key);
      }
    };
    Frames(30);
    press();
    ASSERT_TRUE(pause->paused());
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Time::TimeScale(), 0);
    // The way back, for the hand on the keys or the pad.
    EXPECT_EQ(pause->hintTxt->text, c.hint);
    const int ticks = gm()->gameTime;
    std::vector<Vector3> at;
    for (MatchFighter* f : gm()->characters) at.push_back(f->transform().position());
    Frames(180);
    EXPECT_EQ(gm()->gameTime, ticks);  // three seconds on the panel cost the match nothing
    std::vector<Vector3> after;
    for (MatchFighter* f : gm()->characters) after.push_back(f->transform().position());
    EXPECT_EQ(after, at);  // nobody moved, bots included
    press();
    EXPECT_FALSE(pause->paused());
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Time::TimeScale(), 1);
    Frames(60);
    EXPECT_LT(gm()->gameTime, ticks);
  }
}

TEST_F(GamePauseTest, LosingTheFocusPausesAndResumeWaitsForTheKeyToBeLetGo) {
  LoseFocus();
  ASSERT_TRUE(pause->paused());
  // Return on the focused Resume: the panel stays over the match until Return is up, so the
  // screens under it never see the press.
  input().InjectKey(KeyCode::Return, true);
  Frames(2);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Time::TimeScale(), 0);
  input().InjectKey(KeyCode::Return, false);
  Frames(1);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Time::TimeScale(), 1);
}

TEST_F(GamePauseTest, ARewardedAdKeepsTheScreenAndAFocusLostUnderItPausesAfterIt) {
  // What a rewarded ad sets while it shows.
  Config::ShowingRewardedAd = Config::PauseGame = true;
  Time::SetTimeScale(0);
  Tap(KeyCode::Escape);
  EXPECT_FALSE(pause->paused());
  LoseFocus();
  EXPECT_FALSE(pause->paused());
  EXPECT_FALSE(pause->CanPause());
  // The ad closes: the player who left meets a paused match.
  Config::ShowingRewardedAd = Config::PauseGame = false;
  Time::SetTimeScale(1);
  Frames(1);
  EXPECT_TRUE(pause->paused());
  EXPECT_EQ(Time::TimeScale(), 0);
}

TEST_F(GamePauseTest, ASkillFreezeWaitsUnderThePauseAndGoesOnAfterIt) {
  ASSERT_NE(Player::instance(), nullptr);
  gm()->SlowMotionActionCharacters(Player::instance(), true);
  Tap(KeyCode::Escape);
  ASSERT_TRUE(pause->paused());
  Tap(KeyCode::Escape);
  EXPECT_FALSE(pause->paused());
  EXPECT_TRUE(Config::PauseBySkill);  // the freeze is the skill's to end
  const int ticks = gm()->gameTime;
  Frames(30);
  EXPECT_EQ(gm()->gameTime, ticks);
  gm()->SlowMotionActionCharacters(Player::instance(), false);
  Frames(30);
  EXPECT_LT(gm()->gameTime, ticks);
}

TEST_F(GamePauseTest, GiveUpEndsTheMatchAndNothingPausesADecidedOne) {
  Tap(KeyCode::Escape);
  ASSERT_TRUE(pause->paused());
  pause->giveUpBtn->Press();
  EXPECT_FALSE(pause->paused());
  EXPECT_EQ(Time::TimeScale(), 1);
  EXPECT_EQ(gm()->gameState, GameState::End);
  EXPECT_EQ(gm()->outcome().ending, MatchEnding::GaveUp);
  EXPECT_TRUE(gm()->fakeDamage);
  Tap(KeyCode::Escape);
  EXPECT_FALSE(pause->paused());
  EXPECT_FALSE(pause->pauseBtn->gameObject().activeSelf());
}

TEST_F(GamePauseTest, OverTheRespawnPanelEscPausesAndGiveUpIsThePanelsOwn) {
  ASSERT_NE(Player::instance(), nullptr);
  Player::instance()->Die(true, false);
  GameUI* ui = GameUI::instance();
  ASSERT_TRUE(ui && ui->respawnUI);
  GameObject& respawn = ui->respawnUI->panelObject();
  Frames(150);  // the panel and its buttons, a second after the first offer
  ASSERT_TRUE(respawn.activeInHierarchy());
  // Esc is also the respawn panel's Give up: under the pause panel it gives nothing up.
  Tap(KeyCode::Escape);
  ASSERT_TRUE(pause->paused());
  Tap(KeyCode::Escape);
  EXPECT_FALSE(pause->paused());
  Frames(5);
  EXPECT_NE(gm()->gameState, GameState::End);
  Tap(KeyCode::Escape);
  pause->giveUpBtn->Press();
  EXPECT_EQ(gm()->outcome().ending, MatchEnding::GaveUp);
  EXPECT_FALSE(respawn.activeInHierarchy());  // gone, as after its own Give up
}

TEST_F(GamePauseTest, EscThatClosesTheWardrobeDoesNotPauseToo) {
  GameUI* ui = GameUI::instance();
  ASSERT_TRUE(ui && ui->changeSkinBtn && ui->changeSkinPopup);
  ui->changeSkinBtn->Press();
  Frames(30);
  ASSERT_TRUE(ui->changeSkinPopup->panelObject().activeInHierarchy());
  Tap(KeyCode::Escape);
  EXPECT_FALSE(ui->changeSkinPopup->panelObject().activeInHierarchy());
  EXPECT_FALSE(pause->paused());
  Tap(KeyCode::Escape);  // now the match's
  EXPECT_TRUE(pause->paused());
}

TEST_F(GamePauseTest, ThePauseButtonIsUnderTheWardrobeAndTheSpin) {
  // It sits in the HUD's row of round buttons; the popups those buttons open cover it.
  GameUI* ui = GameUI::instance();
  ASSERT_TRUE(ui && ui->changeSkinBtn && pause->pauseBtn);
  UiSystem& widgets = *engine->GetSystem<UiSystem>();
  const Vector2 at = pause->pauseBtn->GetComponent<RectTransform>()->ScreenCenter();
  EXPECT_EQ(widgets.HandlerAt(at), pause->pauseBtn);
  ui->changeSkinBtn->Press();
  Frames(30);
  ASSERT_TRUE(ui->changeSkinPopup->panelObject().activeInHierarchy());
  EXPECT_NE(widgets.HandlerAt(at), pause->pauseBtn);
  Tap(KeyCode::Escape);
  EXPECT_EQ(widgets.HandlerAt(at), pause->pauseBtn);
}

TEST_P(GamePauseWithSettingsTest, EscOverTheSettingsClosesOnlyThem) {
  Tap(KeyCode::Escape);
  ASSERT_TRUE(pause->paused());
  ASSERT_TRUE(pause->settingsBtn->gameObject().activeSelf());
  pause->settingsBtn->Press();
  ASSERT_TRUE(settings && settings->activeSelf());
  Frames(2);
  Tap(KeyCode::Escape);
  EXPECT_FALSE(settings->activeSelf());
  EXPECT_TRUE(pause->paused());  // back on the panel, still paused
  Tap(KeyCode::Escape);
  EXPECT_FALSE(pause->paused());
}

TEST_F(GamePauseTest, TheGamesSettingsOpenOverThePanelAndEscGoesBackToIt) {
  Tap(KeyCode::Escape);
  ASSERT_TRUE(pause->paused());
  pause->settingsBtn->Press();
  Frames(2);
  SettingsScreen* screen = engine->FindObjectOfType<SettingsScreen>();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->gameObject().activeInHierarchy());
  Tap(KeyCode::Escape);
  Frames(2);
  EXPECT_EQ(engine->FindObjectOfType<SettingsScreen>(), nullptr);  // it takes itself away
  EXPECT_TRUE(pause->paused());  // back on the panel, the match still still
  Tap(KeyCode::Escape);
  EXPECT_FALSE(pause->paused());
}

INSTANTIATE_TEST_SUITE_P(EitherReadsEscFirst, GamePauseWithSettingsTest, ::testing::Bool());

}  // namespace
}  // namespace tb
