/*
 * Keeps one app-open ad in memory, shows it when asked and requests the next one when an ad closes
 * or fails to appear. The controller initializes the mobile-ads platform; the answer starts the
 * first load and may start a routine that polls ShowAdIfAvailable. Loading is asynchronous: an ad
 * waits in loadingAd_ and becomes available once its answer has moved it to ad.
 * Config::OpenAdFirstShow both arms the polling and ends it.
 */
#include "services/app_open_ad.h"

#include <cmath>
#include <cstdio>

#include "common/config.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"
#include "platform/services/house_ads.h"
#include "services/ad_networks.h"
#include "services/analytics_manager.h"
#include "platform/core/run_singleton.h"

namespace tb {

AppOpenAdManager& AppOpenAdManager::Instance() {
  static AppOpenAdManager manager;
  return manager;
}

void AppOpenAdManager::Reset() {
  ad.reset();
  loadingAd_.reset();
  isShowingAd = false;
  loading_ = false;
  loadTime = DateTime();
}

void AppOpenAdManager::LoadAd() {
  Log::Debug("LoadAd 1");
  HouseAdService* service = HouseAdService::Instance();
  if (!service) {
    Log::Debug("LoadAd failed. (reason: no ad service)");
    return;
  }
  // One load at a time: a second one would replace loadingAd_ while the first answer is still due.
  if (loading_) return;
  loading_ = true;
  loadingAd_ = service->CreateAd(HouseAdFormat::AppOpen, adUnitId);
  // The ad waits in a member, so the answer's closure stays small enough to need no memory.
  loadingAd_->Load([this](const std::string& error) {
    // Cleared before the error test, so a failed load does not block the next LoadAd. On failure
    // the ad already held, if there is one, stays.
    loading_ = false;
    std::shared_ptr<HouseAd> next = std::move(loadingAd_);
    if (!error.empty()) {
      Log::Debug("LoadAd failed. (reason: " + error + ")");
      return;
    }
    Log::Debug("LoadAd ok");
    ad = next;
    loadTime = DateTime::Now();
  });
}

bool AppOpenAdManager::IsAdAvailable() const {
  // The age counts from the load's answer, and the limit is exclusive: an ad loaded at 10:00 is
  // refused from 14:00 on.
  return ad && ad->IsLoaded() && (DateTime::Now() - loadTime).TotalHours() < kMaxAgeHours;
}

bool AppOpenAdManager::ShowAdIfAvailable() {
  Log::Debug("LoadAd ShowAdIfAvailable");
  if (!IsAdAvailable() || isShowingAd) return false;
  Log::Debug("LoadAd ShowAdIfAvailable 1");
  // The handlers go in before Show, so that they are in place for whatever it reports.
  ad->onClosed = [this] { OnClosed(); };
  ad->onFailedToShow = [this](const std::string& error) { OnFailedToShow(error); };
  ad->onOpening = [this] { OnOpened(); };
  ad->onImpression = [] { Log::Debug("Recorded ad impression"); };
  ad->onPaid = [](const std::string& currency, double value) {
    char line[128];
    std::snprintf(line, sizeof line, "Received paid event. (currency: %s, value: %g", currency.c_str(), value);
    Log::Debug(line);
  };
  if (!ad->Show()) return false;  // another full-screen ad is up
  if (AnalyticsManager::instance) AnalyticsManager::instance->LogShowOpenAd();
  return true;
}

void AppOpenAdManager::OnClosed() {
  Log::Debug("Closed app open ad");
  ad.reset();
  isShowingAd = false;
  // The next load is requested before the listener hears of the closing, so ClosedAd already finds
  // isShowingAd false.
  LoadAd();
  if (ClosedAd) ClosedAd();
}

void AppOpenAdManager::OnFailedToShow(const std::string& error) {
  Log::Debug("Failed to present the ad (reason: " + error + ")");
  ad.reset();
  LoadAd();
  if (FailedShowAd) FailedShowAd();
}

void AppOpenAdManager::OnOpened() {
  Log::Debug("Displayed app open ad");
  isShowingAd = true;
  if (ShowedAd) ShowedAd();
}

// ---- AppOpenAdController --------------------------------------------------------------------

void AppOpenAdController::Awake() {
  KeepFirstForRun(*this, instance);
}

void AppOpenAdController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AppOpenAdController::OnApplicationPause(bool paused) {
  if (HouseAdService* service = HouseAdService::Instance()) service->SetPaused(paused);
}

void AppOpenAdController::Start() {
  if (instance != this) return;
  // The answer may come after this controller is destroyed. The two singletons are started
  // regardless; the polling needs a live controller.
  Ref<AppOpenAdController> self(this);
  HouseMobileAds::Initialize([self](const std::vector<HouseMobileAds::AdapterState>& adapters) {
    for (const auto& a : adapters)
      Log::Debug(a.ready ? "Adapter 2: " + a.name + " is initialized." : "Adapter: " + a.name + " not ready.");
    AppOpenAdManager::Instance().LoadAd();
    DirectAdNetwork::Instance().Init();
    AppOpenAdController* me = self.Get();
    if (me && Config::OpenAdFirstShow && me->firstCheck) me->StartFirstShow();
  });
}

void AppOpenAdController::StartFirstShow() {
  // The lambda captures nothing on purpose: the closure is a temporary, and captures would be gone
  // when the routine resumes.
  StartRoutine([]() -> Routine {
    // Counted in whole steps, so 0.2 s steps make exactly 3 s.
    const int steps = static_cast<int>(std::lround(kFirstShowLimit / kFirstShowStep));
    // 3 / 0.2 gives 15 tries, the first at once and the last after about 2.8 s. The flag is read
    // again before each.
    for (int counted = 0; Config::OpenAdFirstShow && counted < steps; ++counted) {
      if (AppOpenAdManager::Instance().ShowAdIfAvailable()) {
        Config::OpenAdFirstShow = false;
        Config::OpenAdStart = DateTime::Now();
        co_return;
      }
      co_await WaitSeconds(kFirstShowStep);
    }
  }());
}

}  // namespace tb
