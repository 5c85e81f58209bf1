// The match history as the matches make it and the menu shows it: the game scene's recorder
// on the headless fight (a player, three bots, the HUD and the end screen), and the history
// screen over a profile with matches in it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fighters/fight_fixture.h"
#include "fighters/player.h"
#include "hud/game_hud_builder.h"
#include "hud/game_ui.h"
#include "match/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/button.h"
#include "progression/match_history.h"
#include "progression/player_data.h"
#include "progression/remote_config_controller.h"
#include "screens/end_game_screen.h"
#include "screens/match_history_recorder.h"
#include "screens/match_screens.h"
#include "scripted_network.h"
#include "services/ads_manager.h"

namespace tb {
namespace {

enum class End { PlayerWins, BotWins, TimeUp, GiveUp };

class RecorderRig {
 public:
  RecorderRig() {
    RemoteConfigController::ResetInstance();
    PlayerData::ResetInstance();
    fx.AddGround(-14, 14);
    player = &fx.AddPlayer({0, 0.05f});
    for (int i = 0; i < 3; ++i) bots.push_back(&fx.AddBot({3.0f + 2.0f * static_cast<float>(i), 0.05f}));
  }
  ~RecorderRig() {
    Time::SetTimeScale(1);
  }

  void Build(bool practice = false) {
    fx.engine.Construct([&] { ads = &fx.engine.CreateObject("AdsManager").AddComponent<AdsManager>(); });
    ads->ads = {&network};
    fx.StartMatch();
    fx.game->practice = practice;
    fx.engine.Construct([&] { screens = BuildMatchScreens(fx.engine, BuildGameHud(fx.engine)); });
    fx.StepSeconds(5);  // past the HUD's start signal
  }

  void Decide(End how, int ticks) {
    fx.game->gameTime = ticks;
    switch (how) {
      case End::PlayerWins:
        for (auto* b : bots) b->Die(true, false);
        break;
      case End::BotWins:
        player->Die(true, false);
        bots[0]->Die(true, false);
        bots[1]->Die(true, false);
        break;
      case End::TimeUp: fx.game->EndMatch(MatchEnding::TimeUp); break;
      case End::GiveUp: fx.game->GiveUp(); break;
    }
    fx.Step();
  }

  test::FightFixture fx;
  Player* player = nullptr;
  std::vector<Character*> bots;
  AdsManager* ads = nullptr;
  test::ScriptedNetwork network;
  MatchScreens screens;
};

TEST(MatchHistoryRecorderTest, EveryDecidedMatchIsRecordedAsItEnded) {
  struct Case {
    End how;
    int ticks;
    MatchResult result;
    int coins;
  } cases[] = {{End::PlayerWins, 234, MatchResult::Win, 240},
               {End::BotWins, 100, MatchResult::Loss, 50},
               {End::TimeUp, 0, MatchResult::TimeUp, 50},
               {End::GiveUp, 150, MatchResult::Loss, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.how));
    RecorderRig rig;
    PlayerData::instance().SetRankPoint(650);  // bot level 4
    rig.Build();
    rig.Decide(c.how, c.ticks);

    // Kept at once, before the end screen shows it: a game closed there loses nothing.
    std::vector<MatchRecord> kept = MatchHistory::Load();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].result, c.result);
    EXPECT_EQ(kept[0].coins, c.coins);
    EXPECT_EQ(kept[0].botLevel, 4);
    EXPECT_EQ(kept[0].replay, "");  // written once the player leaves the end screen
    EXPECT_NEAR(kept[0].seconds, rig.fx.game->outcome().seconds, 0.051f);

    // The end screen pays; a second end changes nothing.
    rig.fx.StepSeconds(EndGameScreen::kResultDelaySeconds + 0.1f);
    rig.fx.game->EndMatch(MatchEnding::TimeUp);
    rig.fx.Step();
    kept = MatchHistory::Load();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].coins, c.coins);

    // Leaving it writes the replay; the entry learns its id and keeps the rest.
    rig.screens.history->ReplayKept("m-7");
    kept = MatchHistory::Load();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].replay, "m-7");
    EXPECT_EQ(kept[0].coins, c.coins);
  }
}

TEST(MatchHistoryRecorderTest, DoubleCoinsCountForTheMatch) {
  RecorderRig rig;
  rig.Build();
  rig.Decide(End::PlayerWins, 95);
  rig.fx.StepSeconds(EndGameScreen::kResultDelaySeconds + 0.6f);
  ASSERT_EQ(MatchHistory::Load().at(0).coins, 100);
  rig.screens.endGame->x2Btn->Press();
  rig.network.Earn();
  rig.fx.Step();
  EXPECT_EQ(MatchHistory::Load().at(0).coins, 200);
}

TEST(MatchHistoryRecorderTest, PracticeRecordsNothing) {
  RecorderRig rig;
  rig.Build(true);
  rig.Decide(End::PlayerWins, 200);
  rig.fx.StepSeconds(2);
  EXPECT_TRUE(MatchHistory::Load().empty());
}

TEST(MatchHistoryRecorderTest, ResultOfTheDecision) {
  struct Case {
    MatchEnding ending;
    bool playerWon;
    int left;
    MatchResult result;
  } cases[] = {{MatchEnding::LastStanding, true, 1, MatchResult::Win},
               {MatchEnding::LastStanding, false, 1, MatchResult::Loss},
               {MatchEnding::LastStanding, false, 0, MatchResult::Loss},  // the last two fell together
               {MatchEnding::TimeUp, false, 3, MatchResult::TimeUp},
               {MatchEnding::GaveUp, false, 3, MatchResult::Loss}};
  for (const Case& c : cases) {
    MatchOutcome o;
    o.ending = c.ending;
    o.playerWon = c.playerWon;
    o.left = c.left;
    EXPECT_EQ(MatchHistoryRecorder::ResultOf(o), c.result) << static_cast<int>(c.ending) << " " << c.left;
  }
}

}  // namespace
}  // namespace tb
