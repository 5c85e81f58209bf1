/*
 * Runs the profile singleton and the win table against an in-memory store, covering first-run
 * values, rank point bands, cached reads, write-through and the coin event. The PlayerData tests
 * share a fixture that opens an empty store and drops the singleton around each of them, so a
 * value reaches the next instance through PlayerPrefs alone. The CharacterData test needs no store
 * and clears its static map itself.
 */
#include "progression/player_data.h"

#include <gtest/gtest.h>

#include "common/event_dispatcher.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/storage/player_prefs.h"

namespace tb {
namespace {

class PlayerDataTest : public ::testing::Test {
 protected:
  // The store is opened first and any old instance dropped after it, so the first instance() call
  // in a test starts from an empty profile.
  void SetUp() override {
    PlayerPrefs::OpenInMemory();
    PlayerData::ResetInstance();
  }
  void TearDown() override {
    PlayerData::ResetInstance();
    PlayerPrefs::Close();
  }
  LogCapture log;
};

TEST_F(PlayerDataTest, AFreshProfileStartsAtTheBeginning) {
  auto& p = PlayerData::instance();
  EXPECT_EQ(p.Coin(), 0);
  EXPECT_EQ(p.Level(), 1);
  EXPECT_EQ(p.UpgradeLevel(), 1);
  EXPECT_EQ(p.RankPoint(), 0);
  EXPECT_EQ(p.GetLevelBotFromPlayerRp(), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("PlayerData_RankPoint"));  // reads store nothing
}

TEST_F(PlayerDataTest, BotLevelFollowsTheRankPointBands) {
  // Upper bounds are inclusive: 200 is still level 2 and 201 is 3. Negative input ends up as 0
  // points, hence level 1, and INT_MAX stays at level 7.
  const std::pair<int, int> cases[] = {{INT_MIN, 1}, {-5, 1},  {0, 1},   {1, 2},    {200, 2},  {201, 3},
                                       {600, 3},     {601, 4}, {800, 4}, {801, 5},  {900, 5},  {901, 6},
                                       {1000, 6},    {1001, 7}, {INT_MAX, 7}};
  for (auto [rp, level] : cases) {
    PlayerData::instance().SetRankPoint(rp);
    EXPECT_EQ(PlayerData::instance().GetLevelBotFromPlayerRp(), level) << rp;
  }
}

TEST_F(PlayerDataTest, RankPointsAreReadFromTheProfileOnceAndWrittenThrough) {
  PlayerPrefs::SetInt("PlayerData_RankPoint", 300);
  auto& p = PlayerData::instance();
  EXPECT_EQ(p.RankPoint(), 300);
  PlayerPrefs::SetInt("PlayerData_RankPoint", 999);  // behind PlayerData's back
  EXPECT_EQ(p.RankPoint(), 300);
  // Both reads log, and the second still says 300, which shows that it came from the cached value
  // and not from the 999 in the store.
  EXPECT_EQ(log.CountContaining("PlayerData_RankPoint get:300"), 2);

  p.SetRankPoint(740);
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerData_RankPoint"), 740);
  EXPECT_EQ(log.CountContaining("PlayerData_RankPoint set:740"), 1);
  EXPECT_EQ(p.RankPoint(), 740);
  p.SetRankPoint(-40);  // below the range: its bound
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerData_RankPoint"), 0);
  EXPECT_EQ(log.CountContaining("PlayerData_RankPoint set:0"), 1);

  p.SetRankPoint(740);
  PlayerData::ResetInstance();  // the next run
  EXPECT_EQ(PlayerData::instance().RankPoint(), 740);
}

TEST_F(PlayerDataTest, OnlyARiseInAttackOrHealthWipesRankPoints) {
  struct Case {
    int atk, hp;
    bool wiped;
  };
  // One positive argument is enough. The row 5, -5 wipes the points although its sum is zero,
  // while -3, -1 leaves them.
  const Case cases[] = {{0, 0, false}, {-3, -1, false}, {0, 1, true}, {5, -5, true}, {1, 0, true}};
  for (const auto& c : cases) {
    PlayerData::instance().SetRankPoint(450);
    PlayerData::instance().CalculateRankPointFromEquipSkin(c.atk, c.hp);
    EXPECT_EQ(PlayerData::instance().RankPoint(), c.wiped ? 0 : 450) << c.atk << "," << c.hp;
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerData_RankPoint"), c.wiped ? 0 : 450);
  }
}

TEST_F(PlayerDataTest, CoinWritesAnnounceTheChangeOnTheBus) {
  Engine engine;
  auto& bus = engine.CreateObject("bus").AddComponent<EventDispatcher>();
  int heard = 0;
  int coinsWhenHeard = -1;
  bus.RegisterListener(Handler<EventID::CoinChange>::FromFunction([&](Component*, const NoPayload&) {
    ++heard;
    coinsWhenHeard = PlayerData::instance().Coin();
  }));
  PlayerData::instance().SetCoin(120);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(coinsWhenHeard, 120);  // stored before the announcement
  PlayerData::instance().SetLevel(4);
  PlayerData::instance().SetUpgradeLevel(3);
  // Level and upgrade writes post no CoinChange, so the count stays at the one from SetCoin.
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(PlayerData::instance().Level(), 4);
  EXPECT_EQ(PlayerData::instance().UpgradeLevel(), 3);
}

TEST(CharacterDataTest, WinsOfAColourThatHasNotWonReadZero) {
  CharacterData::CharacterWin.clear();
  CharacterData::CharacterWin["Blue"] = 3;
  EXPECT_EQ(CharacterData::GetWinMatchAmount("Blue"), "3");
  EXPECT_EQ(CharacterData::GetWinMatchAmount("Red"), "0");
  CharacterData::CharacterWin.clear();
}

}  // namespace
}  // namespace tb
