// The match HUD on the headless engine with a stepped clock: the start sequence, the match
// length over scene starts, the clock's pauses and its last ticks, the buttons, the throw
// button, the win counts across a colour change, and the respawn offer.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/config.h"
#include "common/event_dispatcher.h"
#include "fighters/fight_fixture.h"
#include "fighters/player.h"
#include "hud/game_hud_builder.h"
#include "hud/game_ui.h"
#include "platform/storage/settings.h"
#include "hud/hud_panels.h"
#include "hud/move_ui_control.h"
#include "hud/ui_util.h"
#include "match/game_manager.h"
#include "platform/anim/skeleton_graphic.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/core/engine.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/equipment_util.h"
#include "progression/game_data.h"
#include "progression/player_data.h"
#include "progression/string_define.h"
#include "progression/weapon_stat.h"

namespace tb {
namespace {

// The respawn offer as the HUD sees it: it records what it was asked to offer.
class RecordingRespawnPanel final : public Component, public RespawnPanel {
 public:
  GameObject& panelObject() override { return gameObject(); }
  void Show(bool respawn, bool giveUp) override { offers.emplace_back(respawn, giveUp); }
  std::vector<std::pair<bool, bool>> offers;  // (respawn, give up)
};

class CountingMatchEnd final : public MatchEnd {
 public:
  void EndGame(const MatchOutcome&) override { ++ends; }
  int ends = 0;
};

// A game scene: the fight fixture's services and ground, a match controller and the HUD.
class HudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CharacterData::CharacterWin.clear();
    fx.AddGround(-12, 12);
  }
  void TearDown() override { CharacterData::CharacterWin.clear(); }

  // Builds the controller, the HUD and its respawn panel; the fighters added so far join
  // the match. `readySkeleton` replaces the banner's animation asset.
  void Build(const char* readySkeleton = nullptr) {
    fx.engine.Construct([&] {
      game = &fx.engine.CreateObject("GameManager").AddComponent<GameManager>();
      game->fakeDamage = false;
      GameObject& panel = fx.engine.CreateObject("Respawn");
      respawn = &panel.AddComponent<RecordingRespawnPanel>();
      panel.SetActive(false);
      ui = &BuildGameHud(fx.engine);
      ui->respawnUI = respawn;
      ui->matchEnd = &end;
      if (readySkeleton)
        ui->countDownPanel->transform().GetChild(0)->gameObject().GetComponent<SkeletonGraphic>()->skeletonPath =
            readySkeleton;
    });
    for (Character* c : fighters) game->characters.push_back(c);
  }
  Player& AddPlayer() {
    Player& p = fx.AddPlayer({0, 0.05f});
    fighters.push_back(&p);
    return p;
  }
  void AddBots(int n) {
    for (int i = 0; i < n; ++i) fighters.push_back(&fx.AddBot({3.0f + 2.0f * static_cast<float>(i), 0.05f}));
  }
  // Runs the curtain and the banner until the HUD gives the start signal.
  void StartMatch() {
    ASSERT_TRUE(fx.StepUntil([&] { return game->gameState == GameState::Playing; }, 300));
    fx.Step();
  }
  // Steps until the clock reads `ticks` (it must be running).
  void RunClockTo(int ticks) {
    ASSERT_TRUE(fx.StepUntil([&] { return game->GetGameTime() <= ticks; }, 3000)) << game->GetGameTime();
  }
  static float Alpha(const Image* img) { return img->color.a; }

  test::FightFixture fx;
  std::vector<Character*> fighters;
  GameManager* game = nullptr;
  GameUI* ui = nullptr;
  RecordingRespawnPanel* respawn = nullptr;
  CountingMatchEnd end;
};

TEST_F(HudTest, CurtainThenLevelBannerThenStartSignal) {
  PlayerData::instance().SetLevel(4);
  Build();
  fx.Step();
  EXPECT_TRUE(ui->faderRect->gameObject().activeSelf());
  EXPECT_FALSE(ui->countDownPanel->activeSelf());

  // The curtain takes 1.2 s; then the banner shows the player's level.
  fx.StepSeconds(1.3f);
  EXPECT_FALSE(ui->faderRect->gameObject().activeSelf());
  ASSERT_TRUE(ui->countDownPanel->activeSelf());
  EXPECT_EQ(ui->countDownToStartGameTxt->text, "Level 4");
  EXPECT_EQ(game->gameState, GameState::None);
  EXPECT_FALSE(game->clockRunning());

  // The ready animation (1.8 s) and half a second more: the match starts and the clock runs.
  fx.StepSeconds(1.8f);
  EXPECT_EQ(game->gameState, GameState::None);
  fx.StepSeconds(0.6f);
  EXPECT_EQ(game->gameState, GameState::Playing);
  EXPECT_FALSE(ui->countDownPanel->activeSelf());
  EXPECT_TRUE(game->clockRunning());
  int before = game->GetGameTime();
  fx.StepSeconds(2);
  EXPECT_EQ(game->GetGameTime(), before - 20);
  EXPECT_EQ(ui->countDownToEndGameTxt->text, std::to_string(game->GetGameTime()));
  EXPECT_EQ(GameUI::instance(), ui);
  EXPECT_EQ(Config::BannerPlace, "Game");
  EXPECT_FALSE(Config::OpenAdFirstShow);
}

TEST(HudClockTextTest, TicksByDefaultOrWholeSecondsRoundedUp) {
  struct Case {
    int ticks;
    bool seconds;
    const char* text;
  } cases[] = {{450, false, "450"}, {449, false, "449"}, {0, false, "0"},   {450, true, "45"},
               {449, true, "45"},   {441, true, "45"},   {440, true, "44"}, {1, true, "1"},
               {0, true, "0"},      {-3, true, "0"}};
  for (const auto& c : cases) EXPECT_EQ(GameUI::ClockText(c.ticks, c.seconds), c.text) << c.ticks;
}

TEST_F(HudTest, TheClockShowsSecondsWhenThePlayerAsksEvenMidMatch) {
  SettingsStore store;
  SettingsStore::SetCurrent(&store);
  Build();
  StartMatch();
  fx.StepSeconds(1);
  const int ticks = game->GetGameTime();
  EXPECT_EQ(ui->countDownToEndGameTxt->text, std::to_string(ticks));
  // Changed while the clock stands still (a paused match): the text follows at once.
  Config::PauseGame = true;
  store.Change([](PlayerSettings& p) { p.clockInSeconds = true; });
  fx.Step(2);
  EXPECT_EQ(game->GetGameTime(), ticks);
  EXPECT_EQ(ui->countDownToEndGameTxt->text, std::to_string((ticks + 9) / 10));
  Config::PauseGame = false;
  SettingsStore::SetCurrent(nullptr);
}

TEST_F(HudTest, MatchStartsEvenWhenTheReadyAnimationIsMissing) {
  Build("skeletons/no_such_banner.json");
  StartMatch();
  EXPECT_TRUE(game->clockRunning());
  EXPECT_FALSE(ui->countDownPanel->activeSelf());
  EXPECT_GE(fx.log.Count(LogLevel::Error), 1);
}

// The clock's rules are the controller's (tests/match); the HUD shows its number to the last
// tick and hands the time-up to the end screen once.
TEST_F(HudTest, LastTenSecondsSoundTimeUpElevenTimesThenTheMatchEndsByTime) {
  Build();
  auto& audio = dynamic_cast<HeadlessAudioBackend&>(AudioSystem::Of(fx.engine).backend());
  int endByTime = 0;
  auto onEnd = Handler<EventID::EndGameByEndTime>::FromFunction([&](Component*, const NoPayload&) { ++endByTime; });
  EventDispatcher::Instance->RegisterListener(onEnd);
  StartMatch();
  ASSERT_GT(game->GetGameTime(), 445);  // a full-length match has just begun

  // The clock value each time a sound starts (nothing else makes sounds here).
  std::vector<int> soundedAt;
  int plays = audio.playsStarted();
  while (game->clockRunning() && soundedAt.size() < 20) {
    fx.Step();
    if (audio.playsStarted() != plays) soundedAt.push_back(game->GetGameTime());
    plays = audio.playsStarted();
  }
  EXPECT_EQ(soundedAt, (std::vector<int>{100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 0}));
  EXPECT_EQ(game->GetGameTime(), 0);
  EXPECT_EQ(endByTime, 1);
  EXPECT_EQ(end.ends, 1);
  EXPECT_EQ(game->gameState, GameState::End);
  fx.StepSeconds(1);
  EXPECT_EQ(endByTime, 1);
  EXPECT_EQ(ui->countDownToEndGameTxt->text, "0");
  EventDispatcher::Instance->RemoveListener(onEnd);
}

TEST_F(HudTest, AWinStopsTheClockAndRunsTheEndOnce) {
  Build();
  StartMatch();
  fx.StepSeconds(1);
  game->GiveUp();
  int stoppedAt = game->GetGameTime();
  fx.StepSeconds(2);
  EXPECT_FALSE(game->clockRunning());
  EXPECT_EQ(game->GetGameTime(), stoppedAt);
  EXPECT_EQ(end.ends, 1);
}

TEST_F(HudTest, ButtonsReachOnlyALivePlayerButAlwaysShowThePress) {
  Player& p = AddPlayer();
  AddBots(2);
  Build();
  StartMatch();

  struct Case {
    const char* name;
    void (GameUI::*down)();
    void (GameUI::*up)();
    Image* GameUI::*icon;
  } cases[] = {
      {"jump", &GameUI::JumpBtnDown, &GameUI::JumpBtnUp, &GameUI::jumpBtnImg},
      {"attack", &GameUI::LightAttackBtnDown, &GameUI::LightAttackBtnUp, &GameUI::lightAttackBtnImg},
      {"throw", &GameUI::SkillAttackDown, &GameUI::SkillAttackUp, &GameUI::skillAttackBtnImg},
  };
  // Each icon is its own button's.
  EXPECT_EQ(ui->jumpBtnImg->transform().parent(), &ui->jumpBtn->transform());
  EXPECT_EQ(ui->lightAttackBtnImg->transform().parent(), &ui->lightAttackBtn->transform());

  // Alive: the right button moves the fighter. The move area is a stick, whose arrows are
  // its own: the handlers leave them alone.
  fx.Step();
  ui->RightBtnDown();
  EXPECT_TRUE(p.controlByBtn && p.movePressed && !p.moveLeft);
  EXPECT_FLOAT_EQ(Alpha(ui->rightBtnImg), 0.55f);
  ui->RightBtnUp();
  EXPECT_FALSE(p.controlByBtn);

  // Dead (the match goes on, two bots left): every press dims its icon and does nothing else.
  p.AddHp(true, -p.currentHp, false);
  ASSERT_FALSE(p.IsLive());
  ASSERT_EQ(Player::instance(), nullptr);
  MatchFighter::SetPlayerFighter(&p);  // also a fighter still named the player's while it lies dead
  for (const Case& c : cases) {
    for (Player* named : {static_cast<Player*>(nullptr), &p}) {
      MatchFighter::SetPlayerFighter(named);
      std::invoke(c.down, *ui);
      EXPECT_FLOAT_EQ(Alpha(ui->*c.icon), 0.7f) << c.name;
      EXPECT_FALSE(p.controlByBtn || p.movePressed || p.isPressedJump || p.attackBtnDown) << c.name;
      EXPECT_EQ(p.characterState, CharacterState::Die) << c.name;
      std::invoke(c.up, *ui);
      EXPECT_FLOAT_EQ(Alpha(ui->*c.icon), 1.0f) << c.name;
    }
  }
  MatchFighter::SetPlayerFighter(nullptr);
}

// The move stick lights the arrow it points to and its knob while pushed, dims them at rest,
// and moves the fighter only while it lives; a touch while it is dead changes only pictures.
TEST_F(HudTest, MoveStickLightsItsPicturesButMovesOnlyALivePlayer) {
  Player& p = AddPlayer();
  AddBots(2);
  Build();
  StartMatch();
  std::vector<MoveUIControl*> moves;
  fx.engine.FindObjectsOfType(moves);
  ASSERT_EQ(moves.size(), 1u);
  MoveUIControl& move = *moves[0];
  Joystick& stick = *move.floatingJoystick;
  ASSERT_EQ(move.leftBtnImg, ui->leftBtnImg);
  ASSERT_EQ(move.rightBtnImg, ui->rightBtnImg);
  ASSERT_NE(move.handleImg, nullptr);
  EXPECT_EQ(ui->leftBtn, nullptr);
  auto touch = [&](Image* arrow) {
    PointerEventData e;
    e.pointerId = 7;
    e.canvasPosition = arrow->rectTransform().LocalToCanvas().Apply(arrow->rectTransform().rect().Center());
    stick.OnPointerDown(e);
    fx.Step();
  };
  auto lift = [&] {
    PointerEventData e;
    e.pointerId = 7;
    stick.OnPointerUp(e);
    fx.Step();
  };
  struct Pictures {
    float left, right, knob;
  };
  auto pictures = [&] { return Pictures{Alpha(move.leftBtnImg), Alpha(move.rightBtnImg), Alpha(move.handleImg)}; };
  auto expect = [&](Pictures want, const char* when) {
    const Pictures got = pictures();
    EXPECT_FLOAT_EQ(got.left, want.left) << when;
    EXPECT_FLOAT_EQ(got.right, want.right) << when;
    EXPECT_FLOAT_EQ(got.knob, want.knob) << when;
  };
  expect({0.55f, 0.55f, 0.55f}, "at rest");

  for (bool alive : {true, false}) {
    SCOPED_TRACE(alive ? "alive" : "dead");
    if (!alive) {
      p.AddHp(true, -p.currentHp, false);
      ASSERT_FALSE(p.IsLive());
      ui->controlRect->SetActive(true);  // a touch that lands as the fighter falls
      MatchFighter::SetPlayerFighter(&p);  // still named the player's while it lies dead
      p.MoveBtnLeave();
    }
    touch(move.leftBtnImg);
    expect({1, 0.55f, 1}, "pushed left");
    EXPECT_EQ(p.movePressed && p.moveLeft, alive);
    touch(move.rightBtnImg);  // one finger steers: another press changes nothing
    expect({1, 0.55f, 1}, "pressed again while held");
    lift();
    expect({0.55f, 0.55f, 0.55f}, "let go");
    EXPECT_FALSE(p.controlByBtn || p.movePressed);
    touch(move.rightBtnImg);
    expect({0.55f, 1, 1}, "pushed right");
    EXPECT_EQ(p.movePressed && !p.moveLeft, alive);
    lift();
  }
  MatchFighter::SetPlayerFighter(nullptr);
}

TEST_F(HudTest, ThrowButtonFollowsWhatTheFighterMayDo) {
  Build();
  // The call itself: opacity and whether the button takes presses.
  for (bool state : {false, true, false}) {
    ui->CheckThrowWeaponBtn(state);
    EXPECT_FLOAT_EQ(Alpha(ui->skillAttackBtnImg), state ? 1.0f : 0.55f);
    EXPECT_EQ(ui->heavyAttackBtn->interactable(), state);
  }
  // UI_Util leaves an alpha already in place alone and ignores a missing picture.
  ui->skillAttackBtnImg->color = Color{0.2f, 0.4f, 0.6f, 0.55f};
  UI_Util::SetAlpha(ui->skillAttackBtnImg, 0.55f);
  UI_Util::SetAlpha(nullptr, 1);
  EXPECT_EQ(ui->skillAttackBtnImg->color.r, 0.2f);
  UI_Util::SetAlpha(ui->skillAttackBtnImg, 1);
  EXPECT_EQ(ui->skillAttackBtnImg->color.b, 0.6f);
  EXPECT_EQ(ui->skillAttackBtnImg->color.a, 1.0f);
}

TEST_F(HudTest, ThrowButtonIsOnOnlyWithAWeaponOnTheGround) {
  Player& p = AddPlayer();
  AddBots(2);
  Build();
  StartMatch();
  ASSERT_TRUE(p.IsOnGround());
  p.hasItemType = ItemType::None;
  fx.Step();
  EXPECT_FALSE(ui->heavyAttackBtn->interactable());
  p.hasItemType = ItemType::Sword;
  fx.Step();
  EXPECT_TRUE(ui->heavyAttackBtn->interactable());
  EXPECT_FLOAT_EQ(Alpha(ui->skillAttackBtnImg), 1.0f);
  // In the air it may not throw.
  p.JumpBtnClicked();
  ASSERT_TRUE(fx.StepUntil([&] { return !p.IsOnGround(); }, 60));
  fx.Step();
  EXPECT_FALSE(ui->heavyAttackBtn->interactable());
  EXPECT_FLOAT_EQ(Alpha(ui->skillAttackBtnImg), 0.55f);
}

TEST_F(HudTest, AttackIconShowsTheGunOnlyWhileAGunIsHeld) {
  Player& p = AddPlayer();
  AddBots(2);
  Build();
  StartMatch();
  ASSERT_NE(GameData::instance, nullptr);
  auto& weapons = GameData::instance->weaponStats.data;
  WeaponStat* gun = nullptr;
  WeaponStat* other = nullptr;
  for (auto& [id, w] : weapons) {
    if (w.itemType == ItemType::Gun && !gun) gun = &w;
    if (w.itemType == ItemType::Punch && !other) other = &w;
  }
  ASSERT_TRUE(gun && other);
  p.WeaponPickedEvent(gun);
  EXPECT_EQ(ui->lightAttackBtnImg->sprite, ui->gunSp);
  p.WeaponPickedEvent(other);
  EXPECT_EQ(ui->lightAttackBtnImg->sprite, ui->swordSp);
  EXPECT_NE(ui->gunSp, ui->swordSp);
}

TEST_F(HudTest, ControlsAndTouchBlockerFollowThePlayersSkillDeathAndReturn) {
  Player& p = AddPlayer();
  AddBots(2);
  Build();
  StartMatch();
  ASSERT_TRUE(ui->controlRect->activeSelf());

  // The skill: touches are blocked while it plays, and free again once it is over.
  EventDispatcher::Instance->PostEvent<EventID::PlayerActionSkill>(nullptr, CharacterSkill::Kame);
  EXPECT_TRUE(ui->disInteracts->activeSelf());
  EXPECT_EQ(p.characterState, CharacterState::SkillAttack);
  fx.Step();
  EXPECT_TRUE(ui->disInteracts->activeSelf());
  ASSERT_TRUE(fx.StepUntil([&] { return p.characterState != CharacterState::SkillAttack; }, 600));
  fx.Step();
  EXPECT_FALSE(ui->disInteracts->activeSelf());

  // A bot's death changes nothing; the player's hides the controls and the blocker.
  EventDispatcher::Instance->PostEvent<EventID::PlayerActionSkill>(nullptr, CharacterSkill::Kame);
  Character* bot = fighters[1];
  bot->AddHp(true, -bot->currentHp, false);
  EXPECT_TRUE(ui->controlRect->activeSelf());
  p.AddHp(true, -p.currentHp, true);  // mid-skill only the die layer kills
  ASSERT_FALSE(p.IsLive());
  EXPECT_FALSE(ui->controlRect->activeSelf());
  EXPECT_FALSE(ui->disInteracts->activeSelf());
  ASSERT_NE(ui->skill_InGame_UI, nullptr);
  EXPECT_FALSE(ui->skill_InGame_UI->panelObject().activeSelf());  // nor skill buttons over the respawn offer

  EventDispatcher::Instance->PostEvent<EventID::PlayerRespawn>(nullptr);
  EXPECT_TRUE(ui->controlRect->activeSelf());
  EXPECT_TRUE(ui->skill_InGame_UI->panelObject().activeSelf());
}

TEST_F(HudTest, DeadPlayerIsOfferedTheRespawnOnlyWhileMoreThan20SecondsAreLeft) {
  Player& p = AddPlayer();
  AddBots(2);
  Build();
  StartMatch();
  RunClockTo(251);
  p.AddHp(true, -p.currentHp, false);
  ASSERT_TRUE(game->PlayerDied());
  EXPECT_TRUE(respawn->offers.empty());

  fx.StepSeconds(0.1f);
  EXPECT_TRUE(respawn->gameObject().activeSelf());
  ASSERT_FALSE(respawn->offers.empty());
  EXPECT_EQ(respawn->offers.back(), std::make_pair(true, true)) << game->GetGameTime();

  // Offered again at every tick; at 20 seconds left only giving up remains.
  RunClockTo(201);
  EXPECT_EQ(respawn->offers.back(), std::make_pair(true, true));
  RunClockTo(200);
  EXPECT_EQ(respawn->offers.back(), std::make_pair(false, true));
  EXPECT_EQ(respawn->offers.size(), 51u);
}

TEST_F(HudTest, WinCountsFollowThePlayerToANewColour) {
  CharacterData::CharacterWin["Red"] = 3;
  CharacterData::CharacterWin["Blue"] = 1;
  CharacterData::CharacterWin["Yellow"] = 2;
  // The last match was played in red; the player now wears blue.
  Config::oldColor = SkinColor::Red;
  PlayerPrefs::SetString(StringDefine::CURRENT_SKIN, "Blue");
  Build();
  fx.Step();
  EXPECT_EQ(ui->blueWinMatchAmountTxt->text, "3");
  EXPECT_EQ(ui->redWinMatchAmountTxt->text, "1");
  EXPECT_EQ(ui->yellowWinMatchAmountTxt->text, "2");
  EXPECT_EQ(ui->purpleWinMatchAmountTxt->text, "0");
  EXPECT_EQ(Config::oldColor, SkinColor::Blue);
  EXPECT_EQ(ui->blueAvatar->sprite, EquipmentUtil::GetAvatar("Blue"));
  EXPECT_EQ(ui->redAvatar->sprite, EquipmentUtil::GetAvatar("Red"));

  // Picked in the wardrobe during the match: yellow takes the player's 3, blue yellow's 2.
  PlayerPrefs::SetString(StringDefine::CURRENT_SKIN, "Yellow");
  EventDispatcher::Instance->PostEvent<EventID::SkinPicked>(nullptr, "");
  EXPECT_EQ(ui->yellowWinMatchAmountTxt->text, "3");
  EXPECT_EQ(ui->blueWinMatchAmountTxt->text, "2");
  EXPECT_EQ(ui->redWinMatchAmountTxt->text, "1");
  EXPECT_EQ(Config::oldColor, SkinColor::Yellow);
  EXPECT_EQ(CharacterData::CharacterWin["Yellow"], 3);
}

TEST_F(HudTest, AvatarsComeFromTheMatchAndAFirstMatchKeepsItsCounts) {
  CharacterData::CharacterWin["Purple"] = 5;
  PlayerPrefs::SetString(StringDefine::CURRENT_SKIN, "Purple");
  const Sprite* mark = EquipmentUtil::GetAvatar("Yellow");
  ASSERT_NE(mark, nullptr);
  Build();
  game->skinAvatarSprites = {{SkinColor::Red, mark}, {SkinColor::Blue, mark},
                             {SkinColor::Yellow, mark}, {SkinColor::Purple, mark}};
  fx.Step();
  for (Image* avatar : {ui->redAvatar, ui->blueAvatar, ui->yellowAvatar, ui->purpleAvatar})
    EXPECT_EQ(avatar->sprite, mark);
  // No colour seen before: nothing to swap.
  EXPECT_EQ(Config::oldColor, SkinColor::Purple);
  EXPECT_EQ(ui->purpleWinMatchAmountTxt->text, "5");
}

TEST_F(HudTest, SkillShadeUncoversTheThrowButtonOverTenSeconds) {
  Build();
  fx.Step();
  const float full = ui->heavyAttackBtn->GetComponent<RectTransform>()->size().y;
  ui->ToEnableSkillBtn();
  EXPECT_TRUE(ui->skillBlurImg->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(ui->skillBlurImg->rectTransform().size().y, full);
  EXPECT_FLOAT_EQ(Alpha(ui->skillAttackBtnImg), 0.5f);
  fx.StepSeconds(5);
  EXPECT_NEAR(ui->skillBlurImg->rectTransform().size().y, full / 2, full * 0.05f);
  fx.StepSeconds(5.1f);
  EXPECT_FALSE(ui->skillBlurImg->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(Alpha(ui->skillAttackBtnImg), 1.0f);
}

}  // namespace
}  // namespace tb
