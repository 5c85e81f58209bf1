/*
 * Checks the store of past matches, which keeps each record as a text in PlayerPrefs under the key
 * of its slot. Matches are numbered from 0 and the fifty slots are used in turn, so match 51 takes
 * the slot of match 1. Record writes a match and returns its number, Load gives the readable ones
 * oldest first, and Update changes one that is still kept. The preferences must be open before any
 * of these calls, which the fixture sees to with a new folder for each test.
 */
#include "progression/match_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/storage/player_prefs.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

// Arena, length and date are fixed, so records differ only in what a test passes in. The number is
// left alone because Record hands it out.
MatchRecord Match(MatchResult result, int level, int coins = 50) {
  MatchRecord r;
  r.result = result;
  r.botLevel = level;
  r.coins = coins;
  r.arena = 2;
  r.seconds = 23.4f;
  r.playedAt = DateTime::FromCivil(2027, 1, 2, 1, 30, 5);
  return r;
}

// Keeps the order of the records, so comparing the result checks which matches are there and also
// how they are sorted.
std::vector<int64_t> Numbers(const std::vector<MatchRecord>& records) {
  std::vector<int64_t> out;
  for (const MatchRecord& r : records) out.push_back(r.number);
  return out;
}

class MatchHistoryTest : public ::testing::Test {
 protected:
  // A failed assertion in SetUp makes gtest skip the test body, so no test runs on closed
  // preferences.
  void SetUp() override { ASSERT_TRUE(PlayerPrefs::Open(dir.path())); }
  void TearDown() override { PlayerPrefs::Close(); }
  test::TempDir dir;
  LogCapture log;
};

TEST_F(MatchHistoryTest, KeepsTheLastFiftyOldestDroppedAcrossARestart) {
  EXPECT_TRUE(MatchHistory::Load().empty());
  MatchRecord first = Match(MatchResult::Win, 3, 240);
  first.replay = "match-0001.tbr";
  EXPECT_EQ(MatchHistory::Record(first), 0);
  // Together with the first match this makes 53, numbered 0 to 52. Multiples of 3 are time-outs,
  // so 51 is one and 52 is a loss, at bot level 1 + 52 % 7 = 4.
  for (int i = 1; i < 53; ++i) MatchHistory::Record(Match(i % 3 ? MatchResult::Loss : MatchResult::TimeUp, 1 + i % 7));

  std::vector<MatchRecord> kept = MatchHistory::Load();
  ASSERT_EQ(kept.size(), 50u);
  EXPECT_EQ(kept.front().number, 3);  // 0, 1 and 2 made room
  EXPECT_EQ(kept.back().number, 52);
  EXPECT_EQ(kept.back().result, MatchResult::Loss);
  EXPECT_EQ(kept[48].result, MatchResult::TimeUp);  // match 51
  EXPECT_EQ(kept.back().botLevel, 1 + 52 % 7);

  PlayerPrefs::Close();
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  // Closing and opening again stands for a restart, so the records compared here were read back
  // from storage.
  EXPECT_EQ(MatchHistory::Load(), kept);
  EXPECT_EQ(MatchHistory::Record(Match(MatchResult::Win, 2)), 53);
  EXPECT_EQ(MatchHistory::Load().front().number, 4);
}

TEST_F(MatchHistoryTest, ARecordReadsBackAsItWasWritten) {
  MatchRecord r = Match(MatchResult::Win, 7, 1500);
  r.replay = "2027-01-02_01-30-05.tbr";
  r.arena = 6;
  r.seconds = 44.96f;  // kept in tenths
  MatchHistory::Record(r);
  const std::vector<MatchRecord> kept = MatchHistory::Load();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].result, MatchResult::Win);
  EXPECT_EQ(kept[0].coins, 1500);
  EXPECT_EQ(kept[0].botLevel, 7);
  EXPECT_EQ(kept[0].arena, 6);
  // 44.96 s is 449.6 tenths, rounded to 450 and read back as 45.0; cutting off instead would give
  // 44.9.
  EXPECT_FLOAT_EQ(kept[0].seconds, 45.0f);
  EXPECT_EQ(kept[0].playedAt, r.playedAt);
  EXPECT_EQ(kept[0].replay, r.replay);
}

// Each damaged text in slot 1 leaves the other matches as they were, says so once, and is
// kept aside when a later match takes its slot.
TEST_F(MatchHistoryTest, ADamagedEntryIsLeftOutAlone) {
  MatchRecord slotOne = Match(MatchResult::Loss, 2);
  // Encode is called directly here, so the number that Record would give is set by hand. It must
  // fit slot 1, or every text below would be damaged in that way too.
  slotOne.number = 1;
  const std::string good = MatchHistory::Encode(slotOne);
  // Makes a copy of the sound text with one piece exchanged. The piece must occur in it exactly as
  // Encode writes it, since replace throws when find comes back with nothing.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  const std::string damaged[] = {
      "not a record",
      "{\"n\":1",
      with("\"level\":2", "\"level\":9"),
      with("\"coins\":50", "\"coins\":-5"),
      with("\"coins\":50", "\"coins\":\"50\""),
      with("\"result\":\"loss\"", "\"result\":\"draw\""),
      with("2027-01-02 01:30:05", "yesterday"),
      with("\"replay\":\"\"", "\"replay\":\"../../prefs.db\""),
      with("\"seconds\":23.4", "\"seconds\":1e300"),
      with("\"n\":1", "\"n\":2"),  // another slot's number
  };
  for (const std::string& text : damaged) {
    SCOPED_TRACE(text);
    PlayerPrefs::Close();
    // A new folder for each text starts the numbering at 0 again and holds no damaged copy from
    // the round before.
    test::TempDir fresh;
    ASSERT_TRUE(PlayerPrefs::Open(fresh.path()));
    for (int i = 0; i < 3; ++i) MatchHistory::Record(Match(MatchResult::Win, 1 + i));
    PlayerPrefs::SetString(MatchHistory::SlotKey(1), text);
    log.Clear();

    EXPECT_EQ(Numbers(MatchHistory::Load()), (std::vector<int64_t>{0, 2}));
    // Loading a second time gives the same matches, and the check below shows that the message was
    // not repeated.
    EXPECT_EQ(Numbers(MatchHistory::Load()), (std::vector<int64_t>{0, 2}));
    EXPECT_EQ(log.CountContaining("MatchHistory1: a damaged match record"), 1);

    // Matches 3 to 50 follow; 51 takes slot 1 and the damaged text goes aside.
    for (int i = 3; i <= 51; ++i) MatchHistory::Record(Match(MatchResult::Loss, 1));
    // Match 51 falls on slot 51 - 50 = 1. The old text is found unchanged under the slot's key
    // with .damaged added.
    EXPECT_EQ(PlayerPrefs::GetString(MatchHistory::SlotKey(1) + ".damaged", ""), text);
    EXPECT_EQ(MatchHistory::Load().back().number, 51);
    PlayerPrefs::Close();
  }
  // The loop closed the fixture's preferences, so they are opened again for TearDown to close.
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
}

TEST_F(MatchHistoryTest, NumbersGoOnFromTheNewestSoundEntry) {
  for (int i = 0; i < 5; ++i) MatchHistory::Record(Match(MatchResult::Win, 1));
  PlayerPrefs::SetString(MatchHistory::SlotKey(4), "garbage");  // the newest is damaged
  // The newest readable match is 3, so the next gets number 4 and replaces the garbage in that
  // same slot.
  EXPECT_EQ(MatchHistory::Record(Match(MatchResult::Loss, 1)), 4);
  EXPECT_EQ(Numbers(MatchHistory::Load()), (std::vector<int64_t>{0, 1, 2, 3, 4}));
}

TEST_F(MatchHistoryTest, UpdateChangesAKeptMatchOnly) {
  const int64_t n = MatchHistory::Record(Match(MatchResult::Win, 2, 100));
  EXPECT_TRUE(MatchHistory::Update(n, [](MatchRecord& r) { r.coins = 200; }));
  EXPECT_EQ(MatchHistory::Load()[0].coins, 200);
  // A replay id that is not a plain file name is not kept.
  EXPECT_TRUE(MatchHistory::Update(n, [](MatchRecord& r) { r.replay = "/etc/passwd"; }));
  EXPECT_EQ(MatchHistory::Load()[0].replay, "");
  EXPECT_EQ(log.CountContaining("is not a plain file name"), 1);

  // Fifty more matches use every slot once, including the one that held match n, so its number is
  // no longer found.
  for (int i = 0; i < MatchHistory::kKept; ++i) MatchHistory::Record(Match(MatchResult::Loss, 1));
  EXPECT_FALSE(MatchHistory::Update(n, [](MatchRecord& r) { r.coins = 1; }));  // dropped
  EXPECT_FALSE(MatchHistory::Update(-1, [](MatchRecord& r) { r.coins = 1; }));
  // Neither refused update touched another record: the oldest is now match 1, still with the 50
  // coins it was given.
  EXPECT_EQ(MatchHistory::Load().front().coins, 50);
}

TEST_F(MatchHistoryTest, WinRatePerBotLevel) {
  std::vector<MatchRecord> records;
  for (auto [result, level] : {std::pair{MatchResult::Win, 1}, {MatchResult::Win, 1}, {MatchResult::Loss, 1},
                               {MatchResult::TimeUp, 3}, {MatchResult::Loss, 3}, {MatchResult::Win, 7}})
    records.push_back(Match(result, level));
  const auto levels = MatchHistory::ByLevel(records);
  // The index is the bot level less one, so level 1 is at 0 and level 7 at 6.
  EXPECT_EQ(levels[0].matches, 3);
  EXPECT_EQ(levels[0].wins, 2);
  EXPECT_FLOAT_EQ(levels[0].rate(), 2.0f / 3.0f);
  EXPECT_EQ(levels[1].matches, 0);
  // A level without matches has the rate 0 rather than the result of 0 / 0.
  EXPECT_FLOAT_EQ(levels[1].rate(), 0);
  EXPECT_EQ(levels[2].matches, 2);
  EXPECT_EQ(levels[2].wins, 0);  // a time-out is no win
  EXPECT_FLOAT_EQ(levels[6].rate(), 1);
}

}  // namespace
}  // namespace tb
