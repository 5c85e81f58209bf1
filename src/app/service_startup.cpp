/*
 * Builds the run's service objects, publishes them through static pointers that other classes
 * read, and takes them down again in dependency order. The constructor wires everything from the
 * settings; EnsureLongLivedServices then uses the current ServiceStartup to decide whether to
 * create the engine objects that depend on it. The static pointers own nothing: the unique_ptr
 * members do, so a ServiceStartup has to outlive the use of what it published.
 */
#include "app/service_startup.h"

#include "common/config.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/routine.h"
#include "platform/services/analytics_service.h"
#include "platform/services/event_log.h"
#include "platform/services/house_ads.h"
#include "platform/services/startup_services.h"
#include "platform/storage/settings.h"
#include "screens/menu_ui.h"
#include "services/ad_networks.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"
#include "services/app_open_ad.h"
#include "services/common_service.h"
#include "services/country_detection.h"
#include "services/house_ad_panel.h"

namespace tb {
namespace {

// Puts an ad on screen a moment into the run, for screenshots of how ads look (--show-ad).
class ForcedAd final : public Component {
 public:
  // Has to be set before Start runs, because the routine reads it first to choose its wait.
  std::string kind;
  void Start() override {
    // The component comes in as a parameter, not a capture: a coroutine's frame copies its
    // parameters, while captures would die with this temporary lambda at the first suspension.
    StartRoutine([](ForcedAd* self) -> Routine {
      // Long enough for the ads to load and the app-open ad to have had its turn.
      co_await WaitSecondsRealtime(self->kind == "banner" ? 1.5f : 5.0f);
      // Looked up only after the wait, so a manager created in the meantime is found; with none,
      // the routine ends without an ad.
      AdsManager* ads = AdsManager::instance;
      if (!ads) co_return;
      if (self->kind == "banner") {
        ads->RequestBanner();
      } else if (self->kind == "interstitial") {
        Config::showIntersAdLastime = DateTime();  // past any pacing
        ads->ShowInterAd(nullptr, "EndMatch", Config::playedMatchInSession, false);
      } else {
        // Every kind other than "banner" and "interstitial" ends up here, not just "rewarded".
        ads->ShowRewardedAd(nullptr, nullptr, "Respawn", 0);
      }
    }(this));
  }
};

}  // namespace

ServiceStartup::ServiceStartup(Engine& engine, const std::filesystem::path& dataFolder, const Settings& settings,
                               const ServiceOptions& options)
    : options_(options) {
  Reachability::SetReachable(settings.GetBool("networkReachable", true));
  CountryDetection::Configure(CountryServiceDef::FromSettings(settings));
  const bool optOut = settings.GetBool("analyticsOptOut", false);
  // Made before the two clients below, since both are handed its raw pointer.
  eventLog_ = std::make_unique<EventLog>(dataFolder, optOut);
  analytics_ = std::make_unique<LocalAnalytics>(eventLog_.get());
  attribution_ = std::make_unique<LocalAttribution>(eventLog_.get());
  AnalyticsManager::analytics = analytics_.get();
  AnalyticsManager::attribution = attribution_.get();

  HouseAdConfig config =
      HouseAdConfig::From(settings.GetBool("adsFill", true), settings.GetBool("adsRemoved", false), options.adsMode);
  ads_ = std::make_unique<HouseAdService>(config);
  ads_->SetCreatives(HouseAdPanel::DefaultCreatives());
  HouseAdService::SetInstance(ads_.get());
  // Holds on to the ad service by reference, so ads_ must already exist here.
  mediation_ = std::make_unique<HouseMediation>(*ads_);
  mediation_->platformName = settings.GetString("adPlatformName", "house");
  MediatedAdNetwork::facade = mediation_.get();
  HouseAdSystem::EnsureOn(engine);

  crashReport_ = std::make_unique<LocalCrashReport>(dataFolder);
  attributionStart_ = std::make_unique<LocalAttributionStarter>();
  social_ = std::make_unique<LocalSocialPlatform>();
  CommonService::crashReport = crashReport_.get();
  CommonService::attribution = attributionStart_.get();
  CommonService::social = social_.get();
  CommonService::attributionDevKey = settings.GetString("attributionDevKey", "");
  // Set last, so Current() returns null until every service above is in place.
  current_ = this;
}

// Each static pointer is cleared only while it still points at this object's own service. If a
// second ServiceStartup has replaced them, destroying the first leaves the second's pointers
// alone.
ServiceStartup::~ServiceStartup() {
  if (current_ == this) current_ = nullptr;
  if (CommonService::crashReport == crashReport_.get()) CommonService::crashReport = nullptr;
  if (CommonService::attribution == attributionStart_.get()) CommonService::attribution = nullptr;
  if (CommonService::social == social_.get()) CommonService::social = nullptr;
  if (MediatedAdNetwork::facade == mediation_.get()) MediatedAdNetwork::facade = nullptr;
  MediatedAdNetwork::Instance().Reset();
  DirectAdNetwork::Instance().Reset();
  AppOpenAdManager::Instance().Reset();
  if (HouseAdService::Instance() == ads_.get()) HouseAdService::SetInstance(nullptr);
  if (AnalyticsManager::analytics == analytics_.get()) AnalyticsManager::analytics = nullptr;
  if (AnalyticsManager::attribution == attribution_.get()) AnalyticsManager::attribution = nullptr;
  // Users go before what they use: the mediation before the ad service, the two clients before the
  // event log.
  mediation_.reset();
  ads_.reset();
  analytics_.reset();
  attribution_.reset();
  eventLog_.reset();  // writes what is still queued
  CountryDetection::Configure({});
}

// Can be called from every scene: each object is created only while its instance pointer is null,
// so repeated calls add no duplicates.
void EnsureLongLivedServices(Engine& engine) {
  ServiceStartup* services = ServiceStartup::Current();
  if (!services) return;  // tests and tools that run without the outside services
  if (!AnalyticsManager::instance) engine.CreateObject("AnalyticsManager").AddComponent<AnalyticsManager>();
  if (!CommonService::instance) engine.CreateObject("CommonService").AddComponent<CommonService>();
  if (!AdsManager::instance) engine.CreateObject("AdsManager").AddComponent<AdsManager>();
  if (!AppOpenAdController::instance)
    engine.CreateObject("AppOpenAdController").AddComponent<AppOpenAdController>();
  if (!HouseAdPanel::instance && HouseAdService::Instance()) HouseAdPanel::Create(engine, *HouseAdService::Instance());
  // The first scene of the run starts the country detection; a menu already up shows the
  // flag it preselected.
  if (!FakePlayerDataManager::instance)
    CountryDetection::Start([] {
      // Checked when the callback runs, not when detection starts, as the menu may not exist at
      // that point.
      if (MenuUI::instance) MenuUI::instance->ShowSavedFlag();
    });
  if (!services->options().forceAd.empty() && !engine.FindObjectOfType<ForcedAd>()) {
    GameObject& forced = engine.CreateObject("ForcedAd");
    // Keeps the pending wait alive across a scene load, and lets the search above find the object
    // on the next call instead of starting a second ad.
    engine.DontDestroyOnLoad(forced);
    forced.AddComponent<ForcedAd>().kind = services->options().forceAd;
  }
}

}  // namespace tb
