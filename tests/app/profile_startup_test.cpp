#include "app/profile_startup.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/embedded_remote_config.h"
#include "platform/services/number_format.h"
#include "platform/storage/player_prefs.h"
#include "progression/remote_config_controller.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

TEST(ProfileStartupTest, OpensTheProfileInTheDataFolderAndConnectsTheTuning) {
  test::TempDir dir;
  std::ofstream(dir / "remote_config.json") << R"({"winMatchRp": "140"})";
  LogCapture log;
  RemoteConfigController::ResetInstance();
  {
    Engine engine;
    ProfileStartup startup(engine, (dir / "profile").string());
    EXPECT_EQ(PlayerPrefs::path(), dir / "profile" / "prefs.db");
    EXPECT_EQ(RemoteConfigController::service(), &startup.remoteConfig());
    PlayerPrefs::SetInt("Coin", 7);

    std::filesystem::rename(dir / "remote_config.json", dir / "profile" / "remote_config.json");
    RemoteConfigController::instance().Init();
    RemoteConfigController::instance().FetchData();
    engine.RunFrames(3);  // the completion and the activation arrive on later frames
    EXPECT_EQ(RemoteConfigController::instance().winMatchRp, 140);
  }
  EXPECT_EQ(RemoteConfigController::service(), nullptr);
  EXPECT_FALSE(PlayerPrefs::isOpen());
  PlayerPrefs::Open(dir / "profile");
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 7);
  PlayerPrefs::Close();
  RemoteConfigController::ResetInstance();
  NumberFormat::SetDevice(NumberFormat::Invariant());
}

}  // namespace
}  // namespace tb
