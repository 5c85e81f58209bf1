#pragma once
// The two ad networks behind AdsManager. MediatedAdNetwork drives the mediation service's
// cross-network facade; DirectAdNetwork drives the mobile-ads platform's ad objects itself
// and requests a fresh one after every use. Both ask CheckTime before an interstitial and
// refuse everything while the device has no network.

#include <memory>
#include <string>

#include "services/ad_base.h"

namespace tb {

class HouseAd;
class HouseMediation;

class MediatedAdNetwork final : public AdBase {
 public:
  static MediatedAdNetwork& Instance();
  static inline MediatedAdNetwork* instance = nullptr;  // set on first use of Instance()

  // The facade it drives (owned by the start-up; null: none, every request refused).
  static inline HouseMediation* facade = nullptr;

  void Init() override;
  bool IsLoadedVideo(const std::string& keyEvent, bool log) override;
  bool ShowRewardedAd(Callback callback, const std::string& keyEvent, int level) override;
  bool IsLoadedIntersAd(const std::string& keyEvent, bool log, int level) override;
  bool ShowIntersAd(Callback callback, const std::string& keyEvent, int level, bool isWin) override;
  bool ShowBanner(bool isTop) override;
  void HideBanner() override;

  // Forgets the facade it subscribed to (tests, shutdown).
  void Reset();

 private:
  HouseMediation* subscribed_ = nullptr;
};

class DirectAdNetwork final : public AdBase {
 public:
  static DirectAdNetwork& Instance();
  static inline DirectAdNetwork* instance = nullptr;

  // Ad unit identifiers, per platform; the Android ones are used (settings in a real build).
  std::string rewardedUnitAndroid = "house-direct-rewarded", rewardedUnitIos = "house-direct-rewarded-ios";
  std::string interstitialUnitAndroid = "house-direct-interstitial", interstitialUnitIos = "house-direct-interstitial-ios";
  std::string bannerUnitAndroid = "house-direct-banner", bannerUnitIos = "house-direct-banner-ios";

  void Init() override;
  bool IsLoadedVideo(const std::string& keyEvent, bool log) override;
  bool ShowRewardedAd(Callback callback, const std::string& keyEvent, int level) override;
  bool IsLoadedIntersAd(const std::string& keyEvent, bool log, int level) override;
  bool ShowIntersAd(Callback callback, const std::string& keyEvent, int level, bool isWin) override;
  bool ShowBanner(bool isTop) override;
  void HideBanner() override;

  // Drops the ad objects (tests, shutdown).
  void Reset();

 private:
  void RequestRewarded();
  void RequestInterstitial();
  // The end of a rewarded ad: time runs again at once, the step and a fresh request a tenth
  // of a second later.
  void OnRewardedNotice(void (DirectAdNetwork::*step)());

  std::shared_ptr<HouseAd> rewardedAd_, interstitialAd_;
  bool bannerView_ = false;
};

}  // namespace tb
