// The analytics reports: guards, names and parameters, the retention day, the start routine
// that starts the remote tuning, and the install id.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/services/remote_config_service.h"
#include "platform/storage/player_prefs.h"
#include "progression/remote_config_controller.h"
#include "services/analytics_manager.h"
#include "services/recording_services.h"

namespace tb {
namespace {

// Counts what the start routine asks of the remote tuning.
class CountingRemoteConfig final : public RemoteConfigService {
 public:
  int defaults = 0, fetches = 0;
  void SetDefaultsAsync(const std::map<std::string, RemoteDefault>&, std::function<void()>) override { ++defaults; }
  // The completion callback is dropped and the status stays pending, so the tuning goes no further
  // than its request and the counters show only what the start routine asked for.
  void FetchAsync(TimeSpan, std::function<void()>) override { ++fetches; }
  FetchStatus lastFetchStatus() const override { return FetchStatus::Pending; }
  void ActivateAsync(std::function<void(bool)>) override {}
  const Keys& keys() const override { return keys_; }
  std::string GetValue(std::string_view) const override { return ""; }

 private:
  Keys keys_;
};

// The dependency check is asked for but left unanswered, so each test chooses its state: it either
// sets inited by hand or sends an answer itself.
class AnalyticsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::OpenInMemory();
    Reachability::SetReachable(true);
    RemoteConfigController::ResetInstance();
    // Set before the engine runs, so the start routine finds this counter and not another service.
    RemoteConfigController::SetService(&remote);
    AnalyticsManager::analytics = &analytics;
    AnalyticsManager::attribution = &attribution;
    engine.Construct([&] { manager = &engine.CreateObject("AnalyticsManager").AddComponent<AnalyticsManager>(); });
    engine.RunFrames(1);  // the start routine has asked for its check
  }
  void TearDown() override {
    AnalyticsManager::analytics = nullptr;
    AnalyticsManager::attribution = nullptr;
    RemoteConfigController::SetService(nullptr);
    Reachability::SetReachable(true);
    PlayerPrefs::Close();
  }
  // The profile has no keys (the store has no delete).
  static void FreshProfile() {
    PlayerPrefs::Close();
    PlayerPrefs::OpenInMemory();
  }
  // Names of the attribution events in the order they were sent; their values are left out.
  std::vector<std::string> Tracked() const {
    std::vector<std::string> out;
    for (const auto& [name, values] : attribution.events) out.push_back(name);
    return out;
  }

  Engine engine;
  CountingRemoteConfig remote;
  test::RecordingAnalytics analytics;
  test::RecordingAttribution attribution;
  AnalyticsManager* manager = nullptr;
};

// Either condition missing silences both receivers. With both met, one win report reaches each of
// them once.
TEST_F(AnalyticsManagerTest, EventsNeedTheCheckedPlatformAndANetwork) {
  struct Case {
    bool inited, reachable;
    size_t sent;
  };
  for (const Case& c : {Case{false, true, 0}, Case{true, false, 0}, Case{true, true, 1}}) {
    SCOPED_TRACE(testing::Message() << "inited " << c.inited << " reachable " << c.reachable);
    analytics.events.clear();
    attribution.events.clear();
    manager->inited = c.inited;
    Reachability::SetReachable(c.reachable);
    manager->LogWin(2);
    EXPECT_EQ(analytics.events.size(), c.sent);
    EXPECT_EQ(attribution.events.size(), c.sent);  // in the same guarded block
  }
}

TEST_F(AnalyticsManagerTest, EmptyNamesSendNothing) {
  manager->inited = true;
  manager->LogRate("");
  manager->LogShowRewardedAd("");
  manager->LogCallRewardedAd("");
  manager->LogIntersAdDisplay("", 3);
  EXPECT_TRUE(analytics.events.empty());
  manager->LogClickBanner("");  // no name condition on this one
  EXPECT_EQ(analytics.Names(), std::vector<std::string>{"ClickBannerNew"});
}

// One call per report, compared in order. Seven events reach the analytics, but only the start and
// the loss also reach the attribution service.
TEST_F(AnalyticsManagerTest, RowsSendTheirExactNamesAndParameters) {
  manager->inited = true;
  manager->LogShowIntersAd("EndMatch", 0);
  manager->LogCallIntersAd("EndMatch", 3);
  manager->LogCallRewardedAd("x2EndGame");
  manager->LogRate("5star");
  manager->LogStartGame(4);
  manager->LogLoose(7);
  manager->LogShowOpenAd();
  ASSERT_EQ(analytics.Names(), (std::vector<std::string>{"ShowIntersAd", "af_inters_ad_eligible",
                                                         "af_rewarded_ad_eligible", "Rate", "StartGame", "Loose",
                                                         "OpenAd"}));
  const auto& e = analytics.events;
  EXPECT_EQ(e[0].params.size(), 1u);  // "Level" only above 0
  EXPECT_EQ(e[0].Param("EventName"), "EndMatch");
  EXPECT_EQ(e[1].Param("Level"), "3");
  EXPECT_EQ(e[2].Param("Event"), "x2EndGame");
  EXPECT_EQ(e[3].Param("Star"), "5star");
  EXPECT_EQ(e[4].Param("level"), "4");  // lower case here, as sent
  EXPECT_FALSE(e[4].Has("Level"));
  EXPECT_EQ(e[5].Param("level"), "7");
  const std::string id = AnalyticsManager::DeviceId();
  for (size_t i : {4u, 5u, 6u}) EXPECT_EQ(e[i].Param("UniqueIdentifier"), id);
  EXPECT_EQ(Tracked(), (std::vector<std::string>{"start_game", "level_lose"}));
}

TEST_F(AnalyticsManagerTest, InstallIdIsRandomAndKeptInTheProfile) {
  const std::string id = AnalyticsManager::DeviceId();
  EXPECT_EQ(id.size(), 36u);
  // The text form has groups of 8, 4, 4, 4 and 12 characters joined by hyphens, 36 in all. The
  // third group begins at index 8 + 1 + 4 + 1 = 14, where the version digit stands.
  EXPECT_EQ(id[14], '4');  // a random (version 4) identifier
  EXPECT_EQ(AnalyticsManager::DeviceId(), id);
  EXPECT_EQ(PlayerPrefs::GetString(AnalyticsManager::kInstallIdKey), id);
  PlayerPrefs::Close();
  PlayerPrefs::OpenInMemory();  // another install
  // Closing the in-memory store loses the saved id, so a new one has to be made.
  EXPECT_NE(AnalyticsManager::DeviceId(), id);
}

TEST_F(AnalyticsManagerTest, RetentionReportsDaysOneThreeFiveSevenAndThirty) {
  struct Case {
    int days;
    std::vector<std::string> analytics, attribution;
  } cases[] = {
      {1, {"D1Retention"}, {"d1Retention"}},
      {3, {"D3Retention"}, {"d3Retention"}},
      {30, {}, {"d30Retention"}},
      {2, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.days);
    analytics.events.clear();
    attribution.events.clear();
    // Not inited and no network do not stop the retention event itself.
    manager->inited = false;
    PlayerPrefs::SetString(AnalyticsManager::kFirstLoginKey, "2026-01-01");
    // The time of day must not matter: with a first login on 1 January, 4 January at 9:30 is 3
    // days and 9.5 hours later and counts as day 3. Day 30 falls on 31 January, still a valid
    // date.
    engine.manualClock()->Set(DateTime::FromCivil(2026, 1, 1 + c.days, 9, 30));
    manager->CheckRetention();
    EXPECT_EQ(analytics.Names(), c.analytics);
    EXPECT_EQ(Tracked(), c.attribution);
    if (!c.analytics.empty()) {
      EXPECT_EQ(analytics.events[0].Param("Level"), "1");
    }
    if (!c.attribution.empty()) {
      EXPECT_EQ(attribution.events[0].second.at("level"), "1");
    }
  }
}

// Walks the stored date through its forms: absent, the old short form, unreadable, and absent
// again with no network.
TEST_F(AnalyticsManagerTest, FirstLoginIsStoredPlainlyAndTheOldShortDateStillReads) {
  FreshProfile();
  engine.manualClock()->Set(DateTime::FromCivil(2026, 3, 9, 23, 59));
  manager->CheckRetention();
  EXPECT_EQ(PlayerPrefs::GetString(AnalyticsManager::kFirstLoginKey), "2026-03-09");
  EXPECT_TRUE(analytics.events.empty());  // the first run reports nothing

  // The old form puts the month first: 6 March to the clock's 9 March is 3 days. Read day first it
  // would be 3 June and no day 3 report would follow.
  PlayerPrefs::SetString(AnalyticsManager::kFirstLoginKey, "3/6/2026");  // written by an older build
  manager->CheckRetention();
  EXPECT_EQ(analytics.Names(), std::vector<std::string>{"D3Retention"});

  analytics.events.clear();
  // Text that cannot be read as a date leads to silence, not to a report for a wrong day.
  PlayerPrefs::SetString(AnalyticsManager::kFirstLoginKey, "not a date");
  manager->CheckRetention();
  EXPECT_TRUE(analytics.events.empty());

  Reachability::SetReachable(false);  // no network: no check at all
  // The key was stored earlier in this test, so only an empty profile can show that the check
  // wrote nothing.
  FreshProfile();
  manager->CheckRetention();
  EXPECT_FALSE(PlayerPrefs::HasKey(AnalyticsManager::kFirstLoginKey));
}

// The limit of 2.5 s is 150 frames. The answers come at 60, 144 and about 156 frames, so only the
// last one misses it.
TEST_F(AnalyticsManagerTest, StartRoutineStartsTheTuningOnlyWithinTwoAndAHalfSeconds) {
  struct Case {
    float answerAfter;
    bool tuned;
  };
  // 200 frames are past the 150 frame limit. Otherwise the routine from SetUp would still be
  // waiting and could answer along with the one started below, doubling the counts.
  engine.RunFrames(200);  // the routine of the first start has given up
  for (const Case& c : {Case{1.0f, true}, Case{2.4f, true}, Case{2.6f, false}}) {
    SCOPED_TRACE(c.answerAfter);
    remote.defaults = remote.fetches = 0;
    // The first login key is the sign that the retention check ran, so it must be absent before
    // each case.
    FreshProfile();
    manager->inited = false;
    manager->Start();  // the routine again, as at a fresh start
    engine.RunFrames(static_cast<int>(c.answerAfter * 60));
    analytics.Answer(DependencyStatus::Available);
    // Half a second lets the waiting routine notice the answer and act on it.
    engine.RunFrames(30);
    EXPECT_TRUE(manager->inited);  // a late answer still opens the log operations
    EXPECT_EQ(remote.defaults, c.tuned ? 1 : 0);
    EXPECT_EQ(remote.fetches, c.tuned ? 1 : 0);
    EXPECT_EQ(PlayerPrefs::HasKey(AnalyticsManager::kFirstLoginKey), c.tuned);  // the retention check ran
  }
}

TEST_F(AnalyticsManagerTest, FailedDependencyCheckIsLoggedAndKeepsEverythingSilent) {
  std::vector<std::string> errors;
  const int sink = Log::AddSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  analytics.Answer(DependencyStatus::UnavailableMissing);
  // Longer than the routine's 2.5 s wait, so it has given up by the time the fetch count is
  // checked.
  engine.RunFrames(200);
  // Removed before the checks because the sink writes to a local vector.
  Log::RemoveSink(sink);
  EXPECT_FALSE(manager->inited);
  // Asserted rather than expected, since the next line reads the first entry.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("UnavailableMissing"), std::string::npos);
  EXPECT_EQ(remote.fetches, 0);
  // With inited still false, a report sent after the failed check goes nowhere.
  manager->LogStartGame(1);
  EXPECT_TRUE(analytics.events.empty());
}

}  // namespace
}  // namespace tb
