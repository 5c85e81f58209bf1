// Whole matches played from a profile at the edges of its ranges: every counter stops at its
// bound, none wraps or goes back, and a damaged one is mended before the match uses it.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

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
#include "progression/profile_values.h"
#include "progression/remote_config_controller.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

struct SavedInt {
  const char* key;
  int value;
};

// The counters a match adds to, and the least each may hold after it.
const char* const kBoundedCounters[] = {"Coin",         "PlayerData_Level",       "PlayedMatchAmount",
                                 "LastPlayTurn", "PlayerData_RankPoint",   "PlayerWinMatchForChest",
                                 "PlayerSkill1", "PlayerSkill2",           "PlayerData_UpgradeLevel"};

// Builds a headless engine with its own seed, loads the game scene and steps frames by hand until
// a quit is requested or the frame budget runs out. Each match outcome goes through onResult to
// the series, and the caller judges the run by the tally.
SeriesTally PlayMatchesAtBounds(int matches, int seed) {
  SeriesTally tally;
  tally.wanted = matches;
  EngineDef def;
  def.seed = static_cast<uint64_t>(seed);
  Engine engine(std::move(def));
  test::AddHeadlessGameSystems(engine);
  MatchSeries& series = engine.AddSystem<MatchSeries>(engine, tally);
  GameSceneOptions options;
  // No input is injected here, so the pilots have to carry the run through the matches and the
  // screens between them.
  options.autopilot = true;
  options.endScreenPilot = true;
  options.onResult = [&series](const MatchOutcome& r) { series.OnResult(r); };
  RegisterGameScene(engine, std::move(options));
  engine.scenes().LoadScene(kGameScene);
  // The budget is 120 simulated seconds a match at 60 frames a second: 43200 frames for six
  // matches. A run that stalls therefore ends with too few matches counted instead of hanging the
  // test.
  for (int frames = 0; frames < 60 * 120 * matches && !engine.quitRequested(); ++frames) engine.Frame(1.0f / 60);
  return tally;
}

TEST(ProfileBoundsTest, MatchesFromAProfileAtItsBoundsNeverWrapOrGoBack) {
  struct Case {
    const char* name;
    std::vector<SavedInt> saved;
    int seed;
  };
  // In the first case one more coin on INT_MAX would overflow. In the second, Coin is INT_MIN +
  // 300, so taking away more than 300 would wrap it to a positive number.
  const Case cases[] = {
      {"at the top",
       {{"Coin", INT_MAX}, {"PlayerData_Level", INT_MAX}, {"PlayedMatchAmount", INT_MAX}, {"LastPlayTurn", INT_MAX},
        {"PlayerData_RankPoint", INT_MAX}, {"PlayerWinMatchForChest", 9}, {"PlayerSkill1", 999}, {"PlayerSkill2", 999},
        {"InitedPlayerSkill", 1}, {"PlayerData_UpgradeLevel", 9999}},
       3},
      {"damaged",
       {{"Coin", -2147483348}, {"PlayerData_Level", INT_MIN}, {"PlayedMatchAmount", -4}, {"LastPlayTurn", -1},
        {"PlayerData_RankPoint", INT_MIN}, {"PlayerWinMatchForChest", INT_MAX}, {"PlayerSkill1", -3},
        {"PlayerSkill2", INT_MAX}, {"InitedPlayerSkill", 1}, {"PlayerData_UpgradeLevel", INT_MAX}},
       4},
  };
  Resources::SetRoot(test::AssetDir());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerPrefs::OpenInMemory();
    // Written straight to the store, not through ProfileValues, so that values outside a counter's
    // range can be planted. This comes before the resets below, so the match starts from these
    // values and not from the previous case's.
    for (const SavedInt& s : c.saved) PlayerPrefs::SetInt(s.key, s.value);
    Config::Reset();
    PlayerData::ResetInstance();
    RemoteConfigController::ResetInstance();
    std::vector<int> before;
    // The baseline is what ProfileValues reports, which may differ from the raw number saved.
    for (const char* key : kBoundedCounters) before.push_back(ProfileValues::Get(key));

    LogCapture quiet;
    const SeriesTally tally = PlayMatchesAtBounds(6, c.seed);
    EXPECT_EQ(tally.matches, 6);
    EXPECT_EQ(tally.stuck, 0);

    for (size_t i = 0; i < std::size(kBoundedCounters); ++i) {
      const std::string key = kBoundedCounters[i];
      SCOPED_TRACE(key);
      const ProfileRange* range = ProfileValues::RangeOf(key);
      ASSERT_NE(range, nullptr);
      // Written values are in range; a damaged one nothing wrote is left as it was found.
      const int stored = PlayerPrefs::GetInt(key, INT_MIN);
      // INT_MIN is also the fallback of the read above, so a key neither saved nor written
      // compares equal and skips the range check.
      int savedValue = INT_MIN;
      for (const SavedInt& s : c.saved)
        if (key == s.key) savedValue = s.value;
      if (stored != savedValue) {
        EXPECT_GE(stored, range->min);
        EXPECT_LE(stored, range->max);
      }
      EXPECT_TRUE(range->Holds(ProfileValues::Get(key)));
      // Counters that only ever grow, already at the top, stay there.
      if (key == "Coin" || key == "PlayerData_Level" || key == "PlayedMatchAmount" || key == "LastPlayTurn") {
        // The raw stored value is compared with the reported baseline, so a PlayedMatchAmount
        // still at -4 fails if the baseline was 0 or more.
        EXPECT_GE(stored, before[i]);
      }
    }
    PlayerPrefs::Close();
  }
  // Leaves later tests in this process no state from the last case.
  PlayerData::ResetInstance();
  RemoteConfigController::ResetInstance();
  Config::Reset();
}

}  // namespace
}  // namespace tb
