#include "services/ads_manager.h"

#include <utility>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"
#include "services/ad_base.h"

namespace tb {

void AdsManager::Awake() {
  if (instance && instance != this) {
    engine().Destroy(gameObject());
    return;
  }
  instance = this;
  transform().SetParent(nullptr);
  engine().DontDestroyOnLoad(gameObject());
}

void AdsManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AdsManager::ShowRewardedAd(Callback callback, Callback loadFailedCb, const std::string& keyEvent, int level) {
  for (AdBase* ad : ads)
    if (ad && ad->ShowRewardedAd(callback, keyEvent, level)) return;
  if (loadFailedCb) loadFailedCb();
}

void AdsManager::ShowInterAd(Callback callback, const std::string& keyEvent, int level, bool isWin) {
  if (!AdsRemoved())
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
  StartRoutine([](AdsManager* self) -> Routine {
    co_await WaitSeconds(1);
    for (int attempt = 1; attempt <= 10; ++attempt) {
      for (size_t i = 0; i < self->ads.size(); ++i) {
        // The first five attempts ask only the mediated network, which is first in the list.
        if (attempt <= 5 && i > 0) break;
        if (self->ads[i] && self->ads[i]->ShowBanner(true)) co_return;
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
