// The menu scene on a headless engine with a stepped clock: entry (the first-run flag and
// name, trials ended), name and flag editing, the sound switch, "Play" loading the game, the
// upgrade screen's price and purchase, and the online reward across a restart.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "app/headless_game_systems.h"
#include "app/game_scene.h"
#include "app/menu_scene.h"
#include "common/config.h"
#include "common/event_dispatcher.h"
#include "common/object_pool.h"
#include "sound/audio_manager.h"
#include "match/game_manager.h"
#include "match/map.h"
#include "platform/anim/skeleton_graphic.h"
#include "platform/core/date_time.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/transform.h"
#include "platform/input/input_system.h"
#include "platform/render/headless_render_backend.h"
#include "platform/render/render_system.h"
#include "platform/storage/player_prefs.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "progression/game_data.h"
#include "progression/player_data.h"
#include "progression/skin_data.h"
#include "progression/string_define.h"
#include "screens/menu_screens.h"
#include "screens/menu_ui.h"
#include "screens/online_reward_view.h"
#include "screens/reward_popup_view.h"
#include "screens/upgrade_canvas.h"
#include "services/analytics_manager.h"
#include "services/recording_services.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

// A null pointer counts as not shown, so a check on a screen that was never built fails cleanly
// instead of crashing. The test is on the whole hierarchy: a button that is active itself but sits
// under a closed popup is not shown.
bool Shown(const Component* c) { return c && c->gameObject().activeInHierarchy(); }
bool Shown(const GameObject* o) { return o && o->activeInHierarchy(); }

// A headless engine that runs the menu scene (and registers the game scene "Play" loads).
// The profile is in memory unless a folder is given; the wall clock is stepped by hand.
class MenuRig {
 public:
  // A fixed start for the stepped clock. Tests derive their saved moments from it, so elapsed
  // times come out exact: a moment saved as Noon minus two hours is 7200 seconds old when the rig
  // starts.
  static DateTime Noon() { return DateTime::FromCivil(2026, 3, 10, 12, 0, 0); }

  // Storage, settings and player data are set up before the engine exists, so the scene reads only
  // what the test prepared. With freshProfile false the store already open is kept; the caller
  // must have opened and filled one first.
  explicit MenuRig(bool freshProfile = true, DateTime now = Noon()) {
    Resources::SetRoot(test::AssetDir());
    if (freshProfile) PlayerPrefs::OpenInMemory();
    Config::Reset();
    PlayerData::ResetInstance();
    EngineDef def;
    def.seed = 3;
    // Frames alone leave the wall clock where it is. Step(n) therefore runs frames at one frozen
    // moment, and countdowns move only through StepSeconds or clock().AdvanceSeconds.
    def.advanceManualClock = false;
    def.clock = std::make_unique<ManualClock>(now);
    engine = std::make_unique<Engine>(std::move(def));
    test::AddHeadlessGameSystems(*engine);
    RegisterGameScene(*engine, {});
    // The builder runs again at each load of "menu-test" and refills screens, so references taken
    // from screens before a reload belong to the old menu. It captures this, so the rig must stay
    // where it was built.
    engine->scenes().Register("menu-test", [this](Engine& e) { screens = BuildMenuScene(e); });
    engine->scenes().LoadScene("menu-test");
    Step(2);
  }

  void Step(int frames) {
    for (int i = 0; i < frames; ++i) engine->Frame(1.0f / 60);
  }
  // Moves the wall clock and the engine together, the clock first, so each frame sees its own new
  // time. The half rounds to the nearest frame: 10 s gives 600 frames, 1.5 s gives 90.
  void StepSeconds(double s) {
    const long frames = static_cast<long>(s * 60 + 0.5);
    for (long i = 0; i < frames; ++i) {
      clock().AdvanceSeconds(1.0 / 60);
      engine->Frame(1.0f / 60);
    }
  }
  ManualClock& clock() { return *engine->manualClock(); }

  // Declared before the engine, so it is destroyed after it and also takes in what is logged while
  // the engine is torn down.
  LogCapture quiet;
  std::unique_ptr<Engine> engine;
  MenuScreens screens;
};

// ---- entry, name and flag ----------------------------------------------------------------------

TEST(MenuScene, FirstRunSavesTheDefaultFlagShowsTheColourNameAndEndsTrials) {
  PlayerPrefs::OpenInMemory();
  PlayerPrefs::SetInt(StringDefine::TRIAL_HAT_ID, 4);
  PlayerPrefs::SetString(StringDefine::TRIAL_SKIN_NAME, "Ninja");
  // The store filled above is kept; a fresh one would drop both trial entries before the menu
  // could end them.
  MenuRig rig(false);
  MenuUI& menu = *rig.screens.menu;
  EXPECT_EQ(MenuUI::instance, &menu);
  EXPECT_EQ(PlayerPrefs::GetString(StringDefine::PLAYER_FLAG_NAME), MenuUI::kDefaultFlag);
  ASSERT_NE(menu.flagImg, nullptr);
  EXPECT_NE(menu.flagImg->sprite, nullptr);
  EXPECT_EQ(menu.nameTxt->text, "Red");
  // The fallbacks here (0 and "x") differ from the expected values, so a key that was merely
  // missing would fail: the menu has to write the ended state.
  EXPECT_EQ(PlayerPrefs::GetInt(StringDefine::TRIAL_HAT_ID, 0), -1);
  EXPECT_EQ(PlayerPrefs::GetString(StringDefine::TRIAL_SKIN_NAME, "x"), "");
  // The menu is up: the sound service plays no match sound.
  EXPECT_EQ(AudioManager::menuScreen.Get(), &menu);
}

TEST(MenuScene, NamesAreCleanedTrimmedAndLimited) {
  // The fourth row keeps 16 characters in 18 bytes, as each accented letter takes two. In the
  // fifth the 16th character is a space, so the end has to be trimmed after the cut, which leaves
  // 15.
  const struct {
    const char* typed;
    const char* saved;
  } cases[] = {
      {"  Ana  ", "Ana"},
      {"Bo\tb\x01", "Bob"},                       // control characters go
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOP"},  // 16 characters
      {"\xC3\xA9l\xC3\xA9onore-la-grande", "\xC3\xA9l\xC3\xA9onore-la-gran"},  // characters, not bytes
      {"abcdefghijklmno  xyz", "abcdefghijklmno"},  // no space left at the cut
      {"\xFF\xFE", ""},                             // broken UTF-8
      {"   ", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(MenuUI::CleanName(c.typed), c.saved);
  }
  // The name is what follows the underscore, with its first letter made a capital; a key without
  // an underscore is used whole.
  EXPECT_EQ(MenuUI::CountryName("TeamLogo-Backgrounds-01_usa"), "Usa");
  EXPECT_EQ(MenuUI::CountryName("nounderscore"), "Nounderscore");
}

TEST(MenuScene, YesSavesTheNameAndThePendingFlagAnEmptyNameKeepsTheOld) {
  MenuRig rig;
  MenuUI& menu = *rig.screens.menu;
  ChangeNamePopup& popup = *menu.changeNamePopup;
  menu.editNameBtn->Press();
  ASSERT_TRUE(Shown(&popup));
  // The flag list is built once, from the pool, on the first opening of the panel.
  menu.flagEditBtn->Press();
  const int flags = menu.flagContainer->transform().childCount();
  EXPECT_EQ(flags, static_cast<int>(Config::NameFlagSprirePair.size()));
  EXPECT_GT(flags, 4);
  // Made in advance: opening the list makes no new object.
  EXPECT_EQ(ObjectPool::Instance->PoolSize(FlagItemTemplate()), static_cast<size_t>(flags));
  menu.flagEditBtn->Press();  // hides the panel
  menu.flagEditBtn->Press();
  // The panel has now been opened twice; a list filled on each opening would hold more children
  // than there are flags.
  EXPECT_EQ(menu.flagContainer->transform().childCount(), flags);
  // Pick the second flag, close without saving, reopen and confirm: the pick is saved.
  auto* item = menu.flagContainer->transform().GetChild(1)->gameObject().GetComponent<FlagItemView>();
  ASSERT_NE(item, nullptr);
  item->GetComponent<Button>()->Press();
  // A pick only changes flagKey in the menu. It outlives closing the popup with No, and reaches
  // the saved profile when Yes is pressed.
  EXPECT_EQ(menu.flagKey, item->flagKey);
  EXPECT_EQ(menu.newFlagCountryName->text, MenuUI::CountryName(item->flagKey));
  popup.noBtn->Press();
  EXPECT_FALSE(Shown(&popup));
  EXPECT_EQ(PlayerPrefs::GetString(StringDefine::PLAYER_FLAG_NAME), MenuUI::kDefaultFlag);
  menu.editNameBtn->Press();
  popup.inputField->SetText("   ");
  popup.yesBtn->Press();
  EXPECT_EQ(PlayerPrefs::GetString(StringDefine::PLAYER_FLAG_NAME), item->flagKey);
  // Getting the fallback back shows that the blank name was not stored, not even as an empty
  // string. The flag is saved by the same press, so a rejected name does not hold back the pick.
  EXPECT_EQ(PlayerPrefs::GetString(StringDefine::CURRENT_CHAR_NAME, "none"), "none");
  EXPECT_EQ(menu.nameTxt->text, "Red");
  EXPECT_EQ(PlayerPrefs::GetInt(StringDefine::SELECTED_FLAG, 0), 1);
  menu.editNameBtn->Press();
  // The control character stands between the name and the trailing spaces, so both kinds of
  // cleaning are needed to arrive at "Zed".
  popup.inputField->SetText("  Zed\x07  ");
  popup.yesBtn->Press();
  EXPECT_EQ(PlayerPrefs::GetString(StringDefine::CURRENT_CHAR_NAME), "Zed");
  EXPECT_EQ(menu.nameTxt->text, "Zed");
}

TEST(MenuScene, SoundSwitchSavesAndShowsItsIcon) {
  MenuRig rig;
  MenuUI& menu = *rig.screens.menu;
  // The button's first two children are its icons: child 0 shows while sound is on, child 1 while
  // it is off.
  Transform& icons = menu.soundBtn->transform();
  EXPECT_TRUE(icons.GetChild(0)->gameObject().activeSelf());
  menu.soundBtn->Press();
  // The fallback is the opposite of the expected value, so the check passes only if the press
  // wrote the setting.
  EXPECT_EQ(PlayerPrefs::GetInt(StringDefine::SOUND, 1), 0);
  EXPECT_FALSE(icons.GetChild(0)->gameObject().activeSelf());
  EXPECT_TRUE(icons.GetChild(1)->gameObject().activeSelf());
  PlayerPrefs::SetInt(StringDefine::SOUND, 7);  // anything but 1 is off: a press turns it on
  menu.soundBtn->Press();
  EXPECT_EQ(PlayerPrefs::GetInt(StringDefine::SOUND, 0), 1);
}

TEST(MenuScene, PlayLogsTheStartAndLoadsTheGameScene) {
  test::RecordingAnalytics analytics;
  // The pointer is set before the rig is built and cleared after the rig's block has ended, so the
  // recorder outlives the manager that uses it.
  AnalyticsManager::analytics = &analytics;
  {
    MenuRig rig;
    rig.engine->Construct([&] { rig.engine->CreateObject("Analytics").AddComponent<AnalyticsManager>(); });
    rig.Step(1);  // it asks for its dependencies when it starts
    // The recorder does not answer by itself. The manager counts as inited only after this reply,
    // and that is checked before Play so that a missing StartGame event cannot be blamed on the
    // start-up.
    analytics.Answer(DependencyStatus::Available);
    ASSERT_TRUE(AnalyticsManager::instance && AnalyticsManager::instance->inited);
    PlayerData::instance().SetLevel(4);
    rig.screens.menu->playBtn->Press();
    const test::SentEvent* sent = analytics.Find("StartGame");
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->Param("level"), "4");
    rig.Step(3);
    // The menu has gone with its scene, so rig.screens must not be used from here on; the game
    // scene is reached through its own instance.
    EXPECT_EQ(MenuUI::instance, nullptr);
    ASSERT_NE(GameManager::instance(), nullptr);
    EXPECT_TRUE(GameManager::instance()->fullCharacter);  // the match controller of the game scene
  }
  AnalyticsManager::analytics = nullptr;
}

TEST(MenuScene, AFreshProfilesFirstMatchFromPlayIsTheTutorial) {
  MenuRig rig;
  rig.StepSeconds(4);  // the menu a while, as a player looks at it first
  rig.screens.menu->playBtn->Press();
  rig.Step(3);
  ASSERT_NE(GameManager::instance(), nullptr);
  std::vector<Map*> maps;
  rig.engine->FindObjectsOfType<Map>(maps);
  bool tutorial = false;
  // Being present is not enough: a tutorial map that exists but is hidden does not count as the
  // one being played.
  for (Map* m : maps)
    if (m->gameObject().activeInHierarchy() && m->gameObject().name() == "Map/MapTut") tutorial = true;
  EXPECT_TRUE(tutorial);
}

TEST(MenuScene, TheOutfitEventsRedressThePreview) {
  MenuRig rig;
  MenuUI& menu = *rig.screens.menu;
  ASSERT_TRUE(menu.charAnim->valid());
  // A set worn: the preview wears it and, with no name saved, shows the set's name.
  SkinData* set = SkinData::GetSkinByName("Knight");
  ASSERT_NE(set, nullptr);
  // The set has to be saved before the event is posted. The event carries an empty string, so the
  // preview can learn what to wear only from the saved CURRENT_SKIN.
  PlayerPrefs::SetString(StringDefine::CURRENT_SKIN, set->name);
  EventDispatcherExtension::PostEvent<EventID::SkinPicked>(menu, std::string());
  EXPECT_EQ(menu.nameTxt->text, SkinData::CurrentPickedSkinName());
  EXPECT_EQ(menu.PreviewSkinName(), "Knight");
  // A hat by id: 3 plays "03"; none hides it.
  PlayerPrefs::SetString(StringDefine::CURRENT_SKIN, "Blue");
  EventDispatcherExtension::PostEvent<EventID::SkinPicked>(menu, std::string());
  EventDispatcherExtension::PostEvent<EventID::HatPicked>(menu, 3);
  ASSERT_TRUE(Shown(menu.hatAnim));
  EXPECT_EQ(menu.hatAnim->GetCurrent(0).animationName(), "03");
  // -1 stands for no hat, the same value the menu's entry writes to end a hat trial.
  EventDispatcherExtension::PostEvent<EventID::HatPicked>(menu, -1);
  EXPECT_FALSE(Shown(menu.hatAnim));
}

// ---- the upgrade screen --------------------------------------------------------------------

TEST(UpgradeScreen, ThePriceRisesTenPercentALevelAndStopsAtTheLargestInt) {
  // The prices follow 100 * 1.1^level, cut down to whole coins: level 20 gives 672.75 and costs
  // 672. Level 177 is the last below the limit; 178 would cost about 2.33 billion, more than an
  // int holds, so it is clamped. The figure for 177 is a multiple of 128, the step of a float at
  // that size, so computing in double could change it.
  const struct {
    int level, price;
  } cases[] = {{1, 110}, {2, 121}, {10, 259}, {20, 672}, {30, 1744}, {48, 9701}, {49, 10671},
               {177, 2120835200}, {178, INT_MAX}, {1000, INT_MAX}, {INT_MAX, INT_MAX}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(UpgradeCanvas::Price(c.level), c.price);
  }
}

TEST(UpgradeScreen, TooFewCoinsBuyNothingEnoughBuyOneLevel) {
  MenuRig rig;
  MenuUI& menu = *rig.screens.menu;
  UpgradeCanvas& up = *rig.screens.upgrade;
  // One coin short of the 110 that level 1 costs. The rank points are set as well, to show that a
  // refused purchase leaves them alone while a successful one clears them.
  PlayerPrefs::SetInt(StringDefine::COIN, 109);
  PlayerData::instance().SetRankPoint(40);
  menu.upgradeBtn->Press();
  ASSERT_TRUE(Shown(&up));
  EXPECT_EQ(up.curLevelTxt->text, "1");
  EXPECT_EQ(up.nextLevelTxt->text, "2");
  EXPECT_EQ(up.upgradePriceTxt->text, "110");
  EXPECT_FALSE(up.upgradeBtn->interactable());
  // Even pressed by other means than a finger, the spend is checked.
  up.UpgradeBtnClicked();
  EXPECT_EQ(PlayerData::instance().Coin(), 109);
  EXPECT_EQ(PlayerData::instance().UpgradeLevel(), 1);
  EXPECT_EQ(PlayerData::instance().RankPoint(), 40);

  PlayerPrefs::SetInt(StringDefine::COIN, 110);
  // The coins were changed directly in the store, so the screen is shown again to work out its
  // button from the new balance.
  up.Show();
  ASSERT_TRUE(up.upgradeBtn->interactable());
  up.upgradeBtn->Press();
  EXPECT_EQ(PlayerData::instance().Coin(), 0);
  EXPECT_EQ(PlayerData::instance().UpgradeLevel(), 2);
  EXPECT_EQ(PlayerData::instance().RankPoint(), 0);  // a bought level wipes the rank points
  EXPECT_EQ(up.curLevelTxt->text, "2");
  EXPECT_EQ(up.upgradePriceTxt->text, "121");
  // The purchase refreshes the screen by itself: with 0 coins left against a price of 121 the
  // button is off without another Show().
  EXPECT_FALSE(up.upgradeBtn->interactable());
  up.closeBtn->Press();
  EXPECT_FALSE(Shown(&up));
}

TEST(UpgradeScreen, PriceRowSpacingAndTheLastLevel) {
  MenuRig rig;
  UpgradeCanvas& up = *rig.screens.upgrade;
  // The two levels lie on either side of the step from four digits to five: level 48 costs 9701,
  // level 49 costs 10671, and the longer price gets the narrow spacing.
  const struct {
    int level;
    float spacing;
  } cases[] = {{48, UpgradeCanvas::kWideSpacing}, {49, UpgradeCanvas::kNarrowSpacing}};
  rig.screens.menu->upgradeBtn->Press();
  for (const auto& c : cases) {
    PlayerData::instance().SetUpgradeLevel(c.level);
    up.Show();
    EXPECT_FLOAT_EQ(up.horizontalLayout->spacing, c.spacing) << c.level;
  }
  // The last level has no next one: nothing to buy, however rich.
  PlayerData::instance().SetUpgradeLevel(PlayerData::MaxUpgradeLevel());
  // INT_MAX is also the highest price there can be, so a lack of coins cannot be the reason for
  // the refusal; only the level can.
  PlayerPrefs::SetInt(StringDefine::COIN, INT_MAX);
  up.Show();
  EXPECT_FALSE(up.upgradeBtn->interactable());
  // Called directly, past the disabled button, since the handler has to refuse on its own.
  up.UpgradeBtnClicked();
  EXPECT_EQ(PlayerData::instance().UpgradeLevel(), PlayerData::MaxUpgradeLevel());
  EXPECT_EQ(PlayerData::instance().Coin(), INT_MAX);
}

// ---- the online reward --------------------------------------------------------------------

TEST(OnlineReward, CountdownText) {
  // Hours are padded to two digits but do not roll over into days: 450000 s is 125 hours. 3725 s
  // splits into 3600 + 120 + 5.
  const struct {
    int seconds;
    const char* text;
  } cases[] = {{0, "00:00:00"}, {3725, "01:02:05"}, {35999, "09:59:59"}, {36000, "10:00:00"}, {450000, "125:00:00"}};
  for (const auto& c : cases) EXPECT_EQ(OnlineRewardView::GetTime(c.seconds), c.text);
}

TEST(OnlineReward, TheShowcaseHoldsWeaponsOfOurCatalogue) {
  MenuRig rig;  // the catalogue holder is up
  for (const char* anim : {"attack_1_gun", "run_sword", "walk_punch"}) {
    const std::string_view id = OnlineRewardView::ShowcaseWeapon(anim);
    // An animation without a weapon gives an empty id, as "idle" does below. These three must give
    // one, and it must be found in the catalogue, so renaming a weapon there without changing the
    // showcase fails here.
    ASSERT_FALSE(id.empty()) << anim;
    EXPECT_NE(GameData::instance->GetWeapon(id), nullptr) << anim << " -> " << id;
  }
  EXPECT_EQ(OnlineRewardView::ShowcaseWeapon("idle"), "");
}

TEST(OnlineReward, ARestartMidCountdownGoesOnFromTheSavedMoment) {
  test::TempDir dir;
  // A store on disk is needed here, because it is closed and opened again between the two rigs, as
  // in a real restart.
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  DateTime now = MenuRig::Noon();
  {
    MenuRig rig(false, now);
    OnlineRewardView& view = *rig.screens.onlineReward;
    // With no moment saved yet, entering the menu saves the current one, and the countdown is
    // measured from it.
    EXPECT_EQ(PlayerPrefs::GetString(StringDefine::LAST_LOGOUT), now.Format(OnlineRewardView::kMomentFormat));
    const int first = view.onlineRewardDatas[0].time;
    EXPECT_EQ(view.timeTxt->text, OnlineRewardView::GetTime(first));
    rig.StepSeconds(10);
    EXPECT_EQ(view.secondsLeft(), first - 10);
  }
  PlayerPrefs::Close();
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  {
    // Two minutes later: the countdown is two minutes shorter, not started afresh.
    MenuRig rig(false, now.AddSeconds(120));
    OnlineRewardView& view = *rig.screens.onlineReward;
    const int first = view.onlineRewardDatas[0].time;
    EXPECT_EQ(view.secondsLeft(), first - 120);
    EXPECT_FALSE(Shown(view.claimBtn));
    // Runs a second and a half past the end of the countdown, so the result does not hang on the
    // exact frame at which it reaches zero.
    rig.StepSeconds(first - 120 + 1.5);
    EXPECT_TRUE(Shown(view.claimBtn));
    EXPECT_TRUE(Shown(view.canRevEffect));
  }
  PlayerPrefs::Close();
}

TEST(OnlineReward, ClaimingPaysThenUnlocksTheSetThenHidesForGood) {
  test::TempDir dir;
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  const DateTime now = MenuRig::Noon();
  PlayerPrefs::SetString(StringDefine::LAST_LOGOUT, now.AddHours(-2).Format(OnlineRewardView::kMomentFormat));
  {
    MenuRig rig(false, now);
    OnlineRewardView& view = *rig.screens.onlineReward;
    ASSERT_TRUE(Shown(view.claimBtn));  // two hours gone: no countdown
    view.claimBtn->Press();
    EXPECT_EQ(PlayerData::instance().Coin(), OnlineRewardView::kCoins);
    // The saved number counts the rewards already taken, so it is also the index of the next one:
    // after the first claim, onlineRewardDatas[1] sets the wait.
    EXPECT_EQ(PlayerPrefs::GetInt(StringDefine::LAST_RECEIVED_ONLINE_REWARD, 0), 1);
    EXPECT_TRUE(Shown(rig.screens.rewardPopup));
    // The popup writes the amount with a dot between the thousands.
    EXPECT_EQ(rig.screens.rewardPopup->amount->text, "x1.000");
    // The second countdown starts at the claim.
    EXPECT_FALSE(Shown(view.claimBtn));
    EXPECT_EQ(view.secondsLeft(), view.onlineRewardDatas[1].time);
    SkinData* jinx = SkinData::GetSkinByName(OnlineRewardView::kSetName);
    ASSERT_NE(jinx, nullptr);
    EXPECT_FALSE(jinx->Unlocked());
    // Back in the menu once that time has passed: it can be claimed at once.
    rig.clock().AdvanceSeconds(view.onlineRewardDatas[1].time + 60.0);
    rig.engine->scenes().LoadScene("menu-test");
    rig.Step(2);
    // The reload has replaced the screens, so the new view is fetched and the old reference is no
    // longer used. The jinx pointer stays in use, as skin data is not rebuilt with the menu.
    OnlineRewardView& again = *rig.screens.onlineReward;
    ASSERT_TRUE(Shown(again.claimBtn));
    again.claimBtn->Press();
    EXPECT_TRUE(jinx->Unlocked());
    EXPECT_EQ(rig.screens.rewardPopup->amount->text, OnlineRewardView::kSetName);
    EXPECT_FALSE(Shown(&again));
  }
  PlayerPrefs::Close();
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  {
    // Both rewards are taken, and that is read back from disk: even three days later, with any
    // countdown long over, the view stays hidden.
    MenuRig rig(false, now.AddDays(3));
    EXPECT_FALSE(Shown(rig.screens.onlineReward));
  }
  PlayerPrefs::Close();
}

TEST(OnlineReward, AnUnreadableMomentOrRungCountsAsAbsent) {
  // Each of the first two rows spoils only the moment, with a valid rung of 0, so a failure points
  // to one cause. The rungs 9 and -4 lie beyond either end of the ladder and must not be used as
  // an index.
  const struct {
    const char* name;
    const char* moment;
    int rung;
  } cases[] = {{"moment garbage", "yesterday-ish", 0}, {"moment half a date", "2026-03-10 12:", 0},
               {"rung out of the ladder", "", 9}, {"rung negative", "", -4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerPrefs::OpenInMemory();
    PlayerPrefs::SetString(StringDefine::LAST_LOGOUT, c.moment);
    PlayerPrefs::SetInt(StringDefine::LAST_RECEIVED_ONLINE_REWARD, c.rung);
    MenuRig rig(false);
    OnlineRewardView& view = *rig.screens.onlineReward;
    ASSERT_TRUE(Shown(&view));
    // The fallback is a first visit: rung 0, the full wait, and the current moment saved over the
    // bad one, so the next start has a valid moment to count from.
    EXPECT_EQ(view.currentOnlineReward, 0);
    EXPECT_EQ(view.secondsLeft(), view.onlineRewardDatas[0].time);
    EXPECT_EQ(PlayerPrefs::GetString(StringDefine::LAST_LOGOUT), MenuRig::Noon().Format(OnlineRewardView::kMomentFormat));
  }
}

TEST(OnlineReward, AClockSetBackLengthensTheWait) {
  PlayerPrefs::OpenInMemory();
  const DateTime now = MenuRig::Noon();
  PlayerPrefs::SetString(StringDefine::LAST_LOGOUT, now.AddMinutes(10).Format(OnlineRewardView::kMomentFormat));
  MenuRig rig(false, now);
  OnlineRewardView& view = *rig.screens.onlineReward;
  // The saved moment lies ten minutes ahead, so the time gone is -600 s, and subtracting it adds
  // 600 to the wait. The difference is not cut off at zero, so setting the clock back never
  // shortens the countdown.
  EXPECT_EQ(view.secondsLeft(), view.onlineRewardDatas[0].time + 600);
}

}  // namespace
}  // namespace tb
