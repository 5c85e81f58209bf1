/*
 * Checks that saved integers are held to a range per key when they are read, written or added to.
 * A bad value met on a read is logged, copied under the key plus ".damaged" and read as a usable
 * one, and a later Set lets the same key be reported again. The tests plant values straight
 * through PlayerPrefs, so ProfileValues meets them as if they had been saved that way.
 */
#include "progression/profile_values.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/core/log.h"
#include "platform/storage/player_prefs.h"
#include "progression/player_data.h"

namespace tb {
namespace {

class ProfileValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::OpenInMemory();
    PlayerData::ResetInstance();
  }
  void TearDown() override {
    PlayerData::ResetInstance();
    PlayerPrefs::Close();
  }
};

// What an old build, a hand edit or a broken tool may have saved.
TEST_F(ProfileValuesTest, ASavedValueOutOfItsRangeIsReportedOnceKeptAsideAndMended) {
  struct Case {
    const char* key;
    int saved;
    int read;
  };
  const Case cases[] = {
      {"Coin", -2147483348, 0},
      {"PlayerData_Level", -3, 1},
      {"PlayerData_UpgradeLevel", INT_MAX, 9999},
      {"PlayerData_RankPoint", -50, 0},
      {"PlayedMatchAmount", 0, 1},
      {"LastPlayTurn", INT_MIN, 0},
      {"PlayerSkill1", -7, 0},
      {"PlayerSkill2", 5000, 999},
      {"PlayerWinMatchForChest", 50, 10},
      {"CurrentAdsHat3", -1, 0},
      {"UnlockedHat7", 2, 0},  // any value but 1 has always meant "not owned"
      {"UnlockedWeaponiron_sword", -1, 0},
      {"PickedHat", -5, -100},  // not a hat: as if nothing were saved
      {"TrialHatId", -7, -1},
      {"Sound", 5, 0},  // any value but 1 has always meant "off"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // Reopening empties the store, so no key or ".damaged" copy of an earlier case is left. The
    // LogCapture below is made per case for the same reason: its counts start at zero.
    PlayerPrefs::OpenInMemory();
    PlayerPrefs::SetInt(c.key, c.saved);
    LogCapture log;
    EXPECT_EQ(ProfileValues::Get(c.key), c.read);
    // The second read has to give the same value without another error; the count below is still
    // 1.
    EXPECT_EQ(ProfileValues::Get(c.key), c.read);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.CountContaining(std::string("\"") + c.key + "\" holds " + std::to_string(c.saved)), 1);
    // 12345 is the default for a missing key and no case saves it, so a lost copy can't pass for
    // the saved value.
    EXPECT_EQ(PlayerPrefs::GetInt(std::string(c.key) + ".damaged", 12345), c.saved);
    // Written, the key is sound again: a later damage is reported anew.
    ProfileValues::Set(c.key, c.read);
    PlayerPrefs::SetInt(c.key, c.saved);
    EXPECT_EQ(ProfileValues::Get(c.key), c.read);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
  }
}

TEST_F(ProfileValuesTest, ValuesInRangeAndTheNothingSavedMarksAreReadAsTheyAre) {
  const std::pair<const char*, int> cases[] = {
      {"Coin", INT_MAX},         {"Coin", 0},          {"PlayerData_Level", INT_MAX}, {"PickedHat", -100},
      {"PickedHat", 12},         {"TrialHatId", -1},   {"PlayerWinMatchForChest", 9}, {"PlayerSkill1", 999},
      {"UnlockedSkin4", 1},      {"Sound", 0},         {"PlayedMatchAmount", 1},       {"NotAProfileKey", -9}};
  LogCapture log;
  for (auto [key, value] : cases) {
    PlayerPrefs::SetInt(key, value);
    EXPECT_EQ(ProfileValues::Get(key), value) << key;
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  // Missing keys read their defaults.
  PlayerPrefs::OpenInMemory();
  EXPECT_EQ(ProfileValues::Get("PlayedMatchAmount"), 1);
  EXPECT_EQ(ProfileValues::Get("PickedHat"), -100);
  EXPECT_EQ(ProfileValues::Get("PlayerData_UpgradeLevel"), 1);
  EXPECT_EQ(ProfileValues::Get("Sound"), 1);
}

TEST_F(ProfileValuesTest, CountersStopAtTheirBoundsAndWritesAreHeldInRange) {
  struct Case {
    const char* key;
    int start;
    long long delta;
    int expected;
  };
  const Case cases[] = {
      {"Coin", INT_MAX - 3, 10, INT_MAX},
      {"Coin", 5, -10, 0},
      {"PlayedMatchAmount", INT_MAX, 1, INT_MAX},
      {"LastPlayTurn", INT_MAX, 1, INT_MAX},
      {"PlayerSkill1", 998, 5, 999},
      {"PlayerSkill2", 1, -5, 0},
      {"PlayerData_Level", INT_MAX, 1, INT_MAX},
      {"CurrentAdsSkin2", 999, 3, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    PlayerPrefs::SetInt(c.key, c.start);
    // The sum must not wrap: INT_MAX - 3 plus 10 gives INT_MAX, and 5 minus 10 gives 0. Add
    // returns what it stored, as the next line confirms.
    EXPECT_EQ(ProfileValues::Add(c.key, c.delta), c.expected);
    EXPECT_EQ(PlayerPrefs::GetInt(c.key), c.expected);
  }
  ProfileValues::Set("PlayerWinMatchForChest", 12);
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerWinMatchForChest"), 10);
  // Out of range doesn't mean the nearest bound here: -3 turns into -100, the mark for no hat,
  // while the 12 chest points above were cut to 10.
  ProfileValues::Set("PickedHat", -3);
  EXPECT_EQ(PlayerPrefs::GetInt("PickedHat"), -100);

  auto& data = PlayerData::instance();
  data.SetCoin(-20);
  EXPECT_EQ(data.Coin(), 0);
  // 1 << 30 is 1073741824, which fits an int, so it is the upgrade level's own limit of 9999 that
  // cuts it.
  data.SetUpgradeLevel(1 << 30);
  EXPECT_EQ(data.UpgradeLevel(), 9999);
}

}  // namespace
}  // namespace tb
