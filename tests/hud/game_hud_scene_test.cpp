// The scene that shows the HUD over a fight: the HUD starts the match on an arena with the
// player and three dummies, and once the clock has run out the next match loads. The
// keyboard, a gamepad and the move joystick reach the player's fighter there.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/game_hud_scene.h"
#include "common/config.h"
#include "fighters/player.h"
#include "fighters/training_dummy.h"
#include "hud/game_ui.h"
#include "match/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/input/input_system.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/screen.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "platform/storage/player_prefs.h"
#include "progression/player_data.h"
#include "progression/string_define.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

TEST(GameHudScene, HudStartsTheFightAndTheNextMatchFollowsTheTimeOut) {
  Resources::SetRoot(test::AssetDir());
  PlayerPrefs::OpenInMemory();
  Config::Reset();
  PlayerData::ResetInstance();
  LogCapture log;
  Engine engine;
  RegisterGameHudScene(engine);
  engine.scenes().LoadScene(kGameHudScene);
  engine.RunFrames(5, 0.02f);
  ASSERT_NE(GameUI::instance(), nullptr);
  ASSERT_NE(Player::instance(), nullptr);
  std::vector<TrainingDummy*> dummies;
  engine.FindObjectsOfType<TrainingDummy>(dummies);
  EXPECT_EQ(dummies.size(), 3u);
  EXPECT_EQ(GameManager::instance()->characters.size(), 4u);
  EXPECT_EQ(GameManager::instance()->skinAvatarSprites.size(), 4u);
  EXPECT_EQ(GameManager::instance()->gameState, GameState::None);

  engine.RunFrames(200, 0.02f);  // curtain, banner, start
  EXPECT_EQ(GameManager::instance()->gameState, GameState::Playing);
  EXPECT_LT(GameManager::instance()->GetGameTime(), 450);

  // 45 s of clock, then a few seconds on the decided match, then a fresh scene.
  const int first = GameUI::instance()->GetInstanceID();
  engine.RunFrames(50 * 45 + 50, 0.02f);
  EXPECT_EQ(GameManager::instance()->gameState, GameState::End);
  engine.RunFrames(200, 0.02f);
  ASSERT_NE(GameUI::instance(), nullptr);
  EXPECT_NE(GameUI::instance()->GetInstanceID(), first);
  EXPECT_EQ(PlayerPrefs::GetInt(StringDefine::LAST_PLAY_TURN, 0), 2);
  EXPECT_EQ(GameManager::instance()->GetGameTime(), 450);
  EXPECT_EQ(GameManager::instance()->gameState, GameState::None);
  ASSERT_NE(Player::instance(), nullptr);
  EXPECT_TRUE(Player::instance()->IsLive());
  EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Exception), 0);
  for (const auto& l : log.lines())
    if (l.level > LogLevel::Info) ADD_FAILURE() << l.text;
}

// The game-hud scene on a 1280x720 screen with input and widgets, run until the match plays
// and the player stands on the arena.
class HudSceneInput : public ::testing::Test {
 protected:
  HudSceneInput() : input(engine.AddSystem<InputSystem>()) {
    engine.AddSystem<UiSystem>();
    Screen::SetSize(1280, 720);
    Resources::SetRoot(test::AssetDir());
    PlayerPrefs::OpenInMemory();
    Config::Reset();
    PlayerData::ResetInstance();
    RegisterGameHudScene(engine);
    engine.scenes().LoadScene(kGameHudScene);
  }
  Player& StartPlaying() {
    for (int i = 0; i < 400 && !Playing(); ++i) engine.RunFrames(1, 0.02f);
    EXPECT_TRUE(Playing());
    Player* p = Player::instance();
    EXPECT_NE(p, nullptr);
    for (int i = 0; i < 100 && !(p->IsOnGround() && p->characterState == CharacterState::Idle); ++i)
      engine.RunFrames(1, 0.02f);
    return *p;
  }
  static bool Playing() { return GameManager::instance() && GameManager::instance()->gameState == GameState::Playing; }
  void Frames(int n) { engine.RunFrames(n, 0.02f); }

  LogCapture log;
  Engine engine;
  InputSystem& input;
};

TEST_F(HudSceneInput, KeyboardAndGamepadReachThePlayerOutsidePractice) {
  struct Case {
    const char* name;
    std::function<void(InputSystem&, bool)> press;  // down, then up
    std::function<bool(Player&)> done;
    int attackCalls = 0;  // attack requests the press makes
  } cases[] = {
      {"D walks right", [](InputSystem& in, bool d) { in.InjectKey(KeyCode::D, d); },
       [](Player& p) { return p.axisX == 1 && p.characterState == CharacterState::Move; }},
      {"the left stick walks left",
       [](InputSystem& in, bool d) { in.InjectGamepadAxis(0, GamepadAxis::LeftX, d ? -1.0f : 0.0f); },
       [](Player& p) { return p.axisX == -1 && p.characterState == CharacterState::Move; }},
      {"Space jumps", [](InputSystem& in, bool d) { in.InjectKey(KeyCode::Space, d); },
       [](Player& p) { return p.jumpCnt == 1; }},
      {"the South button jumps", [](InputSystem& in, bool d) { in.InjectGamepadButton(0, GamepadButton::South, d); },
       [](Player& p) { return p.jumpCnt == 1; }},
      {"J attacks", [](InputSystem& in, bool d) { in.InjectKey(KeyCode::J, d); },
       [](Player& p) { return p.characterState == CharacterState::Attack; }, 1},
      {"the West button attacks", [](InputSystem& in, bool d) { in.InjectGamepadButton(0, GamepadButton::West, d); },
       [](Player& p) { return p.characterState == CharacterState::Attack; }, 1},
      {"K throws the weapon", [](InputSystem& in, bool d) { in.InjectKey(KeyCode::K, d); },
       [](Player& p) { return p.characterState == CharacterState::ThrowWeapon; }},
      {"2 fires a skill", [](InputSystem& in, bool d) { in.InjectKey(KeyCode::Alpha2, d); },
       [](Player& p) { return p.characterState == CharacterState::SkillAttack; }},
  };
  Player& p = StartPlaying();
  p.hasItemType = ItemType::Sword;  // something to throw
  // The skill keys press the skill buttons, which cool down for 5 s from the start.
  Frames(260);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(p.IsLive());
    log.Clear();
    c.press(input, true);
    bool reached = false;
    for (int i = 0; i < 10 && !reached; ++i) {
      Frames(1);
      reached = c.done(p);
    }
    EXPECT_TRUE(reached) << EnumName(p.characterState) << " axis " << p.axisX;
    // One press is one request, however many ways it could reach the fighter.
    EXPECT_EQ(log.CountContaining("AttackBtnClicked"), c.attackCalls);
    c.press(input, false);
    // Back to standing before the next case.
    for (int i = 0; i < 400 && !(p.IsOnGround() && p.characterState == CharacterState::Idle && p.doneAttack); ++i)
      Frames(1);
    ASSERT_EQ(p.characterState, CharacterState::Idle);
    if (p.hasItemType == ItemType::None) p.hasItemType = ItemType::Sword;
  }
  // The attack release came through too.
  EXPECT_TRUE(p.attackBtnUp);
}

TEST_F(HudSceneInput, TheMoveStickSteersClampsAtItsRimAndStopsTheFighterOnRelease) {
  Player& p = StartPlaying();
  // The dummies never answer: the player walks wherever the stick sends it.
  std::vector<TrainingDummy*> dummies;
  engine.FindObjectsOfType<TrainingDummy>(dummies);
  for (TrainingDummy* d : dummies) d->reach = 0;
  Joystick* stick = nullptr;
  std::vector<Joystick*> sticks;
  engine.FindObjectsOfType<Joystick>(sticks);
  ASSERT_EQ(sticks.size(), 1u);
  stick = sticks[0];
  Image* left = GameUI::instance()->leftBtnImg;
  Image* right = GameUI::instance()->rightBtnImg;
  ASSERT_TRUE(left && right);
  EXPECT_FLOAT_EQ(left->color.a, 0.55f);
  EXPECT_FLOAT_EQ(right->color.a, 0.55f);

  // The stick's centre on screen, between the two arrows, and its radius.
  const Rect area = stick->rectTransform().rect();
  ASSERT_GT(area.w, 0);
  const Vector2 centre{24 + area.w / 2, 20 + area.h / 2};
  const float radius = stick->background->rect().w / 2;

  // A press on the right arrow already walks right.
  const float startX = p.transform().position().x;
  input.InjectPointer(InputEvent::Type::PointerDown, 1, {centre.x + 0.8f * radius, centre.y});
  Frames(20);
  EXPECT_TRUE(p.controlByBtn && p.movePressed && !p.moveLeft);
  EXPECT_GT(p.transform().position().x, startX + 0.5f);
  EXPECT_FLOAT_EQ(right->color.a, 1.0f);
  EXPECT_FLOAT_EQ(left->color.a, 0.55f);

  struct Case {
    const char* name;
    Vector2 offset;  // from the centre, in radii
    bool left;
  } cases[] = {
      {"dragged far left, past the rim", {-3, 0}, true},
      {"straight up", {0, 1}, false},
      {"straight down", {0, -1}, false},
      {"down and left", {-0.5f, -0.5f}, true},
      {"up and right", {0.5f, 0.5f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    input.InjectPointer(InputEvent::Type::PointerMove, 1, centre + c.offset * radius);
    Frames(1);
    EXPECT_EQ(p.moveLeft, c.left);
    EXPECT_TRUE(p.movePressed);
    EXPECT_FLOAT_EQ((c.left ? left : right)->color.a, 1.0f);
    EXPECT_FLOAT_EQ((c.left ? right : left)->color.a, 0.55f);
    // The handle never leaves the rim.
    EXPECT_LE(stick->handle->anchoredPosition().Magnitude(), radius * stick->handleRange + 1e-3f);
  }
  input.InjectPointer(InputEvent::Type::PointerMove, 1, centre + Vector2{-3, 0} * radius);
  Frames(1);
  EXPECT_FLOAT_EQ(stick->Horizontal(), -1.0f);

  // Let go: the fighter is released to the (idle) keyboard and comes to a stop.
  input.InjectPointer(InputEvent::Type::PointerUp, 1, centre + Vector2{-3, 0} * radius);
  Frames(1);
  EXPECT_FALSE(p.controlByBtn || p.movePressed);
  EXPECT_FLOAT_EQ(left->color.a, 0.55f);
  EXPECT_FLOAT_EQ(right->color.a, 0.55f);
  Frames(10);
  EXPECT_EQ(p.axisX, 0);
  EXPECT_EQ(p.characterState, CharacterState::Idle);
  EXPECT_NEAR(p.rb2D()->velocity().x, 0, 1e-3);
}

}  // namespace
}  // namespace tb
