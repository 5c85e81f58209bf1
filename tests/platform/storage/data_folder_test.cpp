/*
 * Tests how the data folder is chosen, created and held by one run at a time. Resolve picks a path
 * from the override and the environment, Prepare makes the folder or explains the failure, and
 * DataFolderLock reports held, in use by another, or a problem with the lock file itself. The lock
 * is tried within one process and against a forked child that gets killed.
 */
#include "platform/storage/data_folder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>

#include "support/temp_dir.h"

namespace tb {
namespace {

// Sets or clears an environment variable for the scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The text is copied because setenv may invalidate the pointer getenv returned. An empty
    // optional records that the variable was unset, which the destructor restores as unset rather
    // than as empty text.
    if (const char* old = getenv(name)) old_ = old;
    if (value) setenv(name, value, 1); else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1); else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataFolderTest, OverrideThenXdgThenHome) {
  struct Case {
    const char* overrideDir;
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // Each row removes one more source. A relative XDG path is passed over just like an empty one,
  // and with nothing usable the result is an empty path.
  const Case cases[] = {
      {"/tmp/mine", "/xdg", "/home/u", "/tmp/mine"},
      {"", "/xdg", "/home/u", "/xdg/tilebrawl"},
      {"", "relative/xdg", "/home/u", "/home/u/.local/share/tilebrawl"},
      {"", "", "/home/u", "/home/u/.local/share/tilebrawl"},
      {"", nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(DataFolder::Resolve(c.overrideDir).string(), c.expected) << c.overrideDir << " " << (c.xdg ? c.xdg : "-");
  }
}

TEST(DataFolderTest, PrepareCreatesTheFolderOrSaysWhy) {
  test::TempDir dir;
  std::filesystem::path folder;
  std::string error;
  ASSERT_TRUE(DataFolder::Prepare((dir / "a/b").string(), folder, error)) << error;
  EXPECT_TRUE(std::filesystem::is_directory(folder));

  std::ofstream(dir / "file") << "x";
  EXPECT_FALSE(DataFolder::Prepare((dir / "file").string(), folder, error));
  EXPECT_NE(error.find("cannot create"), std::string::npos);
}

// One run at a time per folder; the hold goes with its owner, a killed process included.
TEST(DataFolderTest, OneRunHoldsAFolderAtATimeUntilItEndsOrIsKilled) {
  test::TempDir dir;
  {
    DataFolderLock first(dir.path());
    ASSERT_TRUE(first.held()) << first.problem();
    // A second lock is refused even inside the same process, and the holder it reports is this
    // process's own id.
    DataFolderLock second(dir.path());
    EXPECT_FALSE(second.held());
    EXPECT_TRUE(second.inUse());
    EXPECT_EQ(second.holder(), std::to_string(getpid()));
    test::TempDir other;
    EXPECT_TRUE(DataFolderLock(other.path()).held());  // another folder is free
  }
  EXPECT_TRUE(DataFolderLock(dir.path()).held());

  // The child sends one byte after trying the lock, so the parent does not probe the folder too
  // early.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    DataFolderLock mine(dir.path());
    char c = mine.held() ? 'y' : 'n';
    if (write(ready[1], &c, 1) != 1) _exit(2);
    // Keeps the lock held until the kill, so no destructor gets to release it.
    pause();
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  EXPECT_TRUE(DataFolderLock(dir.path()).inUse());
  kill(child, SIGKILL);
  // Waiting for the child makes sure it has ended, and its files are closed, before the lock is
  // tried again.
  waitpid(child, nullptr, 0);
  EXPECT_TRUE(DataFolderLock(dir.path()).held());
  close(ready[0]);
  close(ready[1]);
}

TEST(DataFolderTest, ALockFileThatIsNotAFileIsAProblemNotAHold) {
  test::TempDir dir;
  std::filesystem::create_directory(dir / "tilebrawl.lock");
  DataFolderLock lock(dir.path());
  EXPECT_FALSE(lock.held());
  EXPECT_FALSE(lock.inUse());
  EXPECT_FALSE(lock.problem().empty());

  test::TempDir fifo;
  ASSERT_EQ(mkfifo((fifo / "tilebrawl.lock").c_str(), 0644), 0);
  // A plain open of a FIFO for reading waits for a writer, and none exists here.
  DataFolderLock never(fifo.path());  // must not block
  EXPECT_FALSE(never.held());
  EXPECT_NE(never.problem().find("not a regular file"), std::string::npos);
}

}  // namespace
}  // namespace tb
