// The game killed at a random moment of headless matches, several times on one data folder:
// the profile opens without a word of damage each time, the killed run's hold on the folder
// is gone, and no counter went back or below zero. scripts/kill_test.sh does the same at
// length.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "platform/core/log.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/player_prefs.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

pid_t StartMatches(const fs::path& data, int seed) {
  pid_t child = fork();
  if (child == 0) {
    const std::string seedText = std::to_string(seed), dir = data.string();
    // Quiet: the output is not what is checked.
    [[maybe_unused]] FILE* out = std::freopen("/dev/null", "w", stdout);
    [[maybe_unused]] FILE* err = std::freopen("/dev/null", "w", stderr);
    execl(TILEBRAWL_EXE, TILEBRAWL_EXE, "--headless", "--matches", "1000000", "--seed", seedText.c_str(), "--data-dir",
          dir.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

// The matches played so far as the file says, read beside the running game; 0 before it has
// made the profile.
int PlayedSoFar(const fs::path& data) {
  sqlite3* db = nullptr;
  int played = 0;
  const std::string uri = "file:" + (data / "prefs.db").string() + "?mode=ro";
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 100);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'PlayedMatchAmount'", -1, &stmt, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      played = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
  }
  sqlite3_close_v2(db);
  return played;
}

TEST(ProfileKillTest, AProfileKilledMidMatchOpensCleanlyAndNoCounterGoesBack) {
  test::TempDir dir;
  const fs::path data = dir / "data";
  fs::create_directories(data);
  const char* const growing[] = {"PlayedMatchAmount", "LastPlayTurn", "PlayerData_Level", "Coin"};
  int last[std::size(growing)] = {};
  std::mt19937 random(11);
  for (int round = 1; round <= 6; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round));
    pid_t child = StartMatches(data, round);
    ASSERT_GT(child, 0);
    // Killed at a random moment after the run has finished a match of its own, however fast
    // or slow this machine is.
    const int before = PlayedSoFar(data);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (PlayedSoFar(data) <= before && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % 300));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 127) << "cannot run " << TILEBRAWL_EXE;

    EXPECT_TRUE(DataFolderLock(data).held());
    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(data));
    EXPECT_FALSE(PlayerPrefs::readOnly());
    for (size_t i = 0; i < std::size(growing); ++i) {
      const int v = PlayerPrefs::GetInt(growing[i], 0);
      EXPECT_GE(v, last[i]) << growing[i];
      last[i] = v;
    }
    for (const char* key : {"PlayerData_RankPoint", "PlayerWinMatchForChest", "PlayerSkill1", "PlayerSkill2"})
      EXPECT_GE(PlayerPrefs::GetInt(key, 0), 0) << key;
    PlayerPrefs::Close();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    for (const auto& entry : fs::directory_iterator(data))
      EXPECT_EQ(entry.path().filename().string().find("broken-"), std::string::npos) << entry.path();
  }
  // Each run finished at least one match before it was killed.
  EXPECT_GE(last[0], 1 + 6);
}

}  // namespace
}  // namespace tb
