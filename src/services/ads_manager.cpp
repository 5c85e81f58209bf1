/*
 * Offers each ad request to the networks in list order until one accepts, and falls back to the
 * caller's own callback when none does. Start fills an empty list, so before it runs a request
 * reaches only networks set from outside. The callback is passed as a copy to each network, which
 * keeps the original usable for the next attempt or the fallback.
 */
#include "services/ads_manager.h"

#include <utility>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"
#include "platform/services/analytics_service.h"
#include "platform/services/house_ads.h"
#include "services/ad_base.h"
#include "services/ad_networks.h"
#include "services/analytics_manager.h"
#include "platform/core/run_singleton.h"

namespace tb {

void AdsManager::Awake() {
  KeepFirstForRun(*this, instance);
}

void AdsManager::Start() {
  if (instance != this) return;
  MediatedAdNetwork& mediated = MediatedAdNetwork::Instance();
  mediated.Init();
  // The order matters: RequestBanner takes index 0 to be the mediated network.
  if (ads.empty()) ads = {&mediated, &DirectAdNetwork::Instance()};
  if (HouseMediation* facade = MediatedAdNetwork::facade) {
    const std::string platform = facade->platformName;
    // The handler holds its own copy of the platform name and calls a static method, so it depends
    // on neither this manager nor the local facade pointer.
    facade->onImpression = [platform](const HouseImpression& i) {
      OnMediationImpression(platform, i.adNetwork, i.adUnit, i.instanceName, i.revenue);
    };
  }
}

void AdsManager::OnMediationImpression(const std::string& platform, const std::string& adSource,
                                       const std::string& adUnit, const std::string& adFormat,
                                       std::optional<double> revenue) {
  // Needs only the service itself: neither AnalyticsManager's readiness nor its connection test
  // applies. Missing revenue is reported as 0.0.
  if (!AnalyticsManager::analytics) return;
  AnalyticsManager::analytics->LogEvent("paid_ad_impression", {{"ad_platform", platform},
                                                               {"ad_source", adSource},
                                                               {"ad_unit_name", adUnit},
                                                               {"ad_format", adFormat},
                                                               {"currency", std::string("USD")},
                                                               {"value", revenue.value_or(0.0)}});
}

bool AdsManager::AdsRemoved() const {
  // When set, this function decides alone; even its false keeps the facade from being asked.
  if (adsRemoved) return adsRemoved();
  return MediatedAdNetwork::facade && MediatedAdNetwork::facade->AdsRemoved();
}

void AdsManager::OnDestroy() {
  // A duplicate being destroyed must not clear the pointer to the registered manager.
  if (instance == this) instance = nullptr;
}

void AdsManager::ShowRewardedAd(Callback callback, Callback loadFailedCb, const std::string& keyEvent, int level) {
  if (AnalyticsManager::instance) AnalyticsManager::instance->LogCallRewardedAd(keyEvent);
  // loadFailedCb is for the case where every network refuses or the list is empty; an accepted ad
  // that later fails does not come back here.
  for (AdBase* ad : ads)
    if (ad && ad->ShowRewardedAd(callback, keyEvent, level)) return;
  if (loadFailedCb) loadFailedCb();
}

void AdsManager::ShowInterAd(Callback callback, const std::string& keyEvent, int level, bool isWin) {
  // The callback still runs so the caller's flow goes on, and no eligibility event is logged.
  if (AdsRemoved()) {
    if (callback) callback();
    return;
  }
  if (AnalyticsManager::instance) AnalyticsManager::instance->LogCallIntersAd(keyEvent, level);
  for (AdBase* ad : ads)
    if (ad && ad->ShowIntersAd(callback, keyEvent, level, isWin)) return;
  if (callback) callback();
}

bool AdsManager::IsLoadedInterAd(const std::string& keyEvent, int level, bool log) {
  for (AdBase* ad : ads)
    if (ad && ad->IsLoadedIntersAd(keyEvent, log, level)) return true;
  return false;
}

bool AdsManager::IsLoadedVideo(const std::string& keyEvent, bool log) {
  for (AdBase* ad : ads)
    if (ad && ad->IsLoadedVideo(keyEvent, log)) return true;
  return false;
}

void AdsManager::RequestBanner() {
  if (AdsRemoved()) return;
  // The manager is a parameter, not a capture: a coroutine copies its parameters into its frame,
  // whereas captures would vanish with this temporary lambda at the first wait.
  StartRoutine([](AdsManager* self) -> Routine {
    co_await WaitSeconds(1);
    // Ten rounds about a second apart: 1 to 5 ask only index 0, 6 to 10 go through the whole list,
    // and the first acceptance ends the routine.
    for (int attempt = 1; attempt <= 10; ++attempt) {
      for (size_t i = 0; i < self->ads.size(); ++i) {
        // The first five attempts ask only the mediated network, which is first in the list.
        if (attempt <= 5 && i > 0) break;
        if (self->ads[i] && self->ads[i]->ShowBanner(true)) {
          if (i == 0 && attempt <= 5) Log::Debug("Banner");
          co_return;
        }
      }
      co_await WaitSeconds(1);
    }
  }(this));
}

void AdsManager::WaitToRun(Callback action, float delay) {
  StartRoutine([](Callback act, float wait) -> Routine {
    co_await WaitSeconds(wait);
    if (act) act();
  }(std::move(action), delay));
}

}  // namespace tb
