// A match and a practice round allocate nothing once warm, at malloc level: from the first
// second to the tenth, through "GO!", the skill bar showing, the clock and drop timers
// starting, the drops, the autopilot's blows and skill presses, the banner and the launch's
// advertisement opening and closing, and the events they log.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/game_scene.h"
#include "app/headless_game_systems.h"
#include "app/practice_scene.h"
#include "app/profile_startup.h"
#include "common/config.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/services/number_format.h"
#include "progression/player_data.h"
#include "progression/remote_config_controller.h"
#include "support/malloc_count.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

constexpr int kWarmFrames = 60;
constexpr int kCountedFrames = 540;

int MallocsOfSteadyFrames(const std::filesystem::path& folder, const std::function<void(Engine&)>& load) {
  Resources::SetRoot(test::AssetDir());
  Config::Reset();
  PlayerData::ResetInstance();
  RemoteConfigController::ResetInstance();
  // No log capture: keeping every line is an allocation the game itself does not make.
  int mallocs = -1;
  EngineDef def;
  def.seed = 1;
  Engine engine(std::move(def));
  test::AddHeadlessGameSystems(engine);
  {
    ProfileStartup startup(engine, folder.string());
    load(engine);
    engine.RunFrames(kWarmFrames);
    test::StartCountingMallocs();
    engine.RunFrames(kCountedFrames);
    mallocs = test::StopCountingMallocs();
  }
  Time::SetTimeScale(1);
  RemoteConfigController::ResetInstance();
  NumberFormat::SetDevice(NumberFormat::Invariant());
  return mallocs;
}

TEST(SteadyMatch, AMatchAndAPracticeRoundAllocateNothingOnceWarm) {
  if (!test::kCanCountMallocs) GTEST_SKIP() << "mallocs are the sanitizer's here";
  struct Case {
    const char* name;
    std::function<void(Engine&)> load;
  } cases[] = {
      {"a match with the autopilot",
       [](Engine& engine) {
         GameSceneOptions options;
         options.autopilot = true;
         RegisterGameScene(engine, std::move(options));
         engine.scenes().LoadScene(kGameScene);
       }},
      {"practice",
       [](Engine& engine) {
         RegisterPracticeScene(engine);
         engine.scenes().LoadScene("practice");
       }},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    EXPECT_EQ(MallocsOfSteadyFrames(dir / "profile", c.load), 0) << c.name;
  }
}

}  // namespace
}  // namespace tb
