/*
 * Feeds remote values to the controller from a JSON file in a temporary folder and checks the
 * fields it ends up with. StartUp runs the sequence: Init, FetchData, then draining the queue
 * until the fetch and the activation have run. A field takes the fetched text, else the default
 * that Init registers, else a fallback, and numbers are held to a range. The controller, its
 * service pointer and the device number format are static, so the fixture resets them after each
 * test.
 */
#include "progression/remote_config_controller.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "platform/core/log.h"
#include "platform/services/embedded_remote_config.h"
#include "platform/services/main_thread_queue.h"
#include "platform/services/number_format.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

class RemoteConfigControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { RemoteConfigController::ResetInstance(); }
  // TearDown runs before the members are destroyed, so the static service pointer is cleared while
  // the service still exists.
  void TearDown() override {
    RemoteConfigController::SetService(nullptr);
    RemoteConfigController::ResetInstance();
    NumberFormat::SetDevice(NumberFormat::Invariant());
  }
  // A service that reads `json` as the server's values (none when null).
  void UseFile(const char* json) {
    // With null no file is written, and in a fresh folder the fetch then fails. Otherwise the file
    // is overwritten, so a test may call UseFile again with other values.
    if (json) std::ofstream(dir / "remote_config.json") << json;
    EmbeddedRemoteConfigDef def;
    def.dataFolder = dir.path();
    def.queue = &queue;
    service = std::make_unique<EmbeddedRemoteConfig>(def);
    // The assignment above destroyed any earlier service, so the static pointer has to move to the
    // new one before the controller is used again.
    RemoteConfigController::SetService(service.get());
  }
  RemoteConfigController& StartUp(bool init = true) {
    auto& rc = RemoteConfigController::instance();
    if (init) rc.Init();
    rc.FetchData();
    // Work run by one Drain may post more to the queue, so several passes are made.
    for (int i = 0; i < 5; ++i) queue.Drain();  // fetch, then activation
    return rc;
  }

  test::TempDir dir;
  MainThreadQueue queue;
  // Declared after dir and queue, so it is destroyed before them; it was given a pointer to the
  // queue.
  std::unique_ptr<EmbeddedRemoteConfig> service;
  LogCapture log;
};

void ExpectBuiltIn(const RemoteConfigController& rc) {
  EXPECT_EQ(rc.enemyScaleAI, 1);
  EXPECT_EQ(rc.findPlayerRateBase, 10);
  EXPECT_EQ(rc.attackBotRateBase, 10);
  EXPECT_EQ(rc.avoidTrapLavaRateBase, 10);
  EXPECT_EQ(rc.avoidDieLayerRateBase, 10);
  EXPECT_EQ(rc.hpBonusRateBase, 0);
  EXPECT_EQ(rc.findHpItemRateBase, 0);
  EXPECT_EQ(rc.killOneBotRp, 50);
  EXPECT_EQ(rc.winMatchRp, 100);
  EXPECT_EQ(rc.winStreakRp, 100);
  EXPECT_EQ(rc.timePlayToShowAd, 15);
  EXPECT_EQ(rc.timePlayToShowAdRecuce, 15);
  EXPECT_TRUE(rc.showInterOnGameComplete);
}

TEST_F(RemoteConfigControllerTest, WithoutAServiceOrAGoodFetchTheBuiltInValuesStay) {
  ExpectBuiltIn(StartUp());  // no service at all
  // Counted before the second StartUp below, which calls Init and FetchData again on the same
  // controller.
  EXPECT_EQ(log.CountContaining("RemoteConfigController Init"), 1);
  EXPECT_EQ(log.CountContaining("RemoteConfigController FetchData"), 1);

  UseFile(nullptr);  // a service whose fetch fails
  ExpectBuiltIn(StartUp());
  EXPECT_EQ(log.CountContaining("FetchComplete info.LastFetchStatus:Failure"), 1);
  // The search is case-sensitive: "FetchComplete" in the failure line doesn't count as "complete",
  // the word that a successful fetch adds.
  EXPECT_EQ(log.CountContaining("complete"), 0);
}

TEST_F(RemoteConfigControllerTest, FetchedValuesReplaceEveryField) {
  // No value equals the one ExpectBuiltIn checks for the same field, so a field that was not
  // replaced shows up.
  UseFile(R"({"enemyScaleAI": "2", "findPlayerRateBase": "20", "attackBotRateBase": "21",
              "avoidTrapLavaRateBase": "22", "avoidDieLayerRateBase": "23", "hpBonusRateBase": "5",
              "atkBonusRateBase": "6", "haveSkillRateBase": "7", "haveWeaponRateBase": "8",
              "findWeaponRateBase": "9", "findHpItemRateBase": "11", "killOneBotRp": "60",
              "winMatchRp": "120", "winStreakRp": "130", "timePlayToShowAd": "40",
              "timePlayToShowAdRecuce": "20", "showInterOnGameComplete": "FALSE"})");
  auto& rc = StartUp();
  EXPECT_EQ(rc.enemyScaleAI, 2);
  EXPECT_EQ(rc.findPlayerRateBase, 20);
  EXPECT_EQ(rc.attackBotRateBase, 21);
  EXPECT_EQ(rc.avoidTrapLavaRateBase, 22);
  EXPECT_EQ(rc.avoidDieLayerRateBase, 23);
  EXPECT_EQ(rc.hpBonusRateBase, 5);
  EXPECT_EQ(rc.atkBonusRateBase, 6);
  EXPECT_EQ(rc.haveSkillRateBase, 7);
  EXPECT_EQ(rc.haveWeaponRateBase, 8);
  EXPECT_EQ(rc.findWeaponRateBase, 9);
  EXPECT_EQ(rc.findHpItemRateBase, 11);
  EXPECT_EQ(rc.killOneBotRp, 60);
  EXPECT_EQ(rc.winMatchRp, 120);
  EXPECT_EQ(rc.winStreakRp, 130);
  EXPECT_EQ(rc.timePlayToShowAd, 40);
  EXPECT_EQ(rc.timePlayToShowAdRecuce, 20);
  EXPECT_FALSE(rc.showInterOnGameComplete);
  EXPECT_EQ(log.CountContaining("FetchComplete info.LastFetchStatus:Success complete"), 1);
}

TEST_F(RemoteConfigControllerTest, KeysTheServerLacksKeepTheRegisteredDefaultsOrElseTheFallbacks) {
  UseFile(R"({"winMatchRp": "150"})");
  auto& registered = StartUp(true);
  EXPECT_EQ(registered.winMatchRp, 150);
  EXPECT_EQ(registered.timePlayToShowAd, 15);
  EXPECT_EQ(registered.findPlayerRateBase, 10);

  // Both the controller and the service are replaced, so defaults registered in the first half
  // can't answer here. timePlayToShowAd tells the two apart: 15 with Init, 100 without.
  RemoteConfigController::ResetInstance();
  UseFile(R"({"winMatchRp": "150"})");
  auto& unregistered = StartUp(false);  // defaults never registered
  EXPECT_EQ(unregistered.timePlayToShowAd, 100);
  EXPECT_EQ(unregistered.timePlayToShowAdRecuce, 100);
  EXPECT_EQ(unregistered.killOneBotRp, 50);
  EXPECT_TRUE(unregistered.showInterOnGameComplete);
}

TEST_F(RemoteConfigControllerTest, ValuesThatDoNotParseBecomeZeroOrFalse) {
  UseFile(R"({"enemyScaleAI": "strong", "winMatchRp": "1.5", "killOneBotRp": "", "showInterOnGameComplete": "yes"})");
  auto& rc = StartUp();
  EXPECT_EQ(rc.enemyScaleAI, 0);
  // An int field takes whole numbers: "1.5" becomes 0, not 1.
  EXPECT_EQ(rc.winMatchRp, 0);
  EXPECT_EQ(rc.killOneBotRp, 0);
  EXPECT_FALSE(rc.showInterOnGameComplete);
  EXPECT_EQ(rc.winStreakRp, 100);
  EXPECT_EQ(log.Count(LogLevel::Error), 4);  // each named once
}

// Values up to the largest int would overflow the rank points, the bots' stats and the ad
// pacing built from them: each is held to its range, with one line.
TEST_F(RemoteConfigControllerTest, ValuesOutsideTheirRangeTakeTheNearestBound) {
  // Nine values are out of range and give nine errors. hpBonusRateBase may be negative, so -400
  // stops at -100, where findPlayerRateBase stops at 0.
  UseFile(R"({"enemyScaleAI": "1e30", "findPlayerRateBase": "-5", "hpBonusRateBase": "-400",
              "atkBonusRateBase": "5000", "killOneBotRp": "2147483647", "winMatchRp": "-100",
              "winStreakRp": "2147483647", "timePlayToShowAd": "2147483647", "timePlayToShowAdRecuce": "-1"})");
  auto& rc = StartUp();
  EXPECT_EQ(rc.enemyScaleAI, 10);
  EXPECT_EQ(rc.findPlayerRateBase, 0);
  EXPECT_EQ(rc.hpBonusRateBase, -100);
  EXPECT_EQ(rc.atkBonusRateBase, 1000);
  EXPECT_EQ(rc.killOneBotRp, 100000);
  EXPECT_EQ(rc.winMatchRp, 0);
  EXPECT_EQ(rc.winStreakRp, 100000);
  EXPECT_EQ(rc.timePlayToShowAd, 86400);
  EXPECT_EQ(rc.timePlayToShowAdRecuce, 0);
  EXPECT_EQ(rc.attackBotRateBase, 10);  // in range: as fetched
  EXPECT_EQ(log.Count(LogLevel::Error), 9);
  EXPECT_EQ(log.CountContaining("RemoteConfigController: killOneBotRp 2147483647 is outside 0 to 100000; using 100000"), 1);
}

TEST_F(RemoteConfigControllerTest, DecimalsAreReadWithTheDevicesSeparator) {
  struct Case {
    NumberFormat device;
    const char* json;
    float scale;
  };
  // The first string of device is the decimal separator. With a comma there, "1.5" reads as 0 and
  // "1,5" as 1.5.
  const Case cases[] = {
      {{".", ","}, R"({"enemyScaleAI": "1.5"})", 1.5f},
      {{",", "."}, R"({"enemyScaleAI": "1.5"})", 0},  // not one and a half on a decimal-comma device
      {{",", "."}, R"({"enemyScaleAI": "1,5"})", 1.5f},
      {{",", "."}, R"({"enemyScaleAI": 2})", 2},      // plain integers read the same everywhere
      {{",", "."}, R"({"enemyScaleAI": 1.5})", 0},    // a JSON number is its text "1.5"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    NumberFormat::SetDevice(c.device);
    RemoteConfigController::ResetInstance();
    UseFile(c.json);
    EXPECT_FLOAT_EQ(StartUp().enemyScaleAI, c.scale);
  }
}

}  // namespace
}  // namespace tb
