#pragma once
// AdsManager: the one door to advertising. Screens ask for a rewarded ad, an interstitial or
// the banner with a key event and a callback; the networks in `ads` are tried in order and
// the first that accepts serves it. Callers never see which network did.
//
// The rewarded callback runs only when the reward is earned. The interstitial callback runs
// exactly once: after the ad, after a failure, or at once when none is shown.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace tb {

class AdBase;

class AdsManager final : public Component {
 public:
  using Callback = std::function<void()>;

  static inline AdsManager* instance = nullptr;

  // Tried in this order; the networks are owned elsewhere (they live for the whole run).
  // Start fills it with the mediated, then the direct network unless it was given one.
  std::vector<AdBase*> ads;

  // Whether the player has ads removed; an interstitial then completes at once and the banner
  // is never requested. Unset: what the mediation facade says.
  std::function<bool()> adsRemoved;

  void ShowRewardedAd(Callback callback, Callback loadFailedCb, const std::string& keyEvent, int level = 0);
  // A replay shows no advertisement: what it paid for, or its failure, comes from the
  // recording, in the order the advertisements were asked for.
  void ReplayRewardedOutcome(int number, bool paid);
  // The one on screen closed without paying.
  void ReplayRewardedClosed();
  // The advertisements of the replayed match that could not be shown, by number: they fail
  // at once, as they did; the others stand on screen (the match paused) until their outcome.
  void SetReplayedFailures(std::vector<int> numbers) { replayedFailures_ = std::move(numbers); }
  void ShowInterAd(Callback callback, const std::string& keyEvent, int level, bool isWin);
  bool IsLoadedInterAd(const std::string& keyEvent, int level, bool log);
  // Whether some network has a rewarded ad ready (screens grey out their ad buttons).
  bool IsLoadedVideo(const std::string& keyEvent, bool log = false);
  void RequestBanner();
  // Runs `action` after `delay` seconds of game time.
  void WaitToRun(Callback action, float delay);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The paid-impression report, sent straight to the analytics service.
  static void OnMediationImpression(const std::string& platform, const std::string& adSource,
                                    const std::string& adUnit, const std::string& adFormat, std::optional<double> revenue);

 private:
  bool AdsRemoved() const;
 private:
  struct ReplayedAd {
    int number = 0;
    Callback paid, failed;
  };
  std::vector<ReplayedAd> replayedAds_;
  std::vector<int> replayedFailures_;
};

}  // namespace tb
