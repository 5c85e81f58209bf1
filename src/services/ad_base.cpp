/*
 * Moves the game into and out of an advertisement. The two start methods store the callback and
 * key and raise the Config flags, the opening methods report the ad under that stored key, and an
 * ending method lowers the flags and settles the callback. Rewarded ads also pause the game, stop
 * the music and set the time scale to 0, while interstitials touch none of these. Each kind has
 * one callback slot, so a new start replaces what the slot held.
 */
#include "services/ad_base.h"

#include "common/player_requests.h"

#include <algorithm>
#include <utility>

#include "common/config.h"
#include "common/saturating.h"
#include "sound/audio_manager.h"
#include "platform/core/date_time.h"
#include "platform/core/time.h"
#include "progression/remote_config_controller.h"
#include "services/analytics_manager.h"

namespace tb {
namespace {

void StopMusicForAd() {
  if (AudioManager::instance) AudioManager::instance->StopMusic();
}

void ResumeAfterRewarded() {
  Time::SetTimeScale(1);
  Config::PauseGame = false;
  if (AudioManager::instance) AudioManager::instance->PlayMusicMenu(true, false);
  Config::ShowingRewardedAd = false;
}

}  // namespace

bool AdBase::CheckTime(int /*level*/, bool isWin) {
  const RemoteConfigController& remote = RemoteConfigController::instance();
  if (remote.showInterOnGameComplete && isWin) return true;
  const double elapsed = (Time::Clock().Now() - Config::showIntersAdLastime).TotalSeconds();
  // The wait depends on totalSuccess, capped at 2: with a base of 30 and a step of 10, a count of
  // 5 clamps to 2 and gives 30 + 10 * 2 = 50 seconds. Both kinds of ad raise that count when they
  // start.
  const int interval =
      SaturatingAdd(remote.timePlayToShowAd, SaturatingMul(remote.timePlayToShowAdRecuce, std::clamp(Config::totalSuccess, 0, 2)));
  return elapsed >= interval;
}

void AdBase::OnBannerClicked() {
  if (AnalyticsManager::instance)
    AnalyticsManager::instance->LogClickBanner(Config::BannerPlace.empty() ? "Default" : Config::BannerPlace);
}

void AdBase::ShowRewardedAdBase(Callback callback, const std::string& keyEvent, int /*level*/) {
  rewardAdKeyEvent = keyEvent;
  _rewardAdsCallBack = std::move(callback);
  if (AnalyticsManager::instance) AnalyticsManager::instance->LogShowRewardedAd(keyEvent);
  Config::ShowingRewardedAd = true;
  Config::PauseGame = true;
  StopMusicForAd();
  Time::SetTimeScale(0);
  ++Config::totalSuccess;
}

void AdBase::OnRewardedOpening() {
  if (AnalyticsManager::instance) AnalyticsManager::instance->LogRewardedAdDisplay(rewardAdKeyEvent);
}

void AdBase::OnUserEarnedReward() {
  // Time and the pause flag are restored before the reward runs, so the callback acts on a running
  // game.
  Time::SetTimeScale(1);
  Config::PauseGame = false;
  // Taken out first: the reward may start another ad, which stores a callback of its own.
  Callback reward = std::move(_rewardAdsCallBack);
  // A moved-from std::function has an unspecified value, so the slot is emptied explicitly; a
  // repeated notice then finds nothing to run.
  _rewardAdsCallBack = nullptr;
  if (reward) reward();
  if (AudioManager::instance) AudioManager::instance->PlayMusicMenu(true, false);
  Config::ShowingRewardedAd = false;
}

void AdBase::OnRewardedEndedWithoutReward() {
  PlayerRequests::Live(PlayerRequest::AdClosed);  // heard by a recorder; a replay shows no ads
  _rewardAdsCallBack = nullptr;
  ResumeAfterRewarded();
}

void AdBase::ShowInterAdBase(Callback callback, const std::string& keyEvent, int lvl) {
  _intersAdCallBack = std::move(callback);
  intersAdKeyEvent = keyEvent;
  level = lvl;
  if (AnalyticsManager::instance) AnalyticsManager::instance->LogShowIntersAd(keyEvent, lvl);
  Config::ShowingIntersAd = true;
  ++Config::totalSuccess;
}

void AdBase::OnIntersOpening() {
  if (AnalyticsManager::instance) AnalyticsManager::instance->LogIntersAdDisplay(intersAdKeyEvent, level);
}

void AdBase::OnIntersCompleted() {
  Callback done = std::move(_intersAdCallBack);
  _intersAdCallBack = nullptr;
  if (done) done();
  Config::showIntersAdLastime = Time::Clock().Now();
  Config::ShowingIntersAd = false;
}

// Leaves showIntersAdLastime alone, so CheckTime goes on measuring from the last completed
// interstitial.
void AdBase::OnIntersFailed() {
  Callback done = std::move(_intersAdCallBack);
  _intersAdCallBack = nullptr;
  if (done) done();
  Config::ShowingIntersAd = false;
}

}  // namespace tb
