// The embedded ad service: loading takes a moment and may find no fill or no network, one
// full-screen ad at a time, a countdown on real time that a paused application holds, and
// the close button.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/services/analytics_service.h"
#include "platform/services/house_ads.h"

namespace tb {
namespace {

// Records an ad's callbacks in the order they arrive. The lambdas hold this, so the object must
// stay in place and outlive the last tick that can notify it.
struct Notices {
  std::vector<std::string> seen;
  void Attach(HouseAd& ad) {
    ad.onOpening = [this] { seen.push_back("opening"); };
    ad.onEarnedReward = [this] { seen.push_back("earned"); };
    ad.onClosed = [this] { seen.push_back("closed"); };
    ad.onFailedToShow = [this](const std::string& e) { seen.push_back("failed: " + e); };
  }
};

class HouseAdsTest : public ::testing::Test {
 protected:
  // Reachability is static, so an unreachable case would otherwise make loads fail in later tests.
  void TearDown() override { Reachability::SetReachable(true); }
  // Ticks in frames of 1/60 s.
  void Run(HouseAdService& s, float seconds) {
    // Adding a half rounds to the nearest frame: 4.9 s is meant to be 294 ticks, and a float
    // product just below that would otherwise be cut to 293.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) s.Tick(1.0f / 60);
  }
  std::shared_ptr<HouseAd> Loaded(HouseAdService& s, HouseAdFormat format) {
    auto ad = s.CreateAd(format, "unit");
    ad->Load(nullptr);
    // Loading ends somewhere between 0.5 and 2 seconds, as the loading test checks, so two seconds
    // are enough.
    Run(s, 2);
    return ad;
  }
};

TEST_F(HouseAdsTest, LoadingTakesAMomentAndFailsWithoutFillOrNetwork) {
  struct Case {
    const char* name;
    bool fill, reachable;
    std::string error;
  };
  for (const Case& c : {Case{"fill", true, true, ""}, Case{"no fill", false, true, "No fill"},
                        Case{"unreachable", true, false, "Network unreachable"}}) {
    SCOPED_TRACE(c.name);
    HouseAdConfig config;
    config.fill = c.fill;
    HouseAdService service(config);
    Reachability::SetReachable(c.reachable);
    auto ad = service.CreateAd(HouseAdFormat::Rewarded, "unit");
    // An empty string means success, so a different starting value is needed to tell that the
    // callback has not run.
    std::string error = "pending";
    ad->Load([&](const std::string& e) { error = e; });
    Run(service, 0.5f);
    EXPECT_EQ(error, "pending");  // not at once
    Run(service, 1.5f);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(ad->IsLoaded(), c.error.empty());
  }
}

TEST_F(HouseAdsTest, RewardedPaysWhenItsCountdownEndsThenClosesItself) {
  HouseAdService service;
  auto ad = Loaded(service, HouseAdFormat::Rewarded);
  Notices n;
  n.Attach(*ad);
  ASSERT_TRUE(ad->Show());
  EXPECT_FALSE(ad->IsLoaded());  // used up
  service.SetPaused(true);
  // Twice as long as the countdown, and paused before the first tick, so even "opening" has to
  // wait.
  Run(service, 10);  // a paused application holds the ad where it is
  EXPECT_TRUE(n.seen.empty());
  service.SetPaused(false);
  // Together with the next run this brackets the countdown: time remains after 4.9 s, and the
  // reward has come by 5.1 s. The ad then closes within a further second without CloseShowing.
  Run(service, 4.9f);
  EXPECT_EQ(n.seen, std::vector<std::string>{"opening"});
  EXPECT_GT(service.showing()->remaining, 0);
  Run(service, 0.2f);
  EXPECT_EQ(n.seen, (std::vector<std::string>{"opening", "earned"}));
  Run(service, 1);
  EXPECT_EQ(n.seen, (std::vector<std::string>{"opening", "earned", "closed"}));
  EXPECT_EQ(service.showing(), nullptr);
}

TEST_F(HouseAdsTest, ClosingEarlySkipsAndOnlyOneFullScreenAdIsUp) {
  HouseAdService service;
  auto first = Loaded(service, HouseAdFormat::Rewarded);
  auto second = Loaded(service, HouseAdFormat::Interstitial);
  Notices n;
  n.Attach(*first);
  ASSERT_TRUE(first->Show());
  EXPECT_FALSE(second->Show());
  EXPECT_TRUE(second->IsLoaded());  // still there for later
  Run(service, 2);
  service.CloseShowing();
  // Two seconds is short of the countdown, so there is no "earned". "closed" arrives within
  // CloseShowing itself, as no tick runs in between.
  EXPECT_EQ(n.seen, (std::vector<std::string>{"opening", "closed"}));
  EXPECT_TRUE(second->Show());
}

TEST_F(HouseAdsTest, AFailingShowSaysSoAndBannersNeedFillAndNoRemoval) {
  HouseAdConfig config;
  config.showFails = true;
  HouseAdService service(config);
  auto ad = Loaded(service, HouseAdFormat::Interstitial);
  Notices n;
  n.Attach(*ad);
  // Show still returns true here; the failure comes through onFailedToShow, and no "opening" goes
  // before it.
  ASSERT_TRUE(ad->Show());
  Run(service, 0.1f);
  ASSERT_EQ(n.seen.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(n.seen[0].rfind("failed", 0), 0u);
  EXPECT_EQ(service.showing(), nullptr);

  EXPECT_TRUE(service.ShowBanner(true));
  service.HideBanner();
  // Changed on a live service: ShowBanner looks at the current config at each call.
  service.config.removed = true;
  EXPECT_FALSE(service.ShowBanner(true));
  // The override word wins over the two settings: "none" takes the fill away, "fill" lifts the
  // removal and "fail" makes shows fail.
  EXPECT_EQ(HouseAdConfig::From(true, false, "none").fill, false);
  EXPECT_EQ(HouseAdConfig::From(false, true, "fill").removed, false);
  EXPECT_TRUE(HouseAdConfig::From(true, false, "fail").showFails);
  EXPECT_TRUE(HouseAdConfig::From(true, true, "").removed);  // no override: the settings stand
}

}  // namespace
}  // namespace tb
