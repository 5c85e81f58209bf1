/*
 * Checks how DataFolder picks the data directory and creates it. Resolve is run over combinations
 * of an override and two environment variables, which ScopedEnv sets for one case and then puts
 * back; Prepare works on real paths inside a temporary directory.
 */
#include "platform/storage/data_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <optional>

#include "support/temp_dir.h"

namespace tb {
namespace {

// Sets or clears an environment variable for the scope.
class ScopedEnv {
 public:
  // A null value unsets the variable. The name is kept as a pointer, so it must outlive the guard.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied because setenv may invalidate the pointer that getenv returned.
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
  // A relative XDG_DATA_HOME is passed over for HOME, and with neither variable set the result is
  // an empty path.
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

  // A plain file in the folder's place makes creation fail whatever rights the test runs with.
  std::ofstream(dir / "file") << "x";
  EXPECT_FALSE(DataFolder::Prepare((dir / "file").string(), folder, error));
  EXPECT_NE(error.find("cannot create"), std::string::npos);
}

}  // namespace
}  // namespace tb
