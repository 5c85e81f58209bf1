#pragma once
// The app-open ad: AppOpenAdManager keeps one loaded (good for four hours) and shows it on
// request; AppOpenAdController starts the mobile-ads platform and, on the first start of the
// run, tries for three seconds to put the ad up.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/date_time.h"

namespace tb {

class HouseAd;

class AppOpenAdManager {
 public:
  static AppOpenAdManager& Instance();

  static constexpr double kMaxAgeHours = 4;

  // Set by the loading screen.
  static inline std::function<void()> ShowedAd, FailedShowAd, ClosedAd;

  std::shared_ptr<HouseAd> ad;
  bool isShowingAd = false;
  DateTime loadTime;
  std::string adUnitId = "house-app-open";

  void LoadAd();
  bool IsAdAvailable() const;
  bool ShowAdIfAvailable();
  // Drops the ad (tests).
  void Reset();

 private:
  void OnClosed();
  void OnFailedToShow(const std::string& error);
  void OnOpened();
  bool loading_ = false;
  std::shared_ptr<HouseAd> loadingAd_;  // the ad being loaded, until its answer
};

class AppOpenAdController final : public Component {
 public:
  static inline AppOpenAdController* instance = nullptr;
  static constexpr float kFirstShowStep = 0.2f;
  static constexpr float kFirstShowLimit = 3;

  bool firstCheck = true;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  // Every 0.2 s, for up to 3 s, tries to show the app-open ad once in the run.
  void StartFirstShow();
};

}  // namespace tb
