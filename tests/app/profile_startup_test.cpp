#include "fighters/fighter_look.h"
#include "app/profile_startup.h"

#include "app/fps_counter.h"
#include "platform/input/input_system.h"
#include "platform/ui/canvas.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/embedded_remote_config.h"
#include "platform/services/number_format.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/player_prefs.h"
#include "platform/storage/settings.h"
#include "progression/remote_config_controller.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

TEST(ProfileStartupTest, OpensTheProfileInTheDataFolderAndConnectsTheTuning) {
  test::TempDir dir;
  // The number is written as a JSON string, yet the controller must end up with the integer 140.
  std::ofstream(dir / "remote_config.json") << R"({"winMatchRp": "140"})";
  LogCapture log;
  RemoteConfigController::ResetInstance();
  {
    Engine engine;
    ProfileStartup startup(engine, (dir / "profile").string());
    EXPECT_EQ(PlayerPrefs::path(), dir / "profile" / "prefs.db");
    EXPECT_EQ(RemoteConfigController::service(), &startup.remoteConfig());
    PlayerPrefs::SetInt("Coin", 7);

    // The rename works only if the target folder exists, so this also relies on startup having
    // created "profile".
    std::filesystem::rename(dir / "remote_config.json", dir / "profile" / "remote_config.json");
    RemoteConfigController::instance().Init();
    RemoteConfigController::instance().FetchData();
    engine.RunFrames(3);  // the completion and the activation arrive on later frames
    EXPECT_EQ(RemoteConfigController::instance().winMatchRp, 140);
  }
  // Leaving the block destroys the startup object before the engine; by then the service must be
  // disconnected and the store closed.
  EXPECT_EQ(RemoteConfigController::service(), nullptr);
  EXPECT_FALSE(PlayerPrefs::isOpen());
  // Opening the store again makes the 7 come from disk, not from values kept in memory.
  PlayerPrefs::Open(dir / "profile");
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 7);
  PlayerPrefs::Close();
  RemoteConfigController::ResetInstance();
  NumberFormat::SetDevice(NumberFormat::Invariant());
}

// A self-playing run on a fresh profile: the saved one is neither read nor changed, and no
// folder is made for it.
TEST(ProfileStartupTest, AFreshProfileLeavesTheSavedOneAlone) {
  test::TempDir dir;
  PlayerPrefs::Open(dir / "profile");
  PlayerPrefs::SetInt("Coin", 7);
  PlayerPrefs::Close();
  LogCapture log;
  RemoteConfigController::ResetInstance();
  {
    Engine engine;
    ProfileStartup startup(engine, (dir / "profile").string(), ServiceOptions{}, true);
    EXPECT_TRUE(startup.dataFolder().empty());
    EXPECT_TRUE(PlayerPrefs::isOpen());
    // The store is open but does not hold the 7 saved above, so the default of 0 comes back.
    EXPECT_EQ(PlayerPrefs::GetInt("Coin", 0), 0);
    PlayerPrefs::SetInt("Coin", 99);
  }
  // Checked after the block, so errors logged during teardown count too.
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  PlayerPrefs::Open(dir / "profile");
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 7);
  PlayerPrefs::Close();
  RemoteConfigController::ResetInstance();
  NumberFormat::SetDevice(NumberFormat::Invariant());
}

// Values written while another copy of the game held the store reach the file during the
// following frames, with no further write to carry them.
TEST(ProfileStartupTest, HeldProfileValuesReachTheFileWithinAFewFrames) {
  test::TempDir dir;
  LogCapture log;
  RemoteConfigController::ResetInstance();
  Engine engine;
  ProfileStartup startup(engine, dir.path().string());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &other), SQLITE_OK);
  // The exclusive transaction keeps the lock until COMMIT, so the write of "Coin" below cannot
  // reach the file yet.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; INSERT INTO prefs VALUES ('Other', 1)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  PlayerPrefs::SetInt("Coin", 9);
  engine.RunFrames(30);
  EXPECT_EQ(PlayerPrefs::pendingCount(), 1u);  // still locked: held, and asked for again
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  engine.RunFrames(30);
  EXPECT_EQ(PlayerPrefs::pendingCount(), 0u);

  // Read through the second connection, which sees only what is in the database, not what
  // PlayerPrefs still holds.
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(other, "SELECT value FROM prefs WHERE key = 'Coin'", -1, &stmt, nullptr);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(stmt, 0), 9);
  sqlite3_finalize(stmt);
  sqlite3_close_v2(other);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  RemoteConfigController::ResetInstance();
}

// Two copies of the game on one folder would each add to a counter read before the other's
// write, losing increments: the second plays on a profile in memory and says so.
TEST(ProfileStartupTest, ASecondRunOnAFolderInUsePlaysInMemoryAndLeavesTheProfileAlone) {
  test::TempDir dir;
  PlayerPrefs::Open(dir.path());
  PlayerPrefs::SetInt("PlayedMatchAmount", 5);
  PlayerPrefs::Close();
  RemoteConfigController::ResetInstance();
  {
    DataFolderLock firstRun(dir.path());
    ASSERT_TRUE(firstRun.held());
    LogCapture log;
    Engine engine;
    ProfileStartup startup(engine, dir.path().string());
    EXPECT_TRUE(PlayerPrefs::path().empty());
    EXPECT_TRUE(startup.dataFolder().empty());
    EXPECT_EQ(log.CountContaining("is in use by another copy of the game"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayedMatchAmount", 1), 1);
    PlayerPrefs::SetInt("PlayedMatchAmount", 2);
  }
  // Once the first run is over, the next one holds the folder and sees the saved value.
  {
    LogCapture log;
    Engine engine;
    ProfileStartup startup(engine, dir.path().string());
    EXPECT_EQ(PlayerPrefs::path(), dir / "prefs.db");
    EXPECT_EQ(PlayerPrefs::GetInt("PlayedMatchAmount", 1), 5);
    EXPECT_TRUE(DataFolderLock(dir.path()).inUse());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
  }
  RemoteConfigController::ResetInstance();
  NumberFormat::SetDevice(NumberFormat::Invariant());
}

// The player's settings come back with the profile and reach the engine: the bindings, the
// interface scale, the FPS counter, the marks switch; a second copy on the folder reads them but writes nothing.
TEST(ProfileStartupTest, ThePlayersSettingsComeBackAtTheNextStart) {
  test::TempDir dir;
  RemoteConfigController::ResetInstance();
  {
    Engine engine;
    engine.AddSystem<InputSystem>();
    ProfileStartup startup(engine, dir.path().string());
    ASSERT_EQ(SettingsStore::Current(), &startup.settings());
    InputMap edited = InputMap::Default();
    edited.BindKey("Attack", 0, KeyCode::L);
    startup.settings().Change([&](PlayerSettings& p) {
      p.bindings = edited.ActionsJson();
      p.uiScale = 1.1f;
      p.showFps = true;
    });
    // Applied as it changes, not at the next start only.
    startup.settings().Change([](PlayerSettings& p) { p.showMarks = false; });
    EXPECT_FALSE(FighterLook::MarksShown());
  }
  EXPECT_EQ(SettingsStore::Current(), nullptr);
  EXPECT_FLOAT_EQ(Canvas::userScale(), 1);
  EXPECT_TRUE(FighterLook::MarksShown());
  {
    Engine engine;
    InputSystem& input = engine.AddSystem<InputSystem>();
    ProfileStartup startup(engine, dir.path().string());
    EXPECT_EQ(input.map().KeysOf("Attack"), std::vector<KeyCode>{KeyCode::L});
    EXPECT_FLOAT_EQ(Canvas::userScale(), 1.1f);
    ASSERT_NE(engine.GetSystem<FpsCounter>(), nullptr);
    EXPECT_TRUE(engine.GetSystem<FpsCounter>()->shown());
    EXPECT_FALSE(FighterLook::MarksShown());

    // A second copy while this one holds the folder: it reads the settings, writes nothing.
    Engine second;
    LogCapture log;
    ProfileStartup other(second, dir.path().string());
    EXPECT_FLOAT_EQ(other.settings().player().uiScale, 1.1f);
    other.settings().Change([](PlayerSettings& p) { p.uiScale = 0.9f; });
  }
  EXPECT_FLOAT_EQ(SettingsStore(dir.path()).player().uiScale, 1.1f);
  RemoteConfigController::ResetInstance();
  NumberFormat::SetDevice(NumberFormat::Invariant());
}

// The tuning's transfer limit from settings.json: never unlimited, never out of range.
TEST(ProfileStartupTest, TheRemoteTuningTimeoutSettingIsKeptWithinBounds) {
  // `used` is the limit expected in seconds, and `warned` says whether exactly one error line,
  // naming the setting, is expected. Numbers are clamped to 1 through 30: 1e-9 becomes 1 and 1e308
  // becomes 30, both with an error, while 30 itself passes silently.
  struct Case {
    const char* json;
    double used;
    bool warned;
  };
  const Case cases[] = {
      {"{}", 10, false},
      {R"({"remoteConfigTimeoutSeconds": 4.5})", 4.5, false},
      {R"({"remoteConfigTimeoutSeconds": 30})", 30, false},
      {R"({"remoteConfigTimeoutSeconds": 0})", 1, true},
      {R"({"remoteConfigTimeoutSeconds": -1})", 1, true},
      {R"({"remoteConfigTimeoutSeconds": 1e-9})", 1, true},
      {R"({"remoteConfigTimeoutSeconds": 1e308})", 30, true},
      {R"({"remoteConfigTimeoutSeconds": -1e308})", 1, true},
      {R"({"remoteConfigTimeoutSeconds": "5"})", 10, false},  // not a number: the default
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    LogCapture log;
    EXPECT_EQ(RemoteConfigTimeoutSeconds(Settings::FromJson(c.json, "settings.json")), c.used);
    EXPECT_EQ(log.Count(LogLevel::Error), c.warned ? 1 : 0);
    EXPECT_EQ(log.CountContaining("remoteConfigTimeoutSeconds"), c.warned ? 1 : 0);
  }
}

}  // namespace
}  // namespace tb

namespace tb {
namespace {

// A listening socket on 127.0.0.1 that counts the connections made to it.
class CountingListener {
 public:
  CountingListener() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) == 0 && listen(fd_, 8) == 0 &&
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
      port_ = ntohs(addr.sin_port);
  }
  ~CountingListener() { close(fd_); }
  int port() const { return port_; }
  // Connections waiting within `ms` milliseconds.
  int Accepted(int ms) {
    int n = 0;
    pollfd p{fd_, POLLIN, 0};
    while (poll(&p, 1, ms) > 0) {
      const int c = accept(fd_, nullptr, nullptr);
      if (c >= 0) close(c);
      ++n;
      ms = 50;
    }
    return n;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// An offline device asks nothing of any server, the remote tuning included; online, the same
// settings do reach it (so the listener would have seen a request).
TEST(ProfileStartupTest, AnOfflineDeviceFetchesNoTuning) {
  for (bool reachable : {false, true}) {
    SCOPED_TRACE(reachable ? "online" : "offline");
    CountingListener server;
    ASSERT_NE(server.port(), 0);
    test::TempDir dir;
    std::filesystem::create_directories(dir / "profile");
    std::ofstream(dir / "profile" / "settings.json")
        << R"({"networkReachable": )" << (reachable ? "true" : "false") << R"(, "remoteConfigUrl": "http://127.0.0.1:)"
        << server.port() << R"(/config", "remoteConfigTimeoutSeconds": 1})";
    LogCapture quiet;
    RemoteConfigController::ResetInstance();
    {
      Engine engine;
      ProfileStartup startup(engine, (dir / "profile").string());
      startup.remoteConfig().FetchAsync(TimeSpan(), nullptr);
      EXPECT_EQ(server.Accepted(reachable ? 3000 : 300) > 0, reachable);
    }
    RemoteConfigController::ResetInstance();
    NumberFormat::SetDevice(NumberFormat::Invariant());
  }
}

}  // namespace
}  // namespace tb
