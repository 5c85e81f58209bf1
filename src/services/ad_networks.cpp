/*
 * Connects two ad back ends to the shared steps in AdBase. A show call checks readiness, and
 * pacing for interstitials, then stores the callback through the base and hands over to the back
 * end, whose notices later trigger the matching end step. The mediated network leaves loading to
 * its facade; the direct one holds one ad object per kind and replaces it after use. A true result
 * from a full-screen show call means the request was taken, not that a reward was earned.
 */
#include "services/ad_networks.h"

#include <utility>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/services/analytics_service.h"
#include "platform/services/house_ads.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"

namespace tb {
namespace {

void LogRewardedAvailable(const std::string& keyEvent) {
  if (AnalyticsManager::instance) AnalyticsManager::instance->LogRewardedAdAvailable(keyEvent);
}

void LogIntersAvailable(const std::string& keyEvent, int level) {
  if (AnalyticsManager::instance) AnalyticsManager::instance->LogIntersAdAvailable(keyEvent, level);
}

}  // namespace

// ---- MediatedAdNetwork ----------------------------------------------------------------------

MediatedAdNetwork& MediatedAdNetwork::Instance() {
  // The handlers given to the facade capture this object, which as a function-local static lasts
  // until program exit.
  static MediatedAdNetwork network;
  instance = &network;
  return network;
}

// Clearing both `inited` and `subscribed_` makes the next Init subscribe again; waiting callbacks
// are dropped without being run.
void MediatedAdNetwork::Reset() {
  inited = false;
  subscribed_ = nullptr;
  _rewardAdsCallBack = nullptr;
  _intersAdCallBack = nullptr;
}

void MediatedAdNetwork::Init() {
  // A repeated call for the same facade does nothing, while a different facade gets its own
  // subscription.
  if (inited && subscribed_ == facade) return;
  if (!facade) return;
  inited = true;
  subscribed_ = facade;
  HouseMediation& f = *facade;
  // The handlers go in before Initialize, so a notice raised during that call already finds them.
  f.onRewardedCompleted = [this] { OnUserEarnedReward(); };
  f.onRewardedSkipped = [this] { OnRewardedEndedWithoutReward(); };
  f.onInterstitialCompleted = [this] { OnIntersCompleted(); };
  f.onRewardedOpened = [this] { OnRewardedOpening(); };
  f.onRewardedShowFailed = [this] { OnRewardedEndedWithoutReward(); };
  f.onInterstitialShowFailed = [this] { OnIntersFailed(); };
  f.onInterstitialOpened = [this] { OnIntersOpening(); };
  f.onBannerClicked = [] { AdBase::OnBannerClicked(); };
  f.Initialize();
}

bool MediatedAdNetwork::IsLoadedVideo(const std::string& keyEvent, bool log) {
  const bool ready = facade && facade->IsRewardedReady() && Reachability::Reachable();
  if (ready && log) LogRewardedAvailable(keyEvent);
  return ready;
}

bool MediatedAdNetwork::IsLoadedIntersAd(const std::string& keyEvent, bool log, int lvl) {
  const bool ready = facade && facade->IsInterstitialReady() && Reachability::Reachable();
  if (ready && log) LogIntersAvailable(keyEvent, lvl);
  return ready;
}

bool MediatedAdNetwork::ShowRewardedAd(Callback callback, const std::string& keyEvent, int lvl) {
  // Tested before any state changes, so a refusal leaves the game running and AdsManager can try
  // the next network with the same callback.
  if (!IsLoadedVideo(keyEvent, true)) return false;
  // The base stores the callback and pauses first, so a notice that arrives during ShowRewarded
  // finds everything in place.
  ShowRewardedAdBase(std::move(callback), keyEvent, lvl);
  facade->ShowRewarded();
  return true;
}

bool MediatedAdNetwork::ShowIntersAd(Callback callback, const std::string& keyEvent, int lvl, bool isWin) {
  // Pacing is asked first, so a request that comes too early logs no availability.
  if (!CheckTime(lvl, isWin) || !IsLoadedIntersAd(keyEvent, true, lvl)) return false;
  ShowInterAdBase(std::move(callback), keyEvent, lvl);
  facade->ShowInterstitial();
  return true;
}

// An uninitialised facade refuses, and the repeated attempts in AdsManager::RequestBanner give it
// time to become ready.
bool MediatedAdNetwork::ShowBanner(bool isTop) { return facade && facade->IsInitialized() && facade->ShowBanner(isTop); }

void MediatedAdNetwork::HideBanner() {
  if (facade) facade->HideBanner();
}

// ---- DirectAdNetwork ------------------------------------------------------------------------

DirectAdNetwork& DirectAdNetwork::Instance() {
  static DirectAdNetwork network;
  instance = &network;
  return network;
}

void DirectAdNetwork::Init() {
  // With no service `inited` stays false, so a later Init can still do the work.
  if (inited || !HouseAdService::Instance()) return;
  inited = true;
  RequestRewarded();
  RequestInterstitial();
}

void DirectAdNetwork::Reset() {
  _rewardAdsCallBack = nullptr;
  _intersAdCallBack = nullptr;
  rewardedAd_.reset();
  interstitialAd_.reset();
  bannerView_ = false;
  inited = false;
}

void DirectAdNetwork::OnRewardedNotice(void (DirectAdNetwork::*step)()) {
  // Game time stands still while the ad shows, and the delay below counts game time.
  Time::SetTimeScale(1);
  auto run = [this, step] {
    (this->*step)();
    RequestRewarded();
  };
  // The manager supplies the routine that waits; without one the step runs at once.
  if (AdsManager::instance)
    AdsManager::instance->WaitToRun(run, 0.1f);
  else
    run();
}

void DirectAdNetwork::RequestRewarded() {
  HouseAdService* service = HouseAdService::Instance();
  if (!service) return;
  rewardedAd_ = service->CreateAd(HouseAdFormat::Rewarded, rewardedUnitAndroid);
  HouseAd& ad = *rewardedAd_;
  // A closed ad that paid has already been through the reward step.
  auto earned = std::make_shared<bool>(false);
  ad.onFailedToShow = [this](const std::string&) { OnRewardedNotice(&DirectAdNetwork::OnRewardedEndedWithoutReward); };
  // Both handlers share this flag through the shared pointer, so the order earned, then closed,
  // ends the ad once. Each request makes a new flag, and an earlier reward cannot silence a later
  // ad's close.
  ad.onEarnedReward = [this, earned] {
    *earned = true;
    OnRewardedNotice(&DirectAdNetwork::OnUserEarnedReward);
  };
  ad.onClosed = [this, earned] {
    if (*earned) return;
    OnRewardedNotice(&DirectAdNetwork::OnRewardedEndedWithoutReward);
  };
  // Opening is reported at once: the house service speaks on the main thread, and time must
  // stay stopped while the ad is up (restoring it here would let the match run under the ad).
  ad.onOpening = [this] { OnRewardedOpening(); };
  ad.Load([](const std::string& error) {
    if (!error.empty()) Log::Debug("DirectAdNetwork rewarded load failed: " + error);
  });
}

void DirectAdNetwork::RequestInterstitial() {
  HouseAdService* service = HouseAdService::Instance();
  if (!service) return;
  interstitialAd_ = service->CreateAd(HouseAdFormat::Interstitial, interstitialUnitAndroid);
  HouseAd& ad = *interstitialAd_;
  // Unlike a rewarded ad, the end step runs directly: ShowInterAdBase never stopped game time, so
  // there is nothing to restore and no delay to wait out.
  ad.onFailedToShow = [this](const std::string&) {
    OnIntersFailed();
    RequestInterstitial();
  };
  ad.onClosed = [this] {
    OnIntersCompleted();
    RequestInterstitial();
  };
  ad.onOpening = [this] { OnIntersOpening(); };
  ad.Load([](const std::string& error) {
    if (!error.empty()) Log::Debug("DirectAdNetwork interstitial load failed: " + error);
  });
}

bool DirectAdNetwork::IsLoadedVideo(const std::string& keyEvent, bool log) {
  const bool ready = rewardedAd_ && rewardedAd_->IsLoaded() && Reachability::Reachable();
  if (ready && log) LogRewardedAvailable(keyEvent);
  return ready;
}

bool DirectAdNetwork::IsLoadedIntersAd(const std::string& keyEvent, bool log, int lvl) {
  const bool ready = interstitialAd_ && interstitialAd_->IsLoaded() && Reachability::Reachable();
  if (ready && log) LogIntersAvailable(keyEvent, lvl);
  return ready;
}

bool DirectAdNetwork::ShowRewardedAd(Callback callback, const std::string& keyEvent, int lvl) {
  if (!rewardedAd_ || !IsLoadedVideo(keyEvent, true)) return false;
  ShowRewardedAdBase(std::move(callback), keyEvent, lvl);
  // The pause is already on, so a refused Show must go through an ending to lift it. The result is
  // still true, which keeps AdsManager from passing the request to another network.
  if (!rewardedAd_->Show()) OnRewardedNotice(&DirectAdNetwork::OnRewardedEndedWithoutReward);
  return true;
}

bool DirectAdNetwork::ShowIntersAd(Callback callback, const std::string& keyEvent, int lvl, bool isWin) {
  if (!CheckTime(lvl, isWin) || !interstitialAd_ || !IsLoadedIntersAd(keyEvent, true, lvl)) return false;
  ShowInterAdBase(std::move(callback), keyEvent, lvl);
  // OnIntersFailed has already run the callback here, so the method must return true. On false
  // AdsManager would try the next network or run its own copy, and the caller would be called back
  // twice.
  if (!interstitialAd_->Show()) {
    OnIntersFailed();
    RequestInterstitial();
  }
  return true;
}

bool DirectAdNetwork::ShowBanner(bool isTop) {
  HouseAdService* service = HouseAdService::Instance();
  if (!inited || !service) return false;
  bannerView_ = service->ShowBanner(isTop);
  return true;
}

void DirectAdNetwork::HideBanner() {
  // Skips the service unless its last ShowBanner reported success to this network.
  if (!bannerView_) return;
  if (HouseAdService* service = HouseAdService::Instance()) service->HideBanner();
  bannerView_ = false;
}

}  // namespace tb
