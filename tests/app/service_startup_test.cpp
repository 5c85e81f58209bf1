// The outside services start with whatever scene comes first: a match opened directly has the
// ad facade, the analytics manager and the remote tuning, and its events reach the data
// folder's events file, one JSON line each (nothing with the opt-out).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/headless_game_systems.h"
#include "app/game_scene.h"
#include "app/menu_scene.h"
#include "app/profile_startup.h"
#include "common/config.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/input/input_system.h"
#include "platform/render/headless_render_backend.h"
#include "platform/render/render_system.h"
#include "platform/services/event_log.h"
#include "platform/services/number_format.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/ui_system.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/image.h"
#include "progression/player_data.h"
#include "progression/string_define.h"
#include "progression/remote_config_controller.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"
#include "screens/menu_ui.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

// Results are copied out while the engine still runs, because the engine PlayWithServices builds
// is gone by the time a test checks them.
struct ServiceRun {
  bool adsManager = false, analyticsInited = false;
  int winMatchRp = 0;
  // A count and not a flag, so a reward paid twice would show as 2 and fail the tests' check for
  // 1.
  int earned = 0;
};

// Plays one autopiloted match on the profile in folder. Shared state is reset first so nothing
// carries over from an earlier test, and both JSON files are written before ProfileStartup is
// constructed on that folder. The folder is left in place for the caller to inspect.
ServiceRun PlayWithServices(const std::filesystem::path& folder, bool optOut) {
  Resources::SetRoot(test::AssetDir());
  Config::Reset();
  PlayerData::ResetInstance();
  RemoteConfigController::ResetInstance();
  std::filesystem::create_directories(folder);
  // The value is JSON text, while the field it is later compared with is an int.
  std::ofstream(folder / "remote_config.json") << R"({"winMatchRp": "140"})";
  std::ofstream(folder / "settings.json") << (optOut ? R"({"analyticsOptOut": true})" : "{}");
  LogCapture quiet;
  ServiceRun run;
  Engine engine;
  test::AddHeadlessGameSystems(engine);
  {
    // Scoped to this block, so its destructor runs at the closing brace while the engine still
    // exists. Anything read from the services has to be read before that.
    ProfileStartup startup(engine, folder.string());
    GameSceneOptions options;
    options.autopilot = true;
    RegisterGameScene(engine, std::move(options));
    engine.scenes().LoadScene(kGameScene);
    engine.RunFrames(180);
    run.adsManager = AdsManager::instance != nullptr;
    run.analyticsInited = AnalyticsManager::instance && AnalyticsManager::instance->inited;
    run.winMatchRp = RemoteConfigController::instance().winMatchRp;
    // The callback holds a reference to run, which is declared before engine and therefore
    // outlives it. Without a manager the call is skipped and earned stays 0, so the tests fail on
    // a value instead of crashing.
    if (AdsManager::instance) AdsManager::instance->ShowRewardedAd([&run] { ++run.earned; }, nullptr, "Respawn", 0);
    // 420 more frames, seven seconds at 60 a second, give the advertisement time to play out and
    // pay its reward.
    engine.RunFrames(60 * 7);
  }  // the services go first, the long-lived objects with the engine after them, as in the game
  // Time scale, tuning and number format are process-wide, so they are put back for whichever test
  // runs next.
  Time::SetTimeScale(1);
  RemoteConfigController::ResetInstance();
  NumberFormat::SetDevice(NumberFormat::Invariant());
  return run;
}

TEST(ServiceStartup, AMatchOpenedDirectlyStartsTheServicesAndWritesItsEvents) {
  test::TempDir dir;
  const ServiceRun run = PlayWithServices(dir / "profile", false);
  EXPECT_TRUE(run.adsManager);
  EXPECT_TRUE(run.analyticsInited);
  EXPECT_EQ(run.winMatchRp, 140);  // the start routine fetched the tuning
  EXPECT_EQ(run.earned, 1);
  std::ifstream in(dir / "profile" / EventLog::kFileName);
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);) {
    // Must stop the test here: parse on the next line throws on malformed text. A blank line fails
    // too, since it is not a JSON value.
    ASSERT_TRUE(nlohmann::json::accept(line)) << line;
    names.push_back(nlohmann::json::parse(line)["name"].get<std::string>());
  }
  // Only presence is checked, so the match may log other events around these and in any order.
  for (const char* name : {"af_rewarded_ad_eligible", "ShowVideo", "af_rewarded_ad_displayed", "paid_ad_impression"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  // The summary must agree with the line count, so a line it skipped or counted twice would show.
  EXPECT_EQ(SummariseEvents(dir / "profile").events, static_cast<int>(names.size()));
}

TEST(ServiceStartup, OptOutWritesNoEventsFile) {
  test::TempDir dir;
  const ServiceRun run = PlayWithServices(dir / "profile", true);
  EXPECT_EQ(run.earned, 1);  // ads still work
  EXPECT_FALSE(std::filesystem::exists(dir / "profile" / EventLog::kFileName));
}

// The first run's flag comes from the locale (no service is set by default) and the menu shows
// it; a later run in another locale keeps it.
struct FlagRun {
  std::string saved;
  bool menuShowsIt = false;
};

// Opens the menu once on the profile in folder under the given locale, then reports the stored
// flag and whether the menu draws it. The environment is changed before the engine and
// ProfileStartup exist, so startup already sees the new locale.
FlagRun OpenMenuInLocale(const std::filesystem::path& folder, const char* locale) {
  Resources::SetRoot(test::AssetDir());
  Config::Reset();
  PlayerData::ResetInstance();
  RemoteConfigController::ResetInstance();
  std::filesystem::create_directories(folder);
  const char* lcAll = std::getenv("LC_ALL");
  // Copied because the pointer from getenv may no longer be valid once the environment changes;
  // afterwards lcAll serves only to tell whether the variable was set.
  const std::string savedLcAll = lcAll ? lcAll : "";
  // LC_ALL overrides LC_MESSAGES, so leaving it set would hide the locale under test.
  unsetenv("LC_ALL");
  setenv("LC_MESSAGES", locale, 1);
  LogCapture quiet;
  FlagRun run;
  {
    Engine engine;
    test::AddHeadlessGameSystems(engine);
    ProfileStartup startup(engine, folder.string());
    RegisterMenuScene(engine);
    engine.scenes().LoadScene(kMenuScene);
    engine.RunFrames(10);
    run.saved = PlayerPrefs::GetString(StringDefine::PLAYER_FLAG_NAME, "");
    auto flag = Config::NameFlagSprirePair.find(run.saved);
    // The order matters: the menu, its image and the lookup are each checked before flag is
    // dereferenced, and a miss in any of them gives false.
    run.menuShowsIt = MenuUI::instance && MenuUI::instance->flagImg && flag != Config::NameFlagSprirePair.end() &&
                      MenuUI::instance->flagImg->sprite == flag->second;
  }
  unsetenv("LC_MESSAGES");
  if (lcAll) setenv("LC_ALL", savedLcAll.c_str(), 1);
  Time::SetTimeScale(1);
  RemoteConfigController::ResetInstance();
  NumberFormat::SetDevice(NumberFormat::Invariant());
  return run;
}

// Both runs share one folder, so the German flag under the French locale can only be the first
// run's choice.
TEST(ServiceStartup, TheFirstRunTakesTheLocalesFlagAndKeepsIt) {
  test::TempDir dir;
  FlagRun first = OpenMenuInLocale(dir / "profile", "de_DE.UTF-8");
  EXPECT_EQ(first.saved, "TeamLogo-Backgrounds-01_germany");
  EXPECT_TRUE(first.menuShowsIt);
  FlagRun second = OpenMenuInLocale(dir / "profile", "fr_FR.UTF-8");
  EXPECT_EQ(second.saved, "TeamLogo-Backgrounds-01_germany");
  EXPECT_TRUE(second.menuShowsIt);
}

}  // namespace
}  // namespace tb
