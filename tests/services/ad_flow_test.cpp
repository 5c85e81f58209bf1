// The ad facade on the embedded house-ad service: the real networks, the countdowns, the
// pause of the game, pacing, the banner routine, reachability and the app-open ad.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/config.h"
#include "sound/audio_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/services/house_ads.h"
#include "platform/services/main_thread_queue.h"
#include "platform/storage/player_prefs.h"
#include "progression/remote_config_controller.h"
#include "services/ad_base.h"
#include "services/ad_networks.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"
#include "services/app_open_ad.h"
#include "services/recording_services.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

// Connects the real ad manager and both networks to one in-process ad service. Tests steer that
// service through its config and showing(), and read the results from the recorders, the time
// scale and the Config flags.
class AdFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot(test::AssetDir());
    PlayerPrefs::OpenInMemory();
    Config::Reset();
    RemoteConfigController::ResetInstance();
    Reachability::SetReachable(true);
    MainThreadQueue::Instance().Clear();
    service = std::make_unique<HouseAdService>(config);
    HouseAdService::SetInstance(service.get());
    mediation = std::make_unique<HouseMediation>(*service);
    // The networks reach the service through static pointers into this fixture's objects. They are
    // set before the ad manager is created, and TearDown clears them before those objects are
    // destroyed.
    MediatedAdNetwork::facade = mediation.get();
    MediatedAdNetwork::Instance().Reset();
    DirectAdNetwork::Instance().Reset();
    AppOpenAdManager::Instance().Reset();
    AnalyticsManager::analytics = &analytics;
    AnalyticsManager::attribution = &attribution;
    MainThreadQueueSystem::EnsureOn(engine);
    HouseAdSystem::EnsureOn(engine);
    engine.Construct([&] {
      audio = &engine.CreateObject("AudioManager").AddComponent<AudioManager>();
      audio->sounds = AudioManager::LoadSoundTable();
      manager = &engine.CreateObject("AnalyticsManager").AddComponent<AnalyticsManager>();
      ads = &engine.CreateObject("AdsManager").AddComponent<AdsManager>();
    });
    engine.RunFrames(1);
    analytics.Answer(DependencyStatus::Available);
    Run(2.5f);  // both mediated ads loaded
  }
  // Runs before the members are destroyed, so the static pointers are cleared while their targets
  // still exist. The time scale and reachability are restored because a test may have stopped in
  // the middle of an ad.
  void TearDown() override {
    Time::SetTimeScale(1);
    AnalyticsManager::analytics = nullptr;
    AnalyticsManager::attribution = nullptr;
    MediatedAdNetwork::facade = nullptr;
    MediatedAdNetwork::Instance().Reset();
    DirectAdNetwork::Instance().Reset();
    AppOpenAdManager::Instance().Reset();
    HouseAdService::SetInstance(nullptr);
    Reachability::SetReachable(true);
    PlayerPrefs::Close();
  }
  // Turns seconds into frames at 60 per second, rounded to the nearest: 2.5 s gives 150. Without
  // the added half, a product just below a whole number would lose a frame.
  void Run(float seconds) { engine.RunFrames(static_cast<int>(seconds * 60 + 0.5f)); }
  bool MusicPlaying() {
    for (AudioType t : {AudioType::Background_1, AudioType::Background_2, AudioType::Background_3})
      if (audio->Find(t)->source->isPlaying()) return true;
    return false;
  }
  bool Sent(const std::string& name) { return analytics.Find(name) != nullptr; }

  HouseAdConfig config;
  Engine engine;
  std::unique_ptr<HouseAdService> service;
  std::unique_ptr<HouseMediation> mediation;
  test::RecordingAnalytics analytics;
  test::RecordingAttribution attribution;
  AudioManager* audio = nullptr;
  AnalyticsManager* manager = nullptr;
  AdsManager* ads = nullptr;
};

TEST_F(AdFlowTest, EarnedRewardPaysOnceAfterTheCountdownAndGivesTheGameBack) {
  // Music has to be playing before the ad, or the checks that it stops and comes back would prove
  // nothing.
  audio->PlayMusicMenu(true, true);
  ASSERT_EQ(ads->ads.size(), 2u);  // mediated first, then direct
  ASSERT_TRUE(ads->IsLoadedVideo("Respawn"));
  int earned = 0, failed = 0;
  ads->ShowRewardedAd([&] { ++earned; }, [&] { ++failed; }, "Respawn", 0);
  // No frame has run since the call, so the ad opens, time stops and the music falls silent within
  // ShowRewardedAd itself.
  ASSERT_NE(service->showing(), nullptr);
  EXPECT_EQ(service->showing()->format, HouseAdFormat::Rewarded);
  EXPECT_EQ(Time::TimeScale(), 0);
  EXPECT_TRUE(Config::PauseGame);
  EXPECT_FALSE(MusicPlaying());
  Run(4.5f);  // the countdown counts real time, though game time stands still
  EXPECT_EQ(earned, 0);
  EXPECT_EQ(Time::TimeScale(), 0);
  // The reward must fall between 4.5 and 5.5 seconds after opening. The game resumes with it,
  // while the ad may stay on screen a little longer.
  Run(1.0f);
  EXPECT_EQ(earned, 1);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(Time::TimeScale(), 1);
  EXPECT_FALSE(Config::PauseGame);
  EXPECT_FALSE(Config::ShowingRewardedAd);
  EXPECT_TRUE(MusicPlaying());
  Run(2);
  EXPECT_EQ(service->showing(), nullptr);  // it closed itself
  EXPECT_EQ(earned, 1);
  for (const char* name : {"af_rewarded_ad_eligible", "af_rewarded_api_called", "ShowVideo", "af_rewarded_ad_displayed",
                           "paid_ad_impression"})
    EXPECT_TRUE(Sent(name)) << name;
  EXPECT_EQ(analytics.Find("ShowVideo")->Param("Event"), "Respawn");
  Run(2.5f);
  EXPECT_TRUE(ads->IsLoadedVideo("Respawn"));  // reloaded after use
}

TEST_F(AdFlowTest, SkippedOrFailedRewardedRunsNothingAndResumes) {
  struct Case {
    const char* name;
    bool showFails;
  };
  for (const Case& c : {Case{"closed early", false}, Case{"failed to show", true}}) {
    SCOPED_TRACE(c.name);
    service->config.showFails = c.showFails;
    // Gives the networks time to load an ad again after the previous case used one.
    Run(2.5f);
    int earned = 0, failed = 0;
    ads->ShowRewardedAd([&] { ++earned; }, [&] { ++failed; }, "GetSkill_Kame", 0);
    engine.RunFrames(60);
    // Only the first case has an ad on screen to close, and it is closed after one second, well
    // before the countdown ends. In the other case the show itself fails.
    if (!c.showFails) {
      ASSERT_NE(service->showing(), nullptr);
      service->CloseShowing();
    }
    // Runs past the point where the countdown would have paid, so a reward that arrived late would
    // be caught.
    Run(7);
    EXPECT_EQ(earned, 0);
    EXPECT_EQ(failed, 0);  // a network took it; only "no network" runs the failure callback
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_FALSE(Config::PauseGame);
    EXPECT_FALSE(Config::ShowingRewardedAd);
    service->config.showFails = false;
  }
}

TEST_F(AdFlowTest, DirectNetworkServesWhenTheMediatedHasNothingAndKeepsTheGameStopped) {
  MediatedAdNetwork::facade = nullptr;  // the mediated network refuses everything
  DirectAdNetwork::Instance().Init();
  Run(2.5f);
  int earned = 0;
  ads->ShowRewardedAd([&] { ++earned; }, nullptr, "TrialHat", 0);
  ASSERT_NE(service->showing(), nullptr);
  Run(3);
  EXPECT_EQ(Time::TimeScale(), 0);  // still stopped once the ad has opened
  EXPECT_TRUE(Sent("af_rewarded_ad_displayed"));
  // Together with the three seconds above this makes 5.2 s, just past the countdown, so the reward
  // has to follow soon after it.
  Run(2.2f);  // the countdown, then the step a tenth of a second of game time later
  EXPECT_EQ(earned, 1);
  EXPECT_EQ(Time::TimeScale(), 1);
  EXPECT_FALSE(Config::PauseGame);
  Run(3);
  EXPECT_EQ(earned, 1);  // its closing pays nothing more
  EXPECT_TRUE(DirectAdNetwork::Instance().IsLoadedVideo("TrialHat", false));  // a fresh one
}

TEST_F(AdFlowTest, InterstitialCallbackRunsOnceAfterTheAdOrItsFailure) {
  // The last-ad time is static and pacing depends on it. It is set back again at the end of each
  // pass, so an ad shown in the first pass cannot hold up the second.
  Config::showIntersAdLastime = DateTime();  // long ago: pacing allows
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "failed" : "completed");
    service->config.showFails = fails;
    Run(2.5f);
    int done = 0;
    ads->ShowInterAd([&] { ++done; }, "EndMatch", 3, false);
    // The callback must wait for the ad to end or fail and may not run inside the call. That holds
    // for the failing case too.
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Time::TimeScale(), 1);  // an interstitial does not stop the game
    Run(5);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Config::ShowingIntersAd);
    Config::showIntersAdLastime = DateTime();
  }
  const test::SentEvent* shown = analytics.Find("ShowIntersAd");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Param("EventName"), "EndMatch");
  EXPECT_EQ(shown->Param("Level"), "3");
}

TEST_F(AdFlowTest, NoFillOrNoReachabilityRefusesEverythingAndLogsNothingAvailable) {
  struct Case {
    const char* name;
    bool fill, reachable;
  };
  for (const Case& c : {Case{"no fill", false, true}, Case{"unreachable", true, false}}) {
    SCOPED_TRACE(c.name);
    analytics.events.clear();
    service->config.fill = c.fill;
    Reachability::SetReachable(c.reachable);
    // Turning off the fill does not take away ads that are already loaded. One rewarded ad is
    // closed by hand and one interstitial runs out, and then their events are cleared so that they
    // do not disturb the checks below.
    if (!c.fill) {  // the ads loaded before are used up first; none load again
      ads->ShowRewardedAd(nullptr, nullptr, "x", 0);
      engine.RunFrames(2);
      service->CloseShowing();
      Run(1);
      ads->ShowInterAd(nullptr, "x", 1, true);
      Run(8);
      analytics.events.clear();
    }
    int earned = 0, failed = 0, done = 0;
    ads->ShowRewardedAd([&] { ++earned; }, [&] { ++failed; }, "OpenChest", 0);
    ads->ShowInterAd([&] { ++done; }, "EndMatch", 1, true);
    EXPECT_EQ(earned, 0);
    // With no network able to serve, both callbacks run inside the calls: the failure callback for
    // the reward, and the completion callback for the interstitial, so that whatever waits for the
    // ad can go on.
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(service->showing(), nullptr);
    EXPECT_FALSE(ads->IsLoadedInterAd("EndMatch", 1, true));
    EXPECT_FALSE(Sent("af_rewarded_api_called"));
    EXPECT_FALSE(Sent("af_inters_api_called"));
    service->config.fill = true;
    Reachability::SetReachable(true);
  }
}

TEST_F(AdFlowTest, AdsRemovedCompletesInterstitialsAtOnceAndNeverAsksForABanner) {
  service->config.removed = true;
  int done = 0;
  // The callback runs within the call, and the request is not even reported as eligible.
  ads->ShowInterAd([&] { ++done; }, "EndMatch", 1, true);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(Sent("af_inters_ad_eligible"));
  ads->RequestBanner();
  Run(12);
  EXPECT_FALSE(service->bannerVisible());
}

TEST_F(AdFlowTest, PaidImpressionReportsItsSixParameters) {
  ads->ShowRewardedAd(nullptr, nullptr, "MoreSpin", 0);
  // Two frames are enough because the impression is reported when the ad opens, long before the
  // countdown ends.
  engine.RunFrames(2);
  const test::SentEvent* paid = analytics.Find("paid_ad_impression");
  ASSERT_NE(paid, nullptr);
  std::vector<std::string> keys;
  for (const auto& [k, v] : paid->params) keys.push_back(k);
  // Comparing vectors checks the order as well as the names. The last check relies on it, taking
  // the final entry as the value, which must be sent as a number and not as text.
  EXPECT_EQ(keys, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "currency", "value"}));
  EXPECT_EQ(paid->Param("ad_platform"), "house");
  EXPECT_EQ(paid->Param("currency"), "USD");
  EXPECT_TRUE(std::holds_alternative<double>(paid->params.back().second));
}

TEST_F(AdFlowTest, BannerShowsAtTheTopAndAClickReportsItsPlace) {
  ads->RequestBanner();
  Run(1.5f);
  EXPECT_TRUE(service->bannerVisible());
  // An empty place must be reported as "Default", and any other is passed on as it stands.
  for (const char* place : {"", "Game"}) {
    Config::BannerPlace = place;
    service->ClickBanner();
  }
  std::vector<std::string> places;
  for (const auto& e : analytics.events)
    if (e.name == "ClickBannerNew") places.push_back(e.Param("Place"));
  EXPECT_EQ(places, (std::vector<std::string>{"Default", "Game"}));
  EXPECT_FALSE(analytics.Find("ClickBannerNew")->Param("UniqueIdentifier").empty());
}

// ---- pacing ---------------------------------------------------------------------------------

TEST(AdPacing, GapGrowsWithShownAdsUpToTwoAndAWinMaySkipIt) {
  Engine engine;
  RemoteConfigController::ResetInstance();
  // The gap is 15 s plus 15 s for each ad shown, counting two at most: after five ads it is 15 +
  // 30 = 45 s. Each limit is tested on both sides, and the exact second is already allowed.
  struct Case {
    int totalSuccess;
    double secondsSince;
    bool win, winSkips, allowed;
  } cases[] = {
      {0, 14, false, true, false}, {0, 15, false, true, true},   // 15
      {1, 29, false, true, false}, {1, 30, false, true, true},   // 15 + 15
      {2, 44, false, true, false}, {2, 45, false, true, true},   // 15 + 2 x 15
      {5, 44, false, true, false}, {5, 45, false, true, true},   // counts at most 2
      {5, 1, true, true, true},                                  // a win shows at any time
      {5, 1, true, false, false},                                // unless the remote value says no
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.totalSuccess << " ads, " << c.secondsSince << " s, win " << c.win);
    Config::totalSuccess = c.totalSuccess;
    RemoteConfigController::instance().showInterOnGameComplete = c.winSkips;
    // The last-ad time is moved back instead of the clock forward, which sets the time elapsed
    // without running any frames.
    Config::showIntersAdLastime = Time::Clock().Now().AddSeconds(-c.secondsSince);
    EXPECT_EQ(AdBase::CheckTime(1, c.win), c.allowed);
  }
  Config::Reset();
  RemoteConfigController::ResetInstance();
}

// ---- the banner routine ---------------------------------------------------------------------

class CountingBanner final : public AdBase {
 public:
  int asked = 0;
  bool accepts = false;
  bool ShowBanner(bool isTop) override {
    EXPECT_TRUE(isTop);
    ++asked;
    return accepts;
  }
};

TEST(AdBanner, FiveAttemptsAskTheMediatedNetworkThenEveryNetworkAndTenEndIt) {
  Engine engine;
  AdsManager* ads = nullptr;
  engine.Construct([&] { ads = &engine.CreateObject("AdsManager").AddComponent<AdsManager>(); });
  CountingBanner mediated, direct;
  ads->ads = {&mediated, &direct};
  // Replaces the check for removed ads, so the routine runs here without an ad service behind it.
  ads->adsRemoved = [] { return false; };
  ads->RequestBanner();
  engine.RunFrames(60 * 30);
  // Attempts 1 to 5 ask the mediated network alone and attempts 6 to 10 ask both, which gives 10
  // and 5. Thirty seconds is enough for the whole routine.
  EXPECT_EQ(mediated.asked, 10);
  EXPECT_EQ(direct.asked, 5);

  // The direct network accepting on attempt 6 ends the routine there.
  mediated.asked = direct.asked = 0;
  direct.accepts = true;
  // A new request counts its attempts from the start, so the mediated network is asked five times
  // before the direct one gets its turn.
  ads->RequestBanner();
  engine.RunFrames(60 * 30);
  EXPECT_EQ(mediated.asked, 6);
  EXPECT_EQ(direct.asked, 1);
}

// ---- the app-open ad ------------------------------------------------------------------------

TEST_F(AdFlowTest, AppOpenAdShowsOnTheFirstStartOrGivesUpAfterThreeSeconds) {
  std::vector<std::string> lines;
  // The attempts are counted by their log line. The sink writes into a local vector, so it has to
  // be removed before the test returns.
  const int sink = Log::AddSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
  for (bool fill : {false, true}) {
    SCOPED_TRACE(fill ? "fill" : "no fill");
    lines.clear();
    // The flag is static and is cleared once the ad has been shown, so each pass sets it again.
    // When the controller gives up, the flag must stay set.
    Config::OpenAdFirstShow = true;
    service->config.fill = fill;
    AppOpenAdController* controller = nullptr;
    engine.Construct([&] {
      controller = &engine.CreateObject("AppOpenAdController").AddComponent<AppOpenAdController>();
    });
    Run(6);
    const auto tries = std::count(lines.begin(), lines.end(), "LoadAd ShowAdIfAvailable");
    if (fill) {
      EXPECT_FALSE(Config::OpenAdFirstShow);
      EXPECT_TRUE(Sent("OpenAd"));
      EXPECT_NE(std::find(lines.begin(), lines.end(), "Displayed app open ad"), lines.end());
      EXPECT_NE(std::find(lines.begin(), lines.end(), "Closed app open ad"), lines.end());
      EXPECT_LT(tries, 15);
    } else {
      EXPECT_TRUE(Config::OpenAdFirstShow);
      EXPECT_EQ(tries, 15);  // every 0.2 s for 3 s
      EXPECT_FALSE(Sent("OpenAd"));
    }
    // The extra frame lets the removal take effect, so that the first controller is gone before
    // the next pass creates its own.
    engine.Destroy(controller->gameObject());
    engine.RunFrames(1);
  }
  Log::RemoveSink(sink);
}

}  // namespace
}  // namespace tb
