#pragma once
// Spash: the loading screen. A bar with running dots fills over four seconds while the
// app-open ad gets its chance; then (or as soon as that ad shows, fails or closes) the menu
// scene loads in the background with its activation held back, and the bar runs on with the
// load at most one full bar a second, the menu coming up when it is full.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace tb {

class AsyncOperation;
class Slider;
class Text;

class Spash final : public Component {
 public:
  static constexpr float kRoutineSeconds = 4;
  static constexpr float kDotSeconds = 0.2f;
  static constexpr float kStartValue = 0.05f;
  static constexpr float kHeldBackProgress = 0.9f;

  RoutineHandle ToMenuCo;
  Slider* slider = nullptr;
  Text* loadingTxt = nullptr;
  std::shared_ptr<AsyncOperation> loadOperation;
  float currentValue = 0, targetValue = 0;
  float progressAnimationMultiplier = 0.25f;
  // The scene it loads.
  std::string menuScene = "menu";
  // How far the game's own start-up has read its data (0 to 1; empty: all read). The bar of
  // the first four seconds never runs ahead of it, and the menu's load waits for the scene to
  // be there.
  std::function<float()> startupProgress;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void LoadMenuScene();
  void ShowedAd() { AdCallback(); }
  void FailedShowAd() { AdCallback(); }
  void ClosedAd() { AdCallback(); }

  bool menuLoadWanted() const { return wantLoad_; }
  float StartupProgress() const;

 private:
  void AdCallback();
  bool wantLoad_ = false;  // asked for before the menu scene was there
};

}  // namespace tb
