// Matches in a row: the summary line, and a match that never ends (everyone frozen, the
// clock held) is ended after two minutes and counted as stuck, and the next one follows.

#include <gtest/gtest.h>

#include <memory>

#include "app/headless_game_systems.h"
#include "app/game_scene.h"
#include "app/match_series.h"
#include "common/config.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/input/input_system.h"
#include "platform/render/headless_render_backend.h"
#include "platform/render/render_system.h"
#include "platform/storage/player_prefs.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/ui_system.h"
#include "progression/player_data.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

TEST(MatchSeries, SummaryLineKeepsItsKeys) {
  SeriesTally t;
  EXPECT_EQ(t.SummaryLine(),
            "summary: matches=0 wins=0 timeouts=0 stuck=0 mean_seconds=0.0 bot_level=0 pickups=0.0 shots=0.0 "
            "throws=0.0 skills=0.0 hole_deaths=0 early_deaths=0 bot_swings=0 bot_hits=0");
  t.matches = 4;
  t.wins = 3;
  t.timeouts = 1;
  t.seconds = 50;
  t.level = 7;
  t.pickups = 10;
  t.shots = 41;
  t.throws = 2;
  t.skills = 3;
  t.holeDeaths = 2;
  t.earlyDeaths = 1;
  t.botSwings = 40;
  t.botSwingsLanded = 35;
  // per match, then totals of the run
  const std::string fights =
      " pickups=2.5 shots=10.2 throws=0.5 skills=0.8 hole_deaths=2 early_deaths=1 bot_swings=40 bot_hits=35";
  EXPECT_EQ(t.SummaryLine(), "summary: matches=4 wins=3 timeouts=1 stuck=0 mean_seconds=12.5 bot_level=7" + fights);
  t.level = -1;
  EXPECT_EQ(t.SummaryLine(), "summary: matches=4 wins=3 timeouts=1 stuck=0 mean_seconds=12.5 bot_level=mixed" + fights);
}

TEST(MatchSeries, AMatchThatNeverEndsIsEndedCountedAndFollowed) {
  Resources::SetRoot(test::AssetDir());
  PlayerPrefs::OpenInMemory();
  Config::Reset();
  PlayerData::ResetInstance();
  PlayerData::SetBotLevelOverride(3);
  LogCapture quiet;
  SeriesTally tally;
  tally.wanted = 2;
  {
    EngineDef def;
    def.seed = 4;
    Engine engine(std::move(def));
    test::AddHeadlessGameSystems(engine);
    MatchSeries& series = engine.AddSystem<MatchSeries>(engine, tally);
    GameSceneOptions options;  // nobody plays the player's fighter; its end screens are pressed through
    options.endScreenPilot = true;
    options.onResult = [&series](const MatchOutcome& r) { series.OnResult(r); };
    RegisterGameScene(engine, std::move(options));
    engine.scenes().LoadScene(kGameScene);
    // As while an advertisement shows: bots take no decisions and the clock holds.
    Config::PauseGame = true;
    int frames = 0;
    for (; frames < 60 * 400 && !engine.quitRequested(); ++frames) engine.Frame(1.0f / 60);
    EXPECT_TRUE(engine.quitRequested());
    // Each took the two minutes and no more than the restart around it.
    EXPECT_GT(frames, 60 * 2 * MatchSeries::kStuckSeconds);
    EXPECT_LT(frames, 60 * 2 * (MatchSeries::kStuckSeconds + 10));
  }
  Config::PauseGame = false;
  PlayerData::SetBotLevelOverride(0);
  EXPECT_EQ(tally.matches, 2);
  EXPECT_EQ(tally.stuck, 2);
  EXPECT_EQ(tally.wins, 0);
  EXPECT_EQ(tally.timeouts, 0);
  EXPECT_EQ(tally.level, 3);
  EXPECT_EQ(tally.SummaryLine().rfind("summary: matches=2 wins=0 timeouts=0 stuck=2 ", 0), 0u) << tally.SummaryLine();
  EXPECT_NEAR(tally.seconds / tally.matches, MatchSeries::kStuckSeconds, 5);
}

}  // namespace
}  // namespace tb
