#pragma once
// AdBase: what every ad network adapter shares. A network decides whether it can show an ad;
// the bookkeeping around it (paused game, music, the caller's callback run once and only
// when earned) is the same for all of them and lives here.

#include <functional>
#include <string>

namespace tb {

class AdBase {
 public:
  using Callback = std::function<void()>;
  virtual ~AdBase() = default;

  virtual void Init() {}
  virtual bool IsLoadedVideo(const std::string& /*keyEvent*/, bool /*log*/) { return true; }
  virtual bool ShowRewardedAd(Callback /*callback*/, const std::string& /*keyEvent*/, int /*level*/) {
    return false;
  }
  virtual bool IsLoadedIntersAd(const std::string& /*keyEvent*/, bool /*log*/, int /*level*/) { return true; }
  virtual bool ShowIntersAd(Callback /*callback*/, const std::string& /*keyEvent*/, int /*level*/,
                            bool /*isWin*/) {
    return false;
  }
  virtual bool ShowBanner(bool /*isTop*/) { return true; }
  virtual void HideBanner() {}

  Callback _rewardAdsCallBack;
  Callback _intersAdCallBack;
  std::string rewardAdKeyEvent;
  std::string intersAdKeyEvent;
  int level = 0;
  bool inited = false;

  // Whether the pacing lets an interstitial show now.
  static bool CheckTime(int level, bool isWin);
  // A tap on a banner: reported with the screen it was on ("Default" when none said).
  static void OnBannerClicked();

 protected:
  // Rewarded ad: just before it shows, then the one way it ends.
  void ShowRewardedAdBase(Callback callback, const std::string& keyEvent, int level);
  void OnRewardedOpening();
  void OnUserEarnedReward();
  void OnRewardedEndedWithoutReward();  // skipped, closed early or failed to show

  // Interstitial: just before it shows, then completed or failed; the callback runs either way.
  void ShowInterAdBase(Callback callback, const std::string& keyEvent, int level);
  void OnIntersOpening();
  void OnIntersCompleted();
  void OnIntersFailed();
};

}  // namespace tb
