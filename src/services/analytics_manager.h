#pragma once
// AnalyticsManager: the one place the game reports what happens to the analytics and the
// attribution services. Every log operation is silent until the analytics platform has said
// its dependencies are there, and drops its event while the device has no network. Its start
// routine also starts the remote tuning's fetch and the retention check, within 2.5 seconds
// of the start or not at all in that run.

#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <string_view>

#include "platform/core/component.h"
#include "platform/services/event_log.h"

namespace tb {

class AnalyticsService;
class AttributionService;
class DateTime;

class AnalyticsManager final : public Component {
 public:
  static inline AnalyticsManager* instance = nullptr;
  // The services the events go to (owned by the start-up; null: none, events are dropped).
  static inline AnalyticsService* analytics = nullptr;
  static inline AttributionService* attribution = nullptr;

  static constexpr float kStartLimitSeconds = 2.5f;
  static constexpr std::string_view kFirstLoginKey = "FirstLogin";
  static constexpr std::string_view kInstallIdKey = "InstallId";

  bool inited = false;
  bool wait = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void LogShowRewardedAd(const std::string& eventName);
  void LogCallRewardedAd(const std::string& eventName);
  void LogRewardedAdAvailable(const std::string& eventName);
  void LogRewardedAdDisplay(const std::string& eventName);
  void LogShowIntersAd(const std::string& eventName, int level);
  void LogCallIntersAd(const std::string& eventName, int level);
  void LogIntersAdAvailable(const std::string& eventName, int level);
  void LogIntersAdDisplay(const std::string& eventName, int level);
  void LogClickBanner(const std::string& place);
  void LogRate(const std::string& eventName);
  void LogStartGame(int level);
  void LogWin(int level);
  void LogLoose(int level);
  void LogShowOpenAd();

  // Days 1, 3, 5, 7: the analytics event (unguarded); 1, 3, 5, 7, 30: the attribution one.
  void LogRetentionConversion(int days, int curLevel);
  // Once per run, from the start routine.
  void CheckRetention();

  // The random install id kept in the profile (made on first use, which the manager's start
  // makes early); never a hardware id. Read from the profile once per open store.
  static const std::string& DeviceId();
  // "FirstLogin" as stored now ("yyyy-MM-dd") or as the old short date ("M/d/yyyy").
  static std::string FirstLoginText(const DateTime& day);
  static bool ParseFirstLogin(std::string_view text, DateTime& day);

 private:
  using SentParam = std::pair<std::string_view, std::string_view>;
  bool CanSend() const;
  void Send(std::string_view name, std::initializer_list<SentParam> params);
  // "Level" goes along only above 0.
  void SendWithLevel(std::string_view name, std::string_view nameKey, std::string_view eventName, int level);
  void Track(std::string_view name);

  std::array<EventParams, 4> sent_;  // by number of parameters, kept with their room
  EventParams overflow_;
};

}  // namespace tb
