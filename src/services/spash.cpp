/*
 * Fills a loading bar and hands over to the menu scene in two stages. LoadingRoutine moves the bar
 * by time, held back by StartupProgress; when its time is up, or an ad callback cuts it short,
 * LoadMenuScene starts the load. From then on Update moves the bar by the load's progress and lets
 * the scene activate at 1. ToMenuCo and loadOperation tell Update which stage it is in.
 */
#include "services/spash.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "services/app_open_ad.h"

namespace tb {
namespace {

Routine LoadingRoutine(Spash* self) {
  if (self->slider) {
    self->slider->maxValue = 1;
    self->slider->SetValue(Spash::kStartValue);
  }
  float dotTimer = 0, elapsed = 0;
  int dots = 0;
  for (;;) {
    const float dt = Time::DeltaTime();
    dotTimer += dt;
    if (dotTimer >= Spash::kDotSeconds) {
      dots = dots + 1 > 3 ? 1 : dots + 1;
      dotTimer = 0;
      if (self->loadingTxt) self->loadingTxt->SetText(std::string(static_cast<size_t>(dots), '.'));
    }
    elapsed += dt;
    // The smallest of the three wins: at 2 s with start-up at 0.3, min(0.5, 1, 0.3) shows 0.3.
    const float shown = std::min({elapsed / Spash::kRoutineSeconds, 1.0f, self->StartupProgress()});
    if (shown > Spash::kStartValue && self->slider) self->slider->SetValue(shown);
    if (elapsed >= Spash::kRoutineSeconds) {
      // Cleared first, because Update retries a load that had to wait only while ToMenuCo is
      // empty.
      self->ToMenuCo = {};
      self->LoadMenuScene();
      co_return;
    }
    co_await NextFrame();
  }
}

}  // namespace

float Spash::StartupProgress() const {
  return startupProgress ? std::clamp(startupProgress(), 0.0f, 1.0f) : 1.0f;
}

void Spash::Start() { ToMenuCo = StartRoutine(LoadingRoutine(this)); }

void Spash::OnEnable() {
  AppOpenAdManager::ShowedAd = [this] { ShowedAd(); };
  AppOpenAdManager::FailedShowAd = [this] { FailedShowAd(); };
  AppOpenAdManager::ClosedAd = [this] { ClosedAd(); };
}

// The hooks are static and capture this, so they must not outlive the enabled component.
void Spash::OnDisable() {
  AppOpenAdManager::ShowedAd = nullptr;
  AppOpenAdManager::FailedShowAd = nullptr;
  AppOpenAdManager::ClosedAd = nullptr;
}

void Spash::AdCallback() {
  if (ToMenuCo) {
    StopRoutine(ToMenuCo);
    ToMenuCo = {};
  }
  LoadMenuScene();
}

void Spash::LoadMenuScene() {
  // More than one ad callback may arrive; only the first starts a load.
  if (loadOperation) return;
  if (!engine().scenes().Has(menuScene)) {
    // The start-up is still reading what the menu is built from: load it once it can.
    wantLoad_ = true;
    return;
  }
  wantLoad_ = false;
  currentValue = slider ? slider->value() : kStartValue;
  Log::Debug("Spash: loading " + menuScene);
  loadOperation = engine().scenes().LoadSceneAsync(menuScene);
  loadOperation->allowSceneActivation = false;
}

void Spash::Update() {
  if (!ToMenuCo && !loadOperation) {
    if (wantLoad_) LoadMenuScene();
    return;
  }
  if (!loadOperation) return;
  // Progress 0.9 counts as a full bar, so 0.45 gives 0.5.
  targetValue = loadOperation->progress() / kHeldBackProgress;
  // A load that is behind the bar leaves it standing rather than pulling it back.
  if (targetValue < currentValue) return;
  currentValue = std::min(targetValue, currentValue + Time::DeltaTime());
  if (slider) slider->SetValue(currentValue);
  if (std::fabs(currentValue - 1.0f) < 1e-4f) loadOperation->allowSceneActivation = true;
}

}  // namespace tb
