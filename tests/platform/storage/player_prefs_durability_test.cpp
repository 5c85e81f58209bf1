// A child process writes a stream of values and is killed at a random moment, many times in
// a row on the same store; every value it reported as written must be there afterwards. With
// writes held (as during a match) it reports at each Flush: a kill loses at most the steps
// held since, and a batch is there whole or not at all.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "platform/core/log.h"
#include "platform/storage/player_prefs.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

std::string TextFor(int i) { return "value-" + std::to_string(i) + std::string(static_cast<size_t>(i % 50), '#'); }

constexpr int kHeldBatch = 5;

// Runs in the child: writes from `first` on until killed, reporting each step on disk.
[[noreturn]] void WriteForever(const std::filesystem::path& folder, int first, int reportFd, bool hold) {
  if (!PlayerPrefs::Open(folder)) _exit(2);
  PlayerPrefs::HoldWrites(hold);
  for (int i = first;; ++i) {
    if (!PlayerPrefs::SetInt("n" + std::to_string(i), i)) _exit(3);
    if (!PlayerPrefs::SetString("s" + std::to_string(i), TextFor(i))) _exit(3);
    if (!PlayerPrefs::SetInt("last", i)) _exit(3);
    if (hold && (i - first + 1) % kHeldBatch != 0) continue;
    if (hold && (!PlayerPrefs::Flush() || PlayerPrefs::pendingCount() != 0)) _exit(5);
    if (write(reportFd, &i, sizeof i) != sizeof i) _exit(4);
  }
}

class PlayerPrefsDurabilityTest : public ::testing::TestWithParam<bool> {};

TEST_P(PlayerPrefsDurabilityTest, KilledWritersLeaveEveryReportedValueInAReadableStore) {
  const bool hold = GetParam();
  test::TempDir dir;
  std::mt19937 rng(12345);
  int committed = 0;  // highest step the children reported
  constexpr int kRounds = 25;
  for (int round = 0; round < kRounds; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      Log::SetConsoleEnabled(false);
      WriteForever(dir.path(), committed + 1, fds[1], hold);
    }
    close(fds[1]);

    // Wait for a random number of reported steps (at least one), then kill mid-stream.
    int wanted = std::uniform_int_distribution<int>(1, 40)(rng);
    int step = 0;
    for (int seen = 0; seen < wanted; ++seen) {
      ASSERT_EQ(read(fds[0], &step, sizeof step), static_cast<ssize_t>(sizeof step)) << "child stopped early";
      committed = step;
    }
    usleep(std::uniform_int_distribution<int>(0, 3000)(rng));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    while (read(fds[0], &step, sizeof step) == static_cast<ssize_t>(sizeof step)) committed = step;
    close(fds[0]);

    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
    ASSERT_EQ(log.Count(LogLevel::Error), 0) << "round " << round;
    for (int i = 1; i <= committed; ++i) {
      ASSERT_EQ(PlayerPrefs::GetInt("n" + std::to_string(i), -1), i) << "round " << round;
      ASSERT_EQ(PlayerPrefs::GetString("s" + std::to_string(i)), TextFor(i)) << "round " << round;
    }
    // The step (or held batch) in flight when the kill came is either wholly there or not
    // begun; held steps after the last Flush are lost, never more.
    int last = PlayerPrefs::GetInt("last", 0);
    const int inFlight = hold ? kHeldBatch : 1;
    ASSERT_TRUE(last == committed || last == committed + inFlight) << "last " << last << " committed " << committed;
    for (int i = committed + 1; i <= last; ++i)
      ASSERT_EQ(PlayerPrefs::GetString("s" + std::to_string(i)), TextFor(i)) << "round " << round;
    if (hold) {
      ASSERT_EQ(PlayerPrefs::GetInt("n" + std::to_string(last + 1), -1), -1) << "a held step is on disk unflushed";
    }
    committed = last;
    PlayerPrefs::Close();
  }
  EXPECT_GE(committed, kRounds);
}

INSTANTIATE_TEST_SUITE_P(WrittenAtOnceOrHeld, PlayerPrefsDurabilityTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Held" : "AtOnce"; });

}  // namespace
}  // namespace tb
