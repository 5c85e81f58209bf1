#pragma once
// The outside services of the run, embedded: the event log with the analytics and
// attribution clients on it, and the house-ad service with its mediation facade. Made once
// before the first scene from the settings (and the --ads override); the components that use
// them (AdsManager, AppOpenAdController, AnalyticsManager, the ad panel) are made by the first
// scene through EnsureLongLivedServices.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace tb {

class Engine;
class EventLog;
class HouseAdService;
class HouseMediation;
class LocalAnalytics;
class LocalAttribution;
class LocalAttributionStarter;
class LocalCrashReport;
class LocalSocialPlatform;
class Settings;

struct ServiceOptions {
  std::string adsMode;   // --ads: "none", "fill", "fail" or empty (the settings decide)
  std::string forceAd;   // --show-ad: "rewarded", "interstitial", "banner" or empty
};

class ServiceStartup {
 public:
  ServiceStartup(Engine& engine, const std::filesystem::path& dataFolder, const Settings& settings,
                 const ServiceOptions& options);
  ~ServiceStartup();
  ServiceStartup(const ServiceStartup&) = delete;
  ServiceStartup& operator=(const ServiceStartup&) = delete;

  static ServiceStartup* Current() { return current_; }
  const ServiceOptions& options() const { return options_; }
  EventLog& eventLog() const { return *eventLog_; }

 private:
  static inline ServiceStartup* current_ = nullptr;
  ServiceOptions options_;
  std::unique_ptr<EventLog> eventLog_;
  std::unique_ptr<LocalAnalytics> analytics_;
  std::unique_ptr<LocalAttribution> attribution_;
  std::unique_ptr<HouseAdService> ads_;
  std::unique_ptr<HouseMediation> mediation_;
  std::unique_ptr<LocalCrashReport> crashReport_;
  std::unique_ptr<LocalAttributionStarter> attributionStart_;
  std::unique_ptr<LocalSocialPlatform> social_;
};

// The ad facade, the app-open controller, the analytics manager, CommonService and the ad panel, unless an
// earlier scene made them; they survive scene loads.
void EnsureLongLivedServices(Engine& engine);

}  // namespace tb
