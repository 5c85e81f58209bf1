/*
 * Checks how the ads manager hands out its callbacks and sets the global pause and showing flags,
 * using scripted networks in place of real ones. The manager offers a request to its networks in
 * list order, and the one that accepts passes the callback to the base class. The test then ends
 * the ad by calling the network's notices, and the base class runs or drops the callback and
 * releases the game. The flags and the time scale are global, so they are reset around each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/config.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "services/ad_base.h"
#include "services/ads_manager.h"

namespace tb {
namespace {

// A network that accepts when told and then ends its ad the way a test says.
class ScriptedNetwork final : public AdBase {
 public:
  bool accepts = true;
  int rewardedShown = 0, intersShown = 0;

  bool ShowRewardedAd(Callback callback, const std::string& keyEvent, int lvl) override {
    // Refusing before the base call matters: a refused request must leave no callback behind and
    // must not pause the game.
    if (!accepts) return false;
    ShowRewardedAdBase(std::move(callback), keyEvent, lvl);
    ++rewardedShown;
    return true;
  }
  bool ShowIntersAd(Callback callback, const std::string& keyEvent, int lvl, bool) override {
    if (!accepts) return false;
    ShowInterAdBase(std::move(callback), keyEvent, lvl);
    ++intersShown;
    return true;
  }
  void Earn() { OnUserEarnedReward(); }
  void Skip() { OnRewardedEndedWithoutReward(); }
  void Complete() { OnIntersCompleted(); }
  void Fail() { OnIntersFailed(); }
};

class AdsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Config::Reset();
    engine.Construct([&] { ads = &engine.CreateObject("AdsManager").AddComponent<AdsManager>(); });
    ads->ads = {&first, &second};
  }
  // A test that stops early while an ad is showing would otherwise leave the time scale at 0 for
  // the next one.
  void TearDown() override { Time::SetTimeScale(1); }

  Engine engine;
  AdsManager* ads = nullptr;
  ScriptedNetwork first, second;
};

TEST_F(AdsManagerTest, RewardedCallbackRunsOnlyWhenEarnedAndTheGameResumes) {
  int earned = 0, failed = 0;
  ads->ShowRewardedAd([&] { ++earned; }, [&] { ++failed; }, "Respawn");
  EXPECT_EQ(first.rewardedShown, 1);
  EXPECT_EQ(second.rewardedShown, 0);  // the first network that accepts serves it
  EXPECT_TRUE(Config::ShowingRewardedAd);
  EXPECT_TRUE(Config::PauseGame);
  EXPECT_EQ(Time::TimeScale(), 0);
  first.Earn();
  first.Earn();  // a repeated notice pays nothing more
  EXPECT_EQ(earned, 1);
  EXPECT_EQ(failed, 0);
  EXPECT_FALSE(Config::ShowingRewardedAd);
  EXPECT_FALSE(Config::PauseGame);
  EXPECT_EQ(Time::TimeScale(), 1);

  ads->ShowRewardedAd([&] { ++earned; }, [&] { ++failed; }, "Respawn");
  first.Skip();
  first.Earn();  // the skipped ad's callback is gone
  EXPECT_EQ(earned, 1);
  EXPECT_EQ(Time::TimeScale(), 1);
  // The skipped ad counts as well as the earned one, while the repeated notices add nothing.
  EXPECT_EQ(Config::totalSuccess, 2);
}

TEST_F(AdsManagerTest, NoNetworkRunsTheFailureCallbackOrNothing) {
  first.accepts = second.accepts = false;
  int earned = 0, failed = 0;
  ads->ShowRewardedAd([&] { ++earned; }, [&] { ++failed; }, "OpenChest");
  // The failure callback is optional; a null one is passed over quietly.
  ads->ShowRewardedAd([&] { ++earned; }, nullptr, "OpenChest");
  EXPECT_EQ(earned, 0);
  EXPECT_EQ(failed, 1);
  EXPECT_FALSE(Config::PauseGame);
}

TEST_F(AdsManagerTest, InterstitialCallbackRunsExactlyOnceWhateverHappens) {
  struct Case {
    const char* name;
    bool accepts, removed, fail;
  };
  for (const Case& c : {Case{"completed", true, false, false}, Case{"failed", true, false, true},
                        Case{"no network", false, false, false}, Case{"ads removed", true, true, false}}) {
    SCOPED_TRACE(c.name);
    first.accepts = second.accepts = c.accepts;
    ads->adsRemoved = [&] { return c.removed; };
    int done = 0;
    ads->ShowInterAd([&] { ++done; }, "EndMatch", 1, false);
    // Only an accepted ad is still open here. In the other two cases the callback has already run
    // within the call, so there is nothing to end.
    if (first.intersShown > 0 && Config::ShowingIntersAd) {
      EXPECT_EQ(done, 0);
      if (c.fail) first.Fail(); else first.Complete();
      // A second notice after the ad has ended must not run the callback again.
      first.Complete();
    }
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Config::ShowingIntersAd);
    // Cleared so that the condition above reflects only the current case.
    first.intersShown = 0;
  }
}

TEST_F(AdsManagerTest, WaitToRunCountsGameTime) {
  int ran = 0;
  ads->WaitToRun([&] { ++ran; }, 0.1f);
  Time::SetTimeScale(0);
  // Half a second of real time passes with game time stopped. Afterwards 0.1 s needs about 6
  // frames at 60 a second, and 10 are given.
  engine.RunFrames(30);
  EXPECT_EQ(ran, 0);
  Time::SetTimeScale(1);
  engine.RunFrames(10);
  EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace tb
