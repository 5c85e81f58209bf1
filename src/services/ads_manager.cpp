/*
 * Offers an ad request to the networks in list order and stops at the first that accepts. Start
 * builds that list unless one was supplied. A rewarded request first takes a number: live play
 * passes its outcome through PlayerRequests under that number, while a replay parks the callbacks
 * in replayedAds_ until ReplayRewardedOutcome or ReplayRewardedClosed is called. Interstitial and
 * banner requests are checked against AdsRemoved before a network is asked.
 */
#include "services/ads_manager.h"

#include <algorithm>

#include "common/config.h"
#include "common/player_requests.h"
#include "sound/audio_manager.h"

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
  // Only the registered instance sets up the networks and the impression handler; a duplicate
  // component stops here.
  if (instance != this) return;
  MediatedAdNetwork& mediated = MediatedAdNetwork::Instance();
  mediated.Init();
  // Order matters: RequestBanner treats index 0 as the mediated network.
  if (ads.empty()) ads = {&mediated, &DirectAdNetwork::Instance()};
  if (HouseMediation* facade = MediatedAdNetwork::facade) {
    const std::string platform = facade->platformName;
    facade->onImpression = [platform](const HouseImpression& i) {
      OnMediationImpression(platform, i.adNetwork, i.adUnit, i.instanceName, i.revenue);
    };
  }
}

void AdsManager::OnMediationImpression(const std::string& platform, const std::string& adSource,
                                       const std::string& adUnit, const std::string& adFormat,
                                       std::optional<double> revenue) {
  if (!AnalyticsManager::analytics) return;
  AnalyticsManager::analytics->LogEvent("paid_ad_impression", {{"ad_platform", platform},
                                                               {"ad_source", adSource},
                                                               {"ad_unit_name", adUnit},
                                                               {"ad_format", adFormat},
                                                               {"currency", std::string("USD")},
                                                               {"value", revenue.value_or(0.0)}});
}

// A supplied adsRemoved function decides alone, whatever the facade says; with neither present,
// ads count as not removed.
bool AdsManager::AdsRemoved() const {
  if (adsRemoved) return adsRemoved();
  return MediatedAdNetwork::facade && MediatedAdNetwork::facade->AdsRemoved();
}

void AdsManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AdsManager::ShowRewardedAd(Callback callback, Callback loadFailedCb, const std::string& keyEvent, int level) {
  // Taken before the replay branch, so live play and replay both use up one number per request and
  // stay in step.
  const int number = PlayerRequests::NextAdNumber();
  if (PlayerRequests::replaying()) {
    if (std::find(replayedFailures_.begin(), replayedFailures_.end(), number) != replayedFailures_.end()) {
      if (loadFailedCb) loadFailedCb();
      return;
    }
    // On screen as it was: the match paused until it pays or closes.
    Config::ShowingRewardedAd = true;
    Config::PauseGame = true;
    if (AudioManager::instance) AudioManager::instance->StopMusic();
    // Caps the list at 64: a 65th waiting ad pushes out the oldest, and neither of its callbacks
    // runs.
    if (replayedAds_.size() >= 64) replayedAds_.erase(replayedAds_.begin());  // left unanswered
    replayedAds_.push_back({number, std::move(callback), std::move(loadFailedCb)});
    return;
  }
  if (AnalyticsManager::instance) AnalyticsManager::instance->LogCallRewardedAd(keyEvent);
  // What the advertisement pays for, and its failure, decide a match: a replay makes them.
  Callback paid = [callback = std::move(callback), number] {
    if (PlayerRequests::Live(PlayerRequest::AdPaid, static_cast<float>(number)) && callback) callback();
  };
  for (AdBase* ad : ads)
    if (ad && ad->ShowRewardedAd(paid, keyEvent, level)) return;
  if (PlayerRequests::Live(PlayerRequest::AdFailed, static_cast<float>(number)) && loadFailedCb) loadFailedCb();
}

void AdsManager::ReplayRewardedOutcome(int number, bool paid) {
  auto it = std::find_if(replayedAds_.begin(), replayedAds_.end(), [number](const ReplayedAd& a) { return a.number == number; });
  if (it == replayedAds_.end()) return;
  // Moved out and erased before either callback runs, because a callback that asks for another ad
  // can add to replayedAds_ and invalidate the iterator.
  ReplayedAd ad = std::move(*it);
  replayedAds_.erase(it);
  Config::PauseGame = false;
  if (paid && ad.paid) ad.paid();
  if (!paid && ad.failed) ad.failed();
  // As the advertisement leaves the screen: the music picks its track again.
  if (AudioManager::instance) AudioManager::instance->PlayMusicMenu(true, false);
  Config::ShowingRewardedAd = false;
}

void AdsManager::ReplayRewardedClosed() {
  replayedAds_.clear();
  Config::PauseGame = false;
  if (AudioManager::instance) AudioManager::instance->PlayMusicMenu(true, false);
  Config::ShowingRewardedAd = false;
}

void AdsManager::ShowInterAd(Callback callback, const std::string& keyEvent, int level, bool isWin) {
  if (AdsRemoved()) {
    if (callback) callback();
    return;
  }
  if (AnalyticsManager::instance) AnalyticsManager::instance->LogCallIntersAd(keyEvent, level);
  // The callback is passed by copy, which keeps it usable for the next network and for the direct
  // call below when all refuse.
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
  // The lambda captures nothing: parameters are copied into the coroutine frame, while captures
  // would vanish with the temporary lambda before the first resume. Attempts run about a second
  // apart, so the first network is asked alone from roughly 1 to 5 seconds and the whole list from
  // 6 to 10; after that the routine ends without a banner.
  StartRoutine([](AdsManager* self) -> Routine {
    co_await WaitSeconds(1);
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
  // The action and delay go in as parameters for the same lifetime reason as in RequestBanner:
  // they must still exist after the wait.
  StartRoutine([](Callback act, float wait) -> Routine {
    co_await WaitSeconds(wait);
    if (act) act();
  }(std::move(action), delay));
}

}  // namespace tb
