// The screens over the match, on the headless fight with a stepped clock and a scripted ad
// network: the end of the match (coins, level, rank points, streaks, the chest point, double
// coins, the rating question, "Next"), the victory chest, the respawn panel, the coin counter
// and the reward popup.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/config.h"
#include "common/event_dispatcher.h"
#include "fighters/fight_fixture.h"
#include "fighters/fighter_look.h"
#include "hud/avatar_board.h"
#include "fighters/fighter_template.h"
#include "fighters/player.h"
#include "hud/game_hud_builder.h"
#include "hud/game_ui.h"
#include "match/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input_system.h"
#include "platform/core/template.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/render/screen.h"
#include "progression/game_data.h"
#include "progression/hat_data.h"
#include "progression/player_data.h"
#include "progression/remote_config_controller.h"
#include "progression/skin_data.h"
#include "progression/string_define.h"
#include "screens/chest_canvas.h"
#include "screens/coin_view.h"
#include "screens/end_game_screen.h"
#include "services/analytics_manager.h"
#include "services/recording_services.h"
#include "screens/item_reward_data.h"
#include "screens/match_screens.h"
#include "screens/respawn_ui.h"
#include "screens/toast.h"
#include "screens/upgrade_canvas.h"
#include "platform/anim/skeleton_graphic.h"
#include "platform/ui/rect_transform.h"
#include "screens/reward_popup_view.h"
#include "scripted_network.h"
#include "services/ad_base.h"
#include "services/ads_manager.h"

namespace tb {
namespace {

using test::ScriptedNetwork;

// Kept in a function-local static because the game manager is handed its address: the template is
// built on first use and outlives the rigs that point to it.
const Template& RespawnPlayerPf() {
  static const Template t("ScreensTest/Player", [](GameObject& root) { BuildFighter<Player>(root); });
  return t;
}

// Reads the saved balance from the store and not through PlayerData, so the tests see what was
// really written.
int Coins() { return PlayerPrefs::GetInt(StringDefine::COIN, 0); }
// A widget under an inactive parent counts as hidden. Null counts as hidden too, so
// EXPECT_FALSE(Shown(x)) also passes when x was not made; tests that need the widget assert it as
// shown at some point.
bool Shown(const Component* c) { return c && c->gameObject().activeInHierarchy(); }
bool Shown(const GameObject* o) { return o && o->activeInHierarchy(); }

enum class End { PlayerWins, BotWins, TimeUp };

// A match of the player and three bots, the HUD (its clock held still) and the screens.
class MatchRig {
 public:
  // Win counts and the remote config are static and would leak from one rig into the next. The
  // bots stand at x = 3, 5 and 7, to the right of the player at 0.
  MatchRig() {
    CharacterData::CharacterWin.clear();
    RemoteConfigController::ResetInstance();
    fx.AddGround(-14, 14);
    player = &fx.AddPlayer({0, 0.05f});
    for (int i = 0; i < 3; ++i) bots.push_back(&fx.AddBot({3.0f + 2.0f * static_cast<float>(i), 0.05f}));
  }
  // An ad stops the clock by setting the time scale to 0, and a test may end before it is set
  // back, so the scale is restored for whatever runs next.
  ~MatchRig() {
    CharacterData::CharacterWin.clear();
    Time::SetTimeScale(1);
  }

  // Everything is made; the match runs past the HUD's start signal.
  void Build() {
    // The order matters: the ad manager gets its network before the match starts, and the HUD is
    // made before the screens because BuildMatchScreens takes it. The pointers the tests use, such
    // as ui, screens and end, are null or empty until Build has run.
    fx.engine.Construct([&] { ads = &fx.engine.CreateObject("AdsManager").AddComponent<AdsManager>(); });
    ads->ads = {&network};
    fx.StartMatch();
    fx.game->playerPf = &RespawnPlayerPf();
    fx.engine.Construct([&] {
      ui = &BuildGameHud(fx.engine);
      screens = BuildMatchScreens(fx.engine, *ui);
    });
    end = screens.endGame;
    fx.StepSeconds(5);
    // ASSERT leaves Build and not the calling test. A caller that must not go on after a failure
    // has to ask HasFatalFailure itself.
    ASSERT_EQ(fx.game->gameState, GameState::Playing);
  }

  // Decides the match with `ticks` left; the result shows a second later.
  void Decide(End how, int ticks) {
    // Ticks are tenths of a second: 234 means 23.4 s left. A win pays 10 coins for each started
    // second, so 234 gives 24 * 10 = 240.
    fx.game->gameTime = ticks;  // the clock never started: the test sets it
    if (how == End::PlayerWins) {
      for (auto* b : bots) b->Die(true, false);
    } else if (how == End::BotWins) {
      // The player and two bots fall, which leaves bots[2] as the last one standing and so the
      // winner.
      player->Die(true, false);
      bots[0]->Die(true, false);
      bots[1]->Die(true, false);
    } else {
      // The clock ran out with everyone standing, as the controller ends it.
      fx.game->EndMatch(MatchEnding::TimeUp);
    }
    // The small extra time carries the clock past the delay, so that the result is up and paid
    // when Decide returns.
    fx.StepSeconds(EndGameScreen::kResultDelaySeconds + 0.05f);
    ASSERT_TRUE(end->resultShown());
  }

  test::FightFixture fx;
  Player* player = nullptr;
  std::vector<Character*> bots;
  AdsManager* ads = nullptr;
  ScriptedNetwork network;
  GameUI* ui = nullptr;
  MatchScreens screens;
  EndGameScreen* end = nullptr;
};

// The rig is a base class, so tests with a single match use its members directly. Tests that loop
// over cases leave this one unbuilt and make a separate rig per case, because a match can be
// decided once.
class ScreensTest : public ::testing::Test, public MatchRig {};

// ---- the result ------------------------------------------------------------------------------

TEST_F(ScreensTest, TheResultPaysCountsAndNamesTheWinner) {
  // levelUp is also the flag for a win by the player: 1 expects the lit cup and playerWon(), 0 the
  // unlit one. coins is what the match adds to the 1000 saved beforehand.
  struct Case {
    const char* name;
    End how;
    int ticks;
    int coins;
    int levelUp;
    const char* text;
    const char* winsOf;  // the colour whose win count rises, or null
  } cases[] = {
      {"a win with 23.4 s left pays each started second", End::PlayerWins, 234, 240, 1, "Player WIN!", "Red"},
      {"a win with 0.1 s left pays one second", End::PlayerWins, 1, 10, 1, "Player WIN!", "Red"},
      {"a bot's win pays 50", End::BotWins, 234, 50, 0, "Bot WIN!", "Blue"},
      {"time up with everyone standing pays 50", End::TimeUp, 0, 50, 0, "No one WIN!", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case plays in a fixture of its own.
    MatchRig run;
    PlayerData::instance().SetLevel(3);
    PlayerPrefs::SetInt(StringDefine::COIN, 1000);
    // A trial hat and a trial set are saved so that their clearing can be seen: after the match
    // they read -1 and an empty string.
    PlayerPrefs::SetInt(StringDefine::TRIAL_HAT_ID, 4);
    PlayerPrefs::SetString(StringDefine::TRIAL_SKIN_NAME, "Ninja");
    run.Build();
    run.Decide(c.how, c.ticks);
    EXPECT_EQ(Coins(), 1000 + c.coins);
    EXPECT_EQ(run.fx.game->gameCoin, c.coins);
    EXPECT_EQ(PlayerData::instance().Level(), 3 + c.levelUp);
    // The played count reads 1 when nothing is saved, so one finished match makes it 2. The
    // session counter on the next line starts at 0 and is 1 for each case, not a running total.
    EXPECT_EQ(PlayerPrefs::GetInt(StringDefine::PLAYED_MATCH_AMOUNT, 1), 2);
    EXPECT_EQ(Config::playedMatchInSession, 1);
    EXPECT_EQ(run.end->winnerNameTxt->text, c.text);
    EXPECT_EQ(run.end->playerWon(), c.levelUp == 1);
    EXPECT_EQ(Shown(run.end->cupImgOn), c.levelUp == 1);
    EXPECT_EQ(Shown(run.end->cupImgOff), c.levelUp == 0);
    EXPECT_EQ(PlayerPrefs::GetInt(StringDefine::TRIAL_HAT_ID, 0), -1);
    EXPECT_EQ(PlayerPrefs::GetString(StringDefine::TRIAL_SKIN_NAME, "x"), "");
    if (c.winsOf) {
      // The title in the winner's own colour, the tint of its card on the avatar board.
      const SkinColor winner = EnumFromName<SkinColor>(c.winsOf).value_or(SkinColor::None);
      EXPECT_EQ(run.end->winnerNameTxt->color, FighterLook::Tint(winner));
      if (AvatarBoard* board = run.fx.engine.FindObjectOfType<AvatarBoard>())
        for (const auto& slot : board->slots)
          if (slot.color == winner) {
            EXPECT_EQ(slot.card->color, run.end->winnerNameTxt->color);
          }
      EXPECT_EQ(CharacterData::GetWinMatchAmount(c.winsOf), "1");
      // The HUD has a win label per colour. The table names Red for the player and Blue for the
      // bot, so these two are enough.
      Text* shown = std::string(c.winsOf) == "Red" ? run.ui->redWinMatchAmountTxt : run.ui->blueWinMatchAmountTxt;
      EXPECT_EQ(shown->text, "1");
    } else {
      EXPECT_TRUE(CharacterData::CharacterWin.empty());
    }
  }
}

TEST_F(ScreensTest, TheResultIsReportedWithTheLevelItWasPlayedAt) {
  struct Case {
    End how;
    const char* event;
  } cases[] = {{End::PlayerWins, "Win"}, {End::BotWins, "Loose"}, {End::TimeUp, "Loose"}};
  test::RecordingAnalytics analytics;
  test::RecordingAttribution attribution;
  // The static pointers refer to locals of this test, so they are set before a manager is made and
  // cleared at the end, before the locals go away.
  AnalyticsManager::analytics = &analytics;
  AnalyticsManager::attribution = &attribution;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    MatchRig run;
    AnalyticsManager* manager = nullptr;
    run.fx.engine.Construct([&] { manager = &run.fx.engine.CreateObject("Analytics").AddComponent<AnalyticsManager>(); });
    PlayerData::instance().SetLevel(3);
    run.Build();
    // The manager is ready once the dependency check has been answered. Events sent up to then are
    // dropped below, so Find sees what the end of the match sent.
    analytics.Answer(DependencyStatus::Available);
    ASSERT_TRUE(manager->inited);
    analytics.events.clear();
    run.Decide(c.how, 100);
    const test::SentEvent* sent = analytics.Find(c.event);
    ASSERT_NE(sent, nullptr);
    // The win has raised the saved level to 4 by now, yet the event has to carry 3. Reading the
    // level after the raise would report a win one level too high.
    EXPECT_EQ(sent->Param("level"), "3");  // a win reports the level before it
    // One match sends one of the two results, so the opposite event must be absent. Time up counts
    // as "Loose" here.
    EXPECT_EQ(analytics.Find(std::string(c.event) == "Win" ? "Loose" : "Win"), nullptr);
  }
  AnalyticsManager::analytics = nullptr;
  AnalyticsManager::attribution = nullptr;
}

TEST_F(ScreensTest, AWinInASetWornOnTrialIsThePlayersWin) {
  // The trial is cleared as the match ends; the fighter still wears it.
  PlayerPrefs::SetString(StringDefine::TRIAL_SKIN_NAME, "Ninja");
  // The set is put on the fighter directly, as the saved trial name alone would not survive the
  // end of the match. Deciding the winner by comparing the fighter's skin with the saved name
  // would fail here.
  player->skinName = "Ninja";
  Build();
  Decide(End::PlayerWins, 100);
  EXPECT_TRUE(end->playerWon());
  EXPECT_EQ(Coins(), 100);
}

TEST_F(ScreensTest, TimeUpWithTwoStandingIsNobodysWinAndClearsTheRankPoints) {
  PlayerData::instance().SetRankPoint(700);
  Config::WinContinuos = 4;
  Build();
  bots[0]->Die(true, false);
  bots[1]->Die(true, false);
  // The step lets the two deaths be handled before time runs out. The player and bots[2] are left,
  // hence left == 2 below.
  fx.Step();
  Decide(End::TimeUp, 0);
  EXPECT_EQ(end->winnerNameTxt->text, "No one WIN!");
  EXPECT_EQ(end->outcome().left, 2);
  EXPECT_EQ(PlayerData::instance().RankPoint(), 0);
  // Time up breaks a run of wins just as a defeat does: the win streak of 4 falls to 0 and the
  // losing streak starts at 1.
  EXPECT_EQ(Config::WinContinuos, 0);
  EXPECT_EQ(Config::LooseContinuos, 1);
}

TEST_F(ScreensTest, TheSixthWinInARowAddsTheStreakBonusTheFifthDoesNot) {
  struct Case {
    // The match adds one to this. From 4 the fifth win gives 1000 + 100 with no bonus. From 5 the
    // sixth adds 30 * 2, and from 8 the ninth adds 30 * 3; in these rows the factor is the new
    // streak divided by three.
    int streakBefore;
    int rankPoints;  // from 1000, with winMatchRp 100 and winStreakRp 30
  } cases[] = {{4, 1100}, {5, 1100 + 30 * 2}, {8, 1100 + 30 * 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.streakBefore);
    MatchRig run;
    // Set after the rig is made, because its constructor resets the config and would drop these
    // values. The run has no remote fetch of its own, so they hold until the result is paid.
    RemoteConfigController::instance().winMatchRp = 100;
    RemoteConfigController::instance().winStreakRp = 30;
    PlayerData::instance().SetRankPoint(1000);
    Config::WinContinuos = c.streakBefore;
    Config::LooseContinuos = 2;
    run.Build();
    run.Decide(End::PlayerWins, 300);
    EXPECT_EQ(PlayerData::instance().RankPoint(), c.rankPoints);
    EXPECT_EQ(Config::WinContinuos, c.streakBefore + 1);
    EXPECT_EQ(Config::LooseContinuos, 0);
  }
}

TEST_F(ScreensTest, AnEndTriggeredTwiceShowsAndPaysOnce) {
  Build();
  // 120 ticks are 12 s, so the win is worth 120 coins. The bots die and the time-up call follows
  // with no step between, which puts both endings in the same frame.
  fx.game->gameTime = 120;
  for (auto* b : bots) b->Die(true, false);
  // The clock runs out in the same breath, and the end is asked for again.
  fx.game->EndMatch(MatchEnding::TimeUp);
  // The end is asked for again through the bus, then by a direct call before the result shows and
  // once more after it. The first decision has to stand: one payment, one played match, one level.
  EventDispatcherExtension::PostEvent<EventID::EndGameByEndTime>(*ui);
  end->EndGame(fx.game->outcome());
  fx.StepSeconds(3);
  end->EndGame(fx.game->outcome());
  fx.StepSeconds(3);
  EXPECT_EQ(Coins(), 120);
  EXPECT_EQ(PlayerPrefs::GetInt(StringDefine::PLAYED_MATCH_AMOUNT, 1), 2);
  EXPECT_EQ(Config::playedMatchInSession, 1);
  EXPECT_EQ(PlayerData::instance().Level(), 2);
  EXPECT_EQ(CharacterData::GetWinMatchAmount("Red"), "1");
}

// ---- the buttons -----------------------------------------------------------------------------

TEST_F(ScreensTest, ZeroCoinsDisableDoubleCoinsAndSkipTheWait) {
  struct Case {
    const char* name;
    int ticks;
    bool x2Usable;
    bool nextBy1s;  // "Next" is there within 1 s of the result
  } cases[] = {{"a win on the last tick pays nothing", 0, false, true}, {"a paid win", 50, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MatchRig run;
    run.Build();
    run.Decide(End::PlayerWins, c.ticks);
    // At 0.6 s the double-coins button is up in both cases. With 0 coins there is nothing to
    // double, so it is disabled at half alpha and "Next" comes without the usual wait.
    run.fx.StepSeconds(0.6f);  // the cup flight and the wait after a win
    EXPECT_TRUE(Shown(run.end->x2Btn));
    EXPECT_EQ(run.end->x2Btn->interactable(), c.x2Usable);
    const float alpha = run.end->x2Btn->GetComponent<Image>()->color.a;
    EXPECT_EQ(alpha, c.x2Usable ? 1.0f : 0.5f);
    EXPECT_EQ(Shown(run.end->noThanksBtn), c.nextBy1s);
    // After the full wait "Next" is there in the paid case too, so declining the ad is possible
    // either way.
    run.fx.StepSeconds(EndGameScreen::kNoThanksWaitSeconds + 0.1f);
    EXPECT_TRUE(Shown(run.end->noThanksBtn));
  }
}

TEST_F(ScreensTest, DoubleCoinsPaysTheMatchAgainOnlyWhenTheAdIsWatched) {
  PlayerPrefs::SetInt(StringDefine::COIN, 10);
  Build();
  // 95 ticks are 9.5 s, which counts as 10 started seconds and pays 100. The balance goes from 10
  // to 110, and the label under the button offers the same 100 again.
  Decide(End::PlayerWins, 95);
  fx.StepSeconds(0.6f);
  EXPECT_EQ(end->x2Btn->transform().GetChild(1)->gameObject().GetComponent<Text>()->text, "+100");
  end->x2Btn->Press();
  EXPECT_EQ(network.lastKey, "x2EndGame");
  // A skipped ad pays nothing and leaves the button usable, so the player may try again. The
  // watched ad then brings 110 to 210.
  network.Skip();
  EXPECT_EQ(Coins(), 110);
  EXPECT_TRUE(end->x2Btn->interactable());
  end->x2Btn->Press();
  network.Earn();
  EXPECT_EQ(Coins(), 210);
  // Doubling adds to the balance but leaves the game's own coin count at 100. The button is spent
  // afterwards, so the coins can't be doubled twice.
  EXPECT_EQ(fx.game->gameCoin, 100);
  EXPECT_FALSE(end->x2Btn->interactable());
}

// The ad facade outlives the scene: an ad that pays after the screen has gone pays nothing
// and touches nothing of it.
TEST_F(ScreensTest, AnAdThatPaysAfterItsScreenIsGoneDoesNothing) {
  PlayerPrefs::SetInt(StringDefine::COIN, 10);
  Build();
  Decide(End::PlayerWins, 95);
  fx.StepSeconds(0.6f);
  // The ad is asked for while the screen exists, and its answer arrives after the object is
  // destroyed and a step has passed. The balance keeps the match's 10 + 100 and gets no second
  // 100.
  end->x2Btn->Press();
  ASSERT_EQ(network.lastKey, "x2EndGame");
  fx.engine.Destroy(end->gameObject());
  fx.Step();
  network.Earn();
  fx.Step();
  EXPECT_EQ(Coins(), 110);
}

TEST_F(ScreensTest, TheRatingQuestionComesAtTheFourthMatchOfARunOnceEver) {
  struct Case {
    // Counted before this match, so 3 makes it the fourth. 4 does not ask, which shows that the
    // test is for exactly the fourth match and not for four or more.
    int matchesBefore;
    int askedBefore;
    bool asked;
  } cases[] = {{3, 0, true}, {2, 0, false}, {4, 0, false}, {3, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.matchesBefore) + " matches, asked " + std::to_string(c.askedBefore));
    MatchRig run;
    Config::playedMatchInSession = c.matchesBefore;
    PlayerPrefs::SetInt(StringDefine::SHOW_RATE_DIALOG, c.askedBefore);
    run.Build();
    run.Decide(End::BotWins, 100);
    run.fx.Step();
    EXPECT_EQ(Shown(run.end->ratePopup), c.asked);
    // The mark is saved as soon as the question is shown, before an answer, so closing the game at
    // that point doesn't bring it back. An earlier mark stays at 1.
    EXPECT_EQ(PlayerPrefs::GetInt(StringDefine::SHOW_RATE_DIALOG, 0), c.asked || c.askedBefore ? 1 : 0);
    if (c.asked) {
      run.end->rate5Btn->Press();
      EXPECT_FALSE(Shown(run.end->ratePopup));
      EXPECT_TRUE(Shown(run.end->toast));
    }
  }
}

TEST_F(ScreensTest, NextReportsTheMatchAndLoadsTheSceneAgain) {
  PlayerPrefs::SetInt(StringDefine::COIN, 7);
  Build();
  std::vector<MatchOutcome> heard;
  end->onMatchOver = [&](const MatchOutcome& o) { heard.push_back(o); };
  Decide(End::PlayerWins, 41);
  fx.StepSeconds(4);
  ASSERT_TRUE(Shown(end->noThanksBtn));
  end->noThanksBtn->Press();
  // A second press while the first is being handled must not report the match twice, so one
  // outcome is expected.
  end->noThanksBtn->Press();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].winner, "Red");
  EXPECT_EQ(heard[0].left, 1);
  // 41 ticks are 4.1 s, which counts as 5 started seconds and pays 50. The 7 coins saved before
  // the match are not part of the outcome.
  EXPECT_EQ(heard[0].coins, 50);
  EXPECT_TRUE(heard[0].playerWon);
  EXPECT_GT(heard[0].seconds, 4.0f);
}

TEST_F(ScreensTest, TheUpgradeScreenOpensFromTheEndAndReturnIsItsNotNexts) {
  // Added before Build, so the input system is already in the engine when the screens are made.
  // The keys injected below are handled on the next step.
  InputSystem& input = fx.engine.AddSystem<InputSystem>();
  PlayerPrefs::SetInt(StringDefine::COIN, 0);
  Build();
  int heard = 0;
  end->onMatchOver = [&](const MatchOutcome&) { ++heard; };
  Decide(End::PlayerWins, 41);
  fx.StepSeconds(4);
  ASSERT_TRUE(Shown(end->noThanksBtn));
  Transform* up = end->endGamePanel->transform().Find("Content/UpgradeBtn");
  ASSERT_NE(up, nullptr);
  up->gameObject().GetComponent<Button>()->Press();
  ASSERT_NE(screens.upgrade, nullptr);
  ASSERT_TRUE(Shown(screens.upgrade));
  // The match paid its coins: the screen shows what they buy.
  EXPECT_EQ(screens.upgrade->upgradeBtn->interactable(), PlayerData::instance().Coin() >= UpgradeCanvas::Price(1));
  for (int i = 0; i < 2; ++i) {  // the first press shows the focus, the second presses it
    input.InjectKey(KeyCode::Return, true);
    fx.Step();
    input.InjectKey(KeyCode::Return, false);
    fx.Step();
  }
  EXPECT_EQ(heard, 0);  // "Next" under the screen was not pressed
  // Escape closes the upgrade screen and nothing else. The next Return then reaches "Next", which
  // proves that the button was usable all along and was held back by the screen over it.
  input.InjectKey(KeyCode::Escape, true);
  fx.Step();
  input.InjectKey(KeyCode::Escape, false);
  fx.Step();
  EXPECT_FALSE(Shown(screens.upgrade));
  input.InjectKey(KeyCode::Return, true);
  fx.Step();
  input.InjectKey(KeyCode::Return, false);
  fx.Step();
  EXPECT_EQ(heard, 1);
}

// ---- the chest ---------------------------------------------------------------------------------

TEST_F(ScreensTest, TheTenthChestPointOpensTheChestAfterTheCupFlight) {
  // One point short of the ten the chest needs, so the win of this match completes it.
  PlayerPrefs::SetInt(StringDefine::PLAYER_WIN_MATCH_FOR_CHEST, 9);
  Build();
  Decide(End::PlayerWins, 200);
  // At the result: the blocker is up, the count still reads 9.
  EXPECT_TRUE(Shown(end->hideWhenClickChestBtn));
  EXPECT_EQ(end->processToChestTxt->text, "9/10");
  // The point is saved when the cup lands and not with the result, so the store still reads 9
  // here.
  EXPECT_EQ(PlayerPrefs::GetInt(StringDefine::PLAYER_WIN_MATCH_FOR_CHEST, 0), 9);
  fx.StepSeconds(EndGameScreen::kCupFlightSeconds + 0.05f);
  // The point is in and the progress starts again; the chest flies to the double-coins button.
  EXPECT_EQ(end->processToChestTxt->text, "10/10");
  // The default of -1 tells a saved 0 from a missing key. The store is back at 0 while the label
  // still shows 10/10; it turns to 0/10 once the chest opens.
  EXPECT_EQ(PlayerPrefs::GetInt(StringDefine::PLAYER_WIN_MATCH_FOR_CHEST, -1), 0);
  EXPECT_FALSE(Shown(screens.chest));
  fx.StepSeconds(EndGameScreen::kChestFlightSeconds + 0.05f);
  ASSERT_TRUE(Shown(screens.chest));
  EXPECT_EQ(end->processToChestTxt->text, "0/10");
  EXPECT_FALSE(Shown(end->chestBtn));
  EXPECT_FALSE(Shown(end->hideWhenClickChestBtn));

  // The chest bounces in; its buttons come after 1.3 s. Declining gives nothing back.
  EXPECT_FALSE(Shown(screens.chest->adBtn));
  fx.StepSeconds(ChestCanvas::kBounceSeconds + 0.05f);
  ASSERT_TRUE(Shown(screens.chest->adBtn));
  // Taken after the match has paid, so the check below covers the chest alone.
  const int coins = Coins();
  screens.chest->noThanksBtn->Press();
  EXPECT_FALSE(Shown(screens.chest));
  EXPECT_EQ(Coins(), coins);
  // Closing the chest brings back what it had hidden. The chest button returns to its first
  // position but can't be pressed, because the progress has started again.
  EXPECT_TRUE(Shown(end->chestBtn));
  EXPECT_FALSE(end->chestBtn->interactable());
  EXPECT_EQ(end->chestBtn->transform().localPosition(), end->chestBtnPosFirst);
  EXPECT_TRUE(Shown(end->noThanksBtn));
  EXPECT_TRUE(Shown(end->x2Btn));
  EXPECT_TRUE(Shown(&ui->gameObject()));
}

class ChestRig : public MatchRig {
 public:
  // Builds the match and opens the chest screen on its own.
  void OpenChest() {
    // Skips the ten wins and opens the chest directly. The object is activated before Show is
    // called, and the wait covers the bounce after which the ad button appears.
    Build();
    ChestCanvas& chest = *screens.chest;
    chest.gameObject().SetActive(true);
    chest.Show();
    fx.StepSeconds(ChestCanvas::kBounceSeconds + 0.05f);
    ASSERT_TRUE(Shown(chest.adBtn));
  }
  // Watches the ad and waits for the prize to show.
  void WatchAndOpen() {
    ChestCanvas& chest = *screens.chest;
    chest.adBtn->Press();
    EXPECT_EQ(network.lastKey, "OpenChest");
    network.Earn();
    EXPECT_FALSE(Shown(chest.adBtn));
    fx.StepSeconds(ChestCanvas::kBeforeOpenSeconds + ChestCanvas::kOpeningSeconds + 0.05f);
    // The kind is settled by the end of the opening, while the prize is still growing. canHide
    // stays false until that is over, so an early touch can't close the chest before the prize is
    // seen.
    ASSERT_GE(chest.rewardKind(), 0);
    EXPECT_FALSE(chest.canHide);  // still growing in
    fx.StepSeconds(ChestCanvas::kScaleInSeconds + 0.1f);
    ASSERT_TRUE(chest.canHide);
  }
  static void OwnEveryChestItemBut(int kind) {
    // Items count as chest items when their otherWay is WinStreak. Those of the given kind stay
    // locked and the rest are unlocked, which leaves the chest that one kind to give. -1 matches
    // no kind, so nothing is left. Call it before the chest is opened.
    for (SkinData& s : SkinData::All())
      if (s.otherWay == OtherWay::WinStreak && kind != ChestCanvas::kSet) s.SetUnlocked(true);
    for (HatData& h : HatData::All())
      if (h.otherWay == OtherWay::WinStreak && kind != ChestCanvas::kHat) h.SetUnlocked(true);
    for (auto& [position, w] : GameData::instance->weaponStats.data)
      if (w.otherWay == OtherWay::WinStreak && kind != ChestCanvas::kWeapon) w.SetUnlocked(true);
  }
};

class ChestTest : public ::testing::Test, public ChestRig {};

TEST_F(ChestTest, EveryChestItemOwnedGivesCoins) {
  OwnEveryChestItemBut(-1);
  PlayerPrefs::SetInt(StringDefine::COIN, 5);
  OpenChest();
  // Touches before the prize shows do nothing.
  screens.chest->touchArea->Press();
  EXPECT_TRUE(Shown(screens.chest));
  WatchAndOpen();
  ChestCanvas& chest = *screens.chest;
  EXPECT_EQ(chest.rewardKind(), ChestCanvas::kCoins);
  // The amount varies, so the test asks for membership in the prize list and then checks the
  // balance and the caption against the amount that was given.
  const std::set<int> prizes(ChestCanvas::kCoinPrizes.begin(), ChestCanvas::kCoinPrizes.end());
  EXPECT_TRUE(prizes.contains(chest.rewardCoins())) << chest.rewardCoins();
  EXPECT_EQ(Coins(), 5 + chest.rewardCoins());
  EXPECT_EQ(chest.skinName->text, std::to_string(chest.rewardCoins()) + " Golds");
  EXPECT_TRUE(Shown(chest.coinIcon));
  EXPECT_FALSE(Shown(chest.weaponIcon));
  chest.touchArea->Press();
  EXPECT_FALSE(Shown(screens.chest));
  EXPECT_TRUE(Shown(end->noThanksBtn));
}

TEST_F(ChestTest, TheOnlyKindLeftIsTheOneGivenAndItIsSavedUnlockedNotWorn) {
  for (int kind : {ChestCanvas::kSet, ChestCanvas::kHat, ChestCanvas::kWeapon}) {
    SCOPED_TRACE(kind);
    ChestRig run;
    OwnEveryChestItemBut(kind);
    // Read before the chest opens and compared at the end: a won set is unlocked but must not
    // replace the one the player wears.
    const std::string wornSkin = PlayerPrefs::GetString(StringDefine::CURRENT_SKIN, "Red");
    run.OpenChest();
    // An ASSERT inside OpenChest or WatchAndOpen leaves the helper alone, so the loop has to stop
    // here or it would go on with a chest that is not open.
    if (HasFatalFailure()) return;
    run.WatchAndOpen();
    if (HasFatalFailure()) return;
    ChestCanvas& chest = *run.screens.chest;
    EXPECT_EQ(chest.rewardKind(), kind);
    EXPECT_EQ(chest.skinName->text, chest.rewardName());
    // The balance is 0 because no match was decided in this rig. Any coins here would mean that
    // the chest paid money although an item was left.
    EXPECT_EQ(Coins(), 0);
    if (kind == ChestCanvas::kSet) {
      SkinData* set = SkinData::GetSkinByName(chest.rewardName());
      ASSERT_TRUE(set);
      EXPECT_TRUE(set->Unlocked());
      EXPECT_TRUE(Shown(chest.skinAnim));
    } else if (kind == ChestCanvas::kWeapon) {
      // Weapons are kept by position, so the prize is searched for by its name. unlocked stays
      // false if no weapon has that name, and the check fails.
      bool unlocked = false;
      for (auto& [position, w] : GameData::instance->weaponStats.data)
        if (w.name == chest.rewardName()) unlocked = w.Unlocked();
      EXPECT_TRUE(unlocked);
      EXPECT_TRUE(Shown(chest.weaponIcon));
    } else {
      bool unlocked = false;
      for (HatData& h : HatData::All())
        if (h.name == chest.rewardName()) unlocked = h.Unlocked();
      EXPECT_TRUE(unlocked);
      EXPECT_TRUE(Shown(chest.hatListRect));
    }
    EXPECT_EQ(PlayerPrefs::GetString(StringDefine::CURRENT_SKIN, "Red"), wornSkin);
  }
}

// ---- the respawn panel -------------------------------------------------------------------------

TEST_F(ScreensTest, RespawnButtonsComeOnceASecondAfterTheirOfferStarts) {
  Build();
  RespawnUI& panel = *screens.respawn;
  panel.gameObject().SetActive(true);
  // A step is 0.02 s, so 45 of them make 0.9 s. Show is called on each with the same arguments,
  // and a repeated call must not restart the delay or the buttons would never come.
  for (int i = 0; i < 45; ++i) {  // every tick for 0.9 s
    panel.Show(true, true);
    fx.Step();
  }
  EXPECT_FALSE(Shown(panel.repspawnBtn));
  EXPECT_FALSE(Shown(panel.giveUpBtn));
  // Ten more steps reach 1.1 s and cross the one-second mark within the loop, so the check on the
  // badge catches the very frame in which the button appears.
  for (int i = 0; i < 10; ++i) {
    panel.Show(true, true);
    fx.Step();
    // From the first frame it is drawn, its badge counts.
    if (Shown(panel.repspawnBtn)) {
      EXPECT_FALSE(panel.countDownTxt->text.empty()) << "step " << i;
    }
  }
  EXPECT_TRUE(Shown(panel.repspawnBtn));
  EXPECT_TRUE(Shown(panel.giveUpBtn));
  // The respawn offer ends and starts again: its delay starts again.
  panel.Show(false, true);
  EXPECT_FALSE(Shown(panel.repspawnBtn));
  // One call starts the offer and no more follow. At 0.5 s the button is still hidden and at 1.05
  // s it is shown, so the time already spent in the first offer is not carried over.
  panel.Show(true, true);
  fx.StepSeconds(0.5f);
  EXPECT_FALSE(Shown(panel.repspawnBtn));
  fx.StepSeconds(0.55f);
  EXPECT_TRUE(Shown(panel.repspawnBtn));
}

TEST_F(ScreensTest, ARespawnNeedsTheAdWatchedToTheEnd) {
  Build();
  player->Die(true, false);
  fx.Step();
  // The dead player is no longer the current instance. The checks below use this to tell whether a
  // respawn has happened.
  ASSERT_EQ(Player::instance(), nullptr);
  RespawnUI& panel = *screens.respawn;
  panel.gameObject().SetActive(true);
  panel.Show(true, true);
  fx.StepSeconds(1.05f);
  ASSERT_TRUE(Shown(panel.repspawnBtn));

  panel.repspawnBtn->Press();
  EXPECT_EQ(network.lastKey, "Respawn");
  // The match stands still while the ad is on the screen. Skipping it leaves the panel as it was,
  // with the button ready for another try.
  EXPECT_EQ(Time::TimeScale(), 0);
  network.Skip();
  EXPECT_EQ(Player::instance(), nullptr);
  EXPECT_TRUE(Shown(&panel));
  EXPECT_TRUE(Shown(panel.repspawnBtn));

  panel.repspawnBtn->Press();
  network.Earn();
  ASSERT_NE(Player::instance(), nullptr);
  EXPECT_FALSE(Shown(&panel));
  EXPECT_TRUE(Shown(ui->controlRect));
  // Three bots and the new player: the respawned fighter takes the place of the dead one and is
  // not added beside it.
  EXPECT_EQ(fx.game->characters.size(), 4u);

  // A second death brings the buttons back after their delay.
  Player::instance()->Die(true, false);
  fx.Step();
  panel.gameObject().SetActive(true);
  panel.Show(true, true);
  // The buttons were visible when the panel closed. They have to be hidden again here, or the
  // second offer would show them without the delay.
  EXPECT_FALSE(Shown(panel.repspawnBtn));
  fx.StepSeconds(1.05f);
  EXPECT_TRUE(Shown(panel.repspawnBtn));
  EXPECT_TRUE(Shown(panel.giveUpBtn));
}

TEST_F(ScreensTest, WithoutAnyAdTheRespawnChangesNothingAndSaysSo) {
  // The network turns down each request, as when no ad is loaded. The press then has to leave the
  // player dead and the button in place, and tell the player by a toast.
  network.accepts = false;
  Build();
  player->Die(true, false);
  fx.Step();
  RespawnUI& panel = *screens.respawn;
  panel.gameObject().SetActive(true);
  panel.Show(true, true);
  fx.StepSeconds(1.05f);
  panel.repspawnBtn->Press();
  EXPECT_EQ(Player::instance(), nullptr);
  EXPECT_TRUE(Shown(panel.repspawnBtn));
  EXPECT_TRUE(Shown(panel.toast));
  // Giving up needs no ad, so it still ends the match when none can be shown.
  panel.giveUpBtn->Press();
  EXPECT_EQ(fx.game->gameState, GameState::End);
  EXPECT_FALSE(Shown(&panel));
}

// ---- the coin counter and the reward popup -------------------------------------------------------

TEST_F(ScreensTest, AddCoinRefusesASpendLargerThanTheBalance) {
  Build();
  Decide(End::BotWins, 10);  // the end screen shows a counter
  fx.StepSeconds(2);
  CoinView* view = end->endGamePanel->GetComponentInChildren<CoinView>();
  ASSERT_TRUE(view);
  struct Case {
    int balance, add;
    bool ok;
    int after;
    bool pulses;
  } cases[] = {{500, -500, true, 0, true}, {500, -501, false, 500, false}, {500, 0, true, 500, true},
               {500, 250, true, 750, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.add));
    // Written straight to the store, so each row starts from its own balance and not from the
    // result of the row before.
    PlayerPrefs::SetInt(StringDefine::COIN, c.balance);
    fx.StepSeconds(1.1f);  // any pulse is over
    ASSERT_FALSE(view->pulsing());
    EXPECT_EQ(CoinView::AddCoin(c.add), c.ok);
    EXPECT_EQ(Coins(), c.after);
    EXPECT_EQ(view->pulsing(), c.pulses);
    // The label rolls towards the new balance over this time, so its text is compared after the
    // roll. A refused spend starts no roll, and its label is not checked.
    fx.StepSeconds(CoinView::kRollSeconds + 0.05f);
    if (c.ok) {
      EXPECT_EQ(view->amountTxt->text, std::to_string(c.after));
    }
  }
  // 1,000 and more are grouped with dots.
  CoinView::AddCoin(1234000);
  fx.StepSeconds(CoinView::kRollSeconds + 0.05f);
  // The last row left 750, and 1234000 + 750 is 1234750.
  EXPECT_EQ(view->amountTxt->text, "1.234.750");
}

TEST_F(ScreensTest, TheRewardPopupShowsTheRightSlotAndCaption) {
  Build();
  RewardPopupView& popup = *screens.rewardPopup;
  HatData* hat = HatData::GetHatByName(3);
  ASSERT_TRUE(hat);
  // The default sword is passed over, and the loop keeps the last other weapon it meets. Which one
  // that is doesn't matter, as the expected caption comes from the same entry.
  WeaponStat* weapon = nullptr;
  for (auto& [position, w] : GameData::instance->weaponStats.data)
    if (!w.defaultSword) weapon = &w;
  ASSERT_TRUE(weapon);
  struct Case {
    ItemRewardData data;
    std::string caption;
  } cases[] = {
      {{ItemRewardType::Coin, 1500, ""}, "x1.500"},
      {{ItemRewardType::Hat, 0, "3"}, hat->name},
      {{ItemRewardType::Weapon, 0, weapon->id}, weapon->name},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    EventDispatcherExtension::PostEvent<EventID::ShowRewardPopup>(*ui, c.data);
    ASSERT_TRUE(Shown(&popup));
    EXPECT_EQ(popup.amount->text, c.caption);
    // One slot is shown per reward type. The popup is used again for the next case, so the slot of
    // the reward before has to be hidden as well.
    for (const ItemReward& slot : popup.itemRewards)
      EXPECT_EQ(Shown(slot.rectTransform), slot.itemRewardType == c.data.itemRewardType);
    popup.closeBtn->Press();
    EXPECT_FALSE(Shown(&popup));
  }
  // Hat 3 has to be the active child in the hat slot. The popup is closed by now, so activeSelf is
  // read: activeInHierarchy would be false for each child.
  Transform& hats = popup.itemRewards[2].rectTransform->transform();
  EXPECT_TRUE(hats.GetChild(3)->gameObject().activeSelf());
  EXPECT_FALSE(hats.GetChild(2)->gameObject().activeSelf());
}


// ---- keys and the pad ------------------------------------------------------------------------------

// A match whose screens are played with keys, the pad or taps.
class KeysRig : public MatchRig {
 public:
  // MatchRig is the base and is constructed first, so fx.engine exists when the input system is
  // added and bound to the reference. The screen size is fixed so that tap positions mean the same
  // place in each run.
  KeysRig() : input(fx.engine.AddSystem<InputSystem>()) {
    fx.engine.AddSystem<UiSystem>();
    Screen::SetSize(1280, 720);
  }
  // Press and release get a step each. Both in one frame could hide the press from code that looks
  // at the state of the key once a step.
  void Key(KeyCode key) {
    input.InjectKey(key, true);
    fx.Step();
    input.InjectKey(key, false);
    fx.Step();
  }
  void Pad(GamepadButton button) {
    input.InjectGamepadButton(0, button, true);
    fx.Step();
    input.InjectGamepadButton(0, button, false);
    fx.Step();
  }
  void Tap(Vector2 at) {
    input.InjectPointer(InputEvent::Type::PointerDown, 1, at);
    fx.Step();
    input.InjectPointer(InputEvent::Type::PointerUp, 1, at);
    fx.Step();
  }
  // Aims at the centre of the widget on the screen, so the tap goes through hit testing, unlike
  // Press(), which calls the button directly.
  void Tap(const Component& widget) { Tap(widget.GetComponent<RectTransform>()->ScreenCenter()); }

  InputSystem& input;
};

class KeysTest : public ::testing::Test, public KeysRig {};

TEST_F(KeysTest, TheRespawnPanelIsPlayedByThePadAndEscapeGivesNothingUp) {
  Build();
  player->Die(true, false);
  fx.Step();
  RespawnUI& panel = *screens.respawn;
  panel.gameObject().SetActive(true);
  panel.Show(true, true);
  fx.StepSeconds(1.05f);
  ASSERT_TRUE(Shown(panel.giveUpBtn));
  // Escape is the pause's; the match is not lost to it.
  Key(KeyCode::Escape);
  // The panel has no way out by Escape: the match goes on and the offer stays, so the key can't
  // throw the match away.
  EXPECT_EQ(fx.game->gameState, GameState::Playing);
  EXPECT_TRUE(Shown(&panel));
  // The focus came up on the respawn: the pad's A watches for it, as a tap does.
  Pad(GamepadButton::South);
  EXPECT_EQ(network.shown, 1);
  EXPECT_EQ(network.lastKey, "Respawn");
  network.Skip();
  // One step to the right of the respawn button is "give up". The second South then ends the match
  // without asking for an ad, so the count stays at 1.
  Pad(GamepadButton::DpadRight);
  Pad(GamepadButton::South);
  EXPECT_EQ(network.shown, 1);
  EXPECT_EQ(fx.game->gameState, GameState::End);
  EXPECT_FALSE(Shown(&panel));
}

TEST_F(KeysTest, NextTakesTheFocusWhenItComesUnlessThePlayerMovedItFirst) {
  struct Case {
    const char* what;
    // Return as the first key brings up the focus without pressing anything, so "Next" may still
    // take it over. Left is a move by the player, and after it the focus stays on the double
    // coins.
    KeyCode early;     // pressed before "Next" is there
    int adsAfterReturn;  // the double coins were pressed
    int heardAfterReturn;
  } cases[] = {
      {"Return before Next only shows the focus; Next takes it", KeyCode::Return, 0, 1},
      {"Left to the double coins keeps the focus there", KeyCode::LeftArrow, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeysRig run;
    PlayerPrefs::SetInt(StringDefine::COIN, 10);
    run.Build();
    int heard = 0;
    run.end->onMatchOver = [&](const MatchOutcome&) { ++heard; };
    run.Decide(End::PlayerWins, 95);
    run.fx.StepSeconds(0.6f);
    ASSERT_TRUE(Shown(run.end->x2Btn));
    ASSERT_FALSE(Shown(run.end->noThanksBtn));
    run.Key(c.early);
    // In both cases the early key must not start an ad, although the double-coins button is
    // already usable.
    EXPECT_EQ(run.network.shown, 0);
    // Covers the wait and the growing of the button, after which it can be pressed.
    run.fx.StepSeconds(EndGameScreen::kNoThanksWaitSeconds + EndGameScreen::kNoThanksGrowSeconds);
    ASSERT_TRUE(Shown(run.end->noThanksBtn));
    run.Key(KeyCode::Return);
    EXPECT_EQ(run.network.shown, c.adsAfterReturn);
    EXPECT_EQ(heard, c.heardAfterReturn);
    if (c.adsAfterReturn) {
      EXPECT_EQ(run.network.lastKey, "x2EndGame");
      run.network.Earn();
      // 10 saved, 100 for the win at 95 ticks and 100 for the ad.
      EXPECT_EQ(Coins(), 210);
      // The spent offer hands the focus to "Next".
      run.Key(KeyCode::Return);
      EXPECT_EQ(heard, 1);
    }
  }
}

TEST_F(KeysTest, TheRatingQuestionAnswersKeysAndNotNowAsksNothingMore) {
  struct Case {
    const char* what;
    // Pressed in order from the first focus, which is on "not now". One Tab leads to four stars;
    // up and then right leads to five.
    std::vector<KeyCode> keys;
    const char* stars;  // the answer logged, or none
  } cases[] = {
      {"Return on the first focus: not now", {KeyCode::Return}, nullptr},
      {"Escape: not now", {KeyCode::Escape}, nullptr},
      {"Tab to four stars", {KeyCode::Tab, KeyCode::Return}, "4star"},
      {"up and right to five stars", {KeyCode::UpArrow, KeyCode::RightArrow, KeyCode::Return}, "5star"},
  };
  test::RecordingAnalytics analytics;
  test::RecordingAttribution attribution;
  AnalyticsManager::analytics = &analytics;
  AnalyticsManager::attribution = &attribution;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeysRig run;
    run.fx.engine.Construct([&] { run.fx.engine.CreateObject("Analytics").AddComponent<AnalyticsManager>(); });
    // Three matches before this one and no earlier question make this the match that asks.
    Config::playedMatchInSession = 3;
    PlayerPrefs::SetInt(StringDefine::SHOW_RATE_DIALOG, 0);
    run.Build();
    analytics.Answer(DependencyStatus::Available);
    // Pressed before the match is decided, so that the screens come up with a focus and the first
    // key below already acts instead of only showing it.
    run.Key(KeyCode::RightArrow);  // the player plays with the keys
    int heard = 0;
    run.end->onMatchOver = [&](const MatchOutcome&) { ++heard; };
    run.Decide(End::BotWins, 100);
    run.fx.StepSeconds(EndGameScreen::kNoThanksWaitSeconds + EndGameScreen::kNoThanksGrowSeconds);
    ASSERT_TRUE(Shown(run.end->ratePopup));
    ASSERT_TRUE(Shown(run.end->noThanksBtn));
    // The end screen's ring (on "Next") waits under the question, not drawn over it.
    Transform* endRing = run.end->endGamePanel->transform().Find("FocusRing");
    ASSERT_NE(endRing, nullptr);
    // Return would be ambiguous with two rings in view. The ring below is hidden while the
    // question is open and comes back when it closes.
    EXPECT_FALSE(endRing->gameObject().activeSelf());
    analytics.events.clear();
    for (KeyCode k : c.keys) run.Key(k);
    EXPECT_FALSE(Shown(run.end->ratePopup));
    EXPECT_TRUE(endRing->gameObject().activeSelf());
    const test::SentEvent* rate = analytics.Find("Rate");
    if (c.stars) {
      ASSERT_NE(rate, nullptr);
      EXPECT_EQ(rate->Param("Star"), c.stars);
    } else {
      EXPECT_EQ(rate, nullptr);
    }
    EXPECT_EQ(PlayerPrefs::GetInt(StringDefine::SHOW_RATE_DIALOG, 0), 1);  // never asked again
    EXPECT_EQ(heard, 0);  // the keys were the question's, not the end screen's
    // The question is gone, so the same key now belongs to the end screen and presses "Next" once.
    run.Key(KeyCode::Return);
    EXPECT_EQ(heard, 1);
  }
  AnalyticsManager::analytics = nullptr;
  AnalyticsManager::attribution = nullptr;
}

TEST_F(KeysTest, TheChestOpensByKeysAndTheKeyThatGoesOnDoesNotPressNext) {
  PlayerPrefs::SetInt(StringDefine::PLAYER_WIN_MATCH_FOR_CHEST, 9);
  Build();
  Key(KeyCode::RightArrow);  // the player plays with the keys
  int heard = 0;
  end->onMatchOver = [&](const MatchOutcome&) { ++heard; };
  Decide(End::PlayerWins, 200);
  // Adds up the stages between the result and the chest's buttons: the cup flight, the chest
  // flight and the bounce, with a small margin.
  fx.StepSeconds(EndGameScreen::kCupFlightSeconds + EndGameScreen::kChestFlightSeconds + ChestCanvas::kBounceSeconds +
                 0.2f);
  ChestCanvas& chest = *screens.chest;
  ASSERT_TRUE(Shown(chest.adBtn));
  Key(KeyCode::Return);  // "Open" has the focus
  EXPECT_EQ(network.lastKey, "OpenChest");
  network.Earn();
  fx.StepSeconds(ChestCanvas::kBeforeOpenSeconds + ChestCanvas::kOpeningSeconds + ChestCanvas::kScaleInSeconds + 0.2f);
  ASSERT_TRUE(chest.canHide);
  EXPECT_EQ(chest.continueTxt->text, ChestCanvas::kKeyText);
  // The key that closes the chest lands in a frame where "Next" comes back. It must be used up by
  // the chest; the second Return below is the one that counts.
  Key(KeyCode::Return);
  EXPECT_FALSE(Shown(&chest));
  ASSERT_TRUE(Shown(end->noThanksBtn));
  EXPECT_EQ(heard, 0);
  Key(KeyCode::Return);
  EXPECT_EQ(heard, 1);
}

TEST_F(KeysTest, TheChestSaysHowToGoOnForTheDeviceInHand) {
  struct Case {
    const char* what;
    // Played with in the match; presses "Open"; goes on once the prize shows.
    std::function<void(KeysRig&)> play, open, goOn;
    const char* hint;
  } cases[] = {
      {"keyboard", [](KeysRig& r) { r.Key(KeyCode::RightArrow); }, [](KeysRig& r) { r.Key(KeyCode::Return); },
       [](KeysRig& r) { r.Key(KeyCode::Space); }, ChestCanvas::kKeyText},
      {"gamepad", [](KeysRig& r) { r.Pad(GamepadButton::DpadRight); }, [](KeysRig& r) { r.Pad(GamepadButton::South); },
       [](KeysRig& r) { r.Pad(GamepadButton::North); }, ChestCanvas::kKeyText},
      {"touch", [](KeysRig& r) { r.Tap(Vector2{640, 360}); }, [](KeysRig& r) { r.Tap(*r.screens.chest->adBtn); },
       [](KeysRig& r) { r.Tap(Vector2{40, 40}); }, ChestCanvas::kTouchText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeysRig run;
    run.Build();
    c.play(run);
    ChestCanvas& chest = *run.screens.chest;
    chest.gameObject().SetActive(true);
    chest.Show();
    run.fx.StepSeconds(ChestCanvas::kBounceSeconds + 0.05f);
    c.open(run);
    ASSERT_EQ(run.network.lastKey, "OpenChest");
    run.network.Earn();
    run.fx.StepSeconds(ChestCanvas::kBeforeOpenSeconds + ChestCanvas::kOpeningSeconds + ChestCanvas::kScaleInSeconds +
                       0.2f);
    ASSERT_TRUE(Shown(chest.continueTxt));
    EXPECT_EQ(chest.continueTxt->text, c.hint);
    // Any input will do once the prize shows: Space and the pad's North are not the usual confirm
    // buttons, and the tap at 40, 40 is near a corner, away from the button.
    c.goOn(run);
    EXPECT_FALSE(Shown(&chest));
  }
}

TEST_F(KeysTest, EscapeOnTheChestIsNoThanks) {
  Build();
  Key(KeyCode::RightArrow);  // the player plays with the keys
  ChestCanvas& chest = *screens.chest;
  chest.gameObject().SetActive(true);
  chest.Show();
  fx.StepSeconds(ChestCanvas::kBounceSeconds + 0.05f);
  const int coins = Coins();
  Key(KeyCode::Escape);
  EXPECT_FALSE(Shown(&chest));
  // No ad was asked for, so Escape acted as the refusal and not as "Open", which has the focus.
  EXPECT_EQ(network.shown, 0);
  EXPECT_EQ(Coins(), coins);
}

TEST_F(KeysTest, TheRewardPopupIsCollectedByReturnEscapeOrThePad) {
  Build();
  Key(KeyCode::RightArrow);  // the player plays with the keys
  RewardPopupView& popup = *screens.rewardPopup;
  const std::function<void()> presses[] = {[&] { Key(KeyCode::Return); }, [&] { Key(KeyCode::Escape); },
                                           [&] { Pad(GamepadButton::South); }, [&] { Pad(GamepadButton::East); }};
  // The popup is opened afresh for each press, so all four ways of closing it are tried on the
  // same object. The step after the event lets it take the focus before the key arrives.
  for (const auto& press : presses) {
    EventDispatcherExtension::PostEvent<EventID::ShowRewardPopup>(*ui, ItemRewardData{ItemRewardType::Coin, 100, ""});
    fx.Step();
    ASSERT_TRUE(Shown(&popup));
    press();
    EXPECT_FALSE(Shown(&popup));
  }
}

}  // namespace
}  // namespace tb
