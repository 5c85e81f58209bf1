#include "platform/storage/player_prefs.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "platform/core/log.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

class PlayerPrefsTest : public ::testing::Test {
 protected:
  void TearDown() override { PlayerPrefs::Close(); }
  test::TempDir dir;
};

TEST_F(PlayerPrefsTest, ReadsOfMissingKeysGiveTheDefaultAndStoreNothing) {
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  EXPECT_EQ(PlayerPrefs::GetInt("PickedHat", -100), -100);
  EXPECT_EQ(PlayerPrefs::GetString("CurrentSkin", "Red"), "Red");
  EXPECT_FALSE(PlayerPrefs::HasKey("PickedHat"));
  EXPECT_FALSE(PlayerPrefs::HasKey("CurrentSkin"));
}

TEST_F(PlayerPrefsTest, ValuesRoundTripAndSurviveReopening) {
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  struct IntCase { const char* key; int value; };
  const IntCase ints[] = {{"Coin", 12500}, {"Zero", 0}, {"Min", INT_MIN}, {"Max", INT_MAX}, {"Neg", -1}};
  struct StringCase { const char* key; std::string value; };
  const StringCase strings[] = {{"Name", "Zoë 名前"}, {"Empty", ""}, {"Quote", "it's \"x\"; DROP TABLE prefs"},
                                {"Nul", std::string("a\0b", 3)}};
  for (const auto& c : ints) ASSERT_TRUE(PlayerPrefs::SetInt(c.key, c.value));
  for (const auto& c : strings) ASSERT_TRUE(PlayerPrefs::SetString(c.key, c.value));
  ASSERT_TRUE(PlayerPrefs::SetInt("", 7));  // an empty key is a key like any other

  PlayerPrefs::Close();
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  EXPECT_EQ(PlayerPrefs::path(), dir.path() / "prefs.db");
  for (const auto& c : ints) EXPECT_EQ(PlayerPrefs::GetInt(c.key, 99), c.value) << c.key;
  for (const auto& c : strings) {
    EXPECT_TRUE(PlayerPrefs::HasKey(c.key)) << c.key;
    EXPECT_EQ(PlayerPrefs::GetString(c.key, "default"), c.value) << c.key;
  }
  EXPECT_EQ(PlayerPrefs::GetInt("", 0), 7);
}

TEST_F(PlayerPrefsTest, ReadingWithTheOtherTypeGivesTheDefaultAndWritingReplacesTheType) {
  PlayerPrefs::OpenInMemory();
  PlayerPrefs::SetInt("Coin", 5);
  PlayerPrefs::SetString("CurrentSkin", "Blue");
  EXPECT_EQ(PlayerPrefs::GetString("Coin", "none"), "none");
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentSkin", -1), -1);
  EXPECT_TRUE(PlayerPrefs::HasKey("Coin"));

  PlayerPrefs::SetString("Coin", "12");
  EXPECT_EQ(PlayerPrefs::GetInt("Coin", -1), -1);  // text "12" is not converted
  EXPECT_EQ(PlayerPrefs::GetString("Coin"), "12");
  PlayerPrefs::SetInt("Coin", 3);
  EXPECT_EQ(PlayerPrefs::GetInt("Coin", -1), 3);
  EXPECT_EQ(PlayerPrefs::GetString("Coin", "none"), "none");
}

// Integer reads are kept in memory; every way the stored value changes shows in the next read.
TEST_F(PlayerPrefsTest, ARepeatedReadSeesEveryChange) {
  PlayerPrefs::OpenInMemory();
  EXPECT_EQ(PlayerPrefs::GetInt("Sound", 1), 1);  // missing
  PlayerPrefs::SetInt("Sound", 0);
  EXPECT_EQ(PlayerPrefs::GetInt("Sound", 1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("Sound", 1), 0);
  PlayerPrefs::SetInt("Sound", 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Sound", 7), 1);
  PlayerPrefs::SetString("Sound", "off");
  EXPECT_EQ(PlayerPrefs::GetInt("Sound", 7), 7);
  PlayerPrefs::SetInt("Sound", 0);
  EXPECT_EQ(PlayerPrefs::GetInt("Sound", 7), 0);

  // Another store: its own values, not the last one's.
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  EXPECT_EQ(PlayerPrefs::GetInt("Sound", 5), 5);
  PlayerPrefs::SetInt("Sound", 3);
  PlayerPrefs::OpenInMemory();
  EXPECT_EQ(PlayerPrefs::GetInt("Sound", 5), 5);
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  EXPECT_EQ(PlayerPrefs::GetInt("Sound", 5), 3);
}

TEST_F(PlayerPrefsTest, InMemoryStoresStartEmptyAndUseBeforeOpenWorks) {
  PlayerPrefs::Close();
  EXPECT_EQ(PlayerPrefs::GetInt("Coin", 4), 4);  // implicit in-memory store
  PlayerPrefs::SetInt("Coin", 9);
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 9);
  EXPECT_TRUE(PlayerPrefs::path().empty());
  PlayerPrefs::OpenInMemory();
  EXPECT_FALSE(PlayerPrefs::HasKey("Coin"));
}

// Every kind of unusable store file is kept under a new name and replaced by a fresh store.
TEST_F(PlayerPrefsTest, UnusableStoreFilesAreMovedAsideAndAFreshProfileStarts) {
  struct Case {
    const char* name;
    void (*make)(const fs::path& file);
  };
  const Case cases[] = {
      {"garbage", [](const fs::path& f) { std::ofstream(f) << "this is not a database at all, just some text\n"; }},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); fs::create_directory(f / "inside"); }},
      {"a store cut short", [](const fs::path& f) {
         {
           test::TempDir other;
           PlayerPrefs::Open(other.path());
           for (int i = 0; i < 300; ++i) PlayerPrefs::SetString("key" + std::to_string(i), std::string(200, 'x'));
           PlayerPrefs::Close();
           std::ifstream in(other / "prefs.db", std::ios::binary);
           std::string bytes((std::istreambuf_iterator<char>(in)), {});
           std::ofstream(f, std::ios::binary) << bytes.substr(0, 100) + std::string(5000, '\x5a');
         }
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir folder;
    fs::path file = folder / "prefs.db";
    c.make(file);
    std::string before;
    if (fs::is_regular_file(file)) {
      std::ifstream in(file, std::ios::binary);
      before.assign((std::istreambuf_iterator<char>(in)), {});
    }

    LogCapture log;
    EXPECT_TRUE(PlayerPrefs::Open(folder.path()));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.CountContaining("moved it to"), 1);

    // The old file is kept byte for byte next to the new one.
    fs::path kept;
    for (const auto& entry : fs::directory_iterator(folder.path()))
      if (entry.path().filename().string().starts_with("prefs.db.broken-")) kept = entry.path();
    ASSERT_FALSE(kept.empty());
    if (!before.empty()) {
      std::ifstream in(kept, std::ios::binary);
      EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), before);
    } else {
      EXPECT_TRUE(fs::exists(kept / "inside"));
    }

    EXPECT_EQ(PlayerPrefs::GetInt("Coin", -1), -1);
    ASSERT_TRUE(PlayerPrefs::SetInt("Coin", 10));
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 10);
    PlayerPrefs::Close();
  }
}

TEST_F(PlayerPrefsTest, ABrokenStoreMovedTwiceInOneSecondKeepsBothCopies) {
  for (int round = 0; round < 2; ++round) {
    PlayerPrefs::Close();
    std::ofstream(dir / "prefs.db") << "garbage " << round;
    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  }
  int kept = 0;
  for (const auto& entry : fs::directory_iterator(dir.path()))
    if (entry.path().filename().string().starts_with("prefs.db.broken-")) ++kept;
  EXPECT_EQ(kept, 2);
}

TEST_F(PlayerPrefsTest, AnEmptyFileIsANewStoreNotABrokenOne) {
  std::ofstream(dir / "prefs.db").flush();
  LogCapture log;
  EXPECT_TRUE(PlayerPrefs::Open(dir.path()));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_TRUE(PlayerPrefs::SetInt("Coin", 1));
}

TEST_F(PlayerPrefsTest, AFolderThatCannotBeMadeFallsBackToMemory) {
  std::ofstream(dir / "plain_file") << "x";
  LogCapture log;
  EXPECT_FALSE(PlayerPrefs::Open(dir / "plain_file" / "profile"));
  EXPECT_EQ(log.CountContaining("in memory only"), 1);
  EXPECT_TRUE(PlayerPrefs::SetInt("Coin", 3));
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 3);
  EXPECT_TRUE(PlayerPrefs::path().empty());
  EXPECT_TRUE(fs::is_regular_file(dir / "plain_file"));
}

}  // namespace
}  // namespace tb
