// The loading screen: the four-second wait, the app-open ad cutting it short, the held-back
// menu load and its bar, and the dots.

#include "services/spash.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "services/app_open_ad.h"

namespace tb {
namespace {

// A power of two: the elapsed time adds up without rounding, so "4 s" is one exact frame.
constexpr float kDelta = 1.0f / 64.0f;
constexpr int kFramesTo4s = 256;

class SpashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.scenes().Register("loading", [this](Engine& e) {
      GameObject& bar = e.CreateObject("Slider");
      slider = &bar.AddComponent<Slider>();
      text = &e.CreateObject("LoadingTxt").AddComponent<Text>();
      spash = &e.CreateObject("Spash").AddComponent<Spash>();
      spash->slider = slider;
      spash->loadingTxt = text;
      spash->startupProgress = [this] { return startup; };
    });
    // The menu reads its data in a few steps, one a frame, like a real background load.
    engine.scenes().Register(
        "menu", [this](Engine& e) { ++menuBuilt; e.CreateObject("MenuRoot"); },
        {[this] { ++preloadSteps; }, [this] { ++preloadSteps; }, [this] { ++preloadSteps; }});
    engine.scenes().LoadScene("loading");
  }
  void TearDown() override {
    AppOpenAdManager::ShowedAd = nullptr;
    AppOpenAdManager::FailedShowAd = nullptr;
    AppOpenAdManager::ClosedAd = nullptr;
  }
  void Frames(int n) { engine.RunFrames(n, kDelta); }

  Engine engine;
  Slider* slider = nullptr;
  Text* text = nullptr;
  Spash* spash = nullptr;
  float startup = 1;
  int menuBuilt = 0, preloadSteps = 0;
};

TEST_F(SpashTest, WithoutAnAdTheMenuLoadsExactlyFourSecondsInAndComesUpWhenTheBarIsFull) {
  Frames(1);
  EXPECT_FLOAT_EQ(slider->value(), Spash::kStartValue);
  EXPECT_EQ(text->text, "");  // no dot before the first 0.2 s
  Frames(kFramesTo4s - 2);
  EXPECT_EQ(spash->loadOperation, nullptr);
  EXPECT_NEAR(slider->value(), (kFramesTo4s - 1) * kDelta / 4, 1e-5);
  Frames(1);  // elapsed is 4 s
  ASSERT_NE(spash->loadOperation, nullptr);
  EXPECT_FALSE(spash->loadOperation->allowSceneActivation || spash->loadOperation->isDone());
  EXPECT_FLOAT_EQ(spash->currentValue, 1);
  EXPECT_EQ(menuBuilt, 0);
  Frames(6);
  EXPECT_EQ(preloadSteps, 3);
  EXPECT_EQ(menuBuilt, 1);
  EXPECT_EQ(engine.scenes().activeScene().name, "menu");
}

TEST_F(SpashTest, TheDotsCountOneToThreeEveryFifthOfASecond) {
  // 0.2 s is 12.8 frames: a dot on frame 13, 26, 39, ...
  const char* expected[] = {".", "..", "...", ".", ".."};
  Frames(12);
  EXPECT_EQ(text->text, "");
  for (const char* dots : expected) {
    Frames(13);
    EXPECT_EQ(text->text, dots);
  }
}

TEST_F(SpashTest, AnAdCallbackLoadsTheMenuAtOnceAndTheBarRunsToFullAtOneUnitASecond) {
  struct Case {
    const char* name;
    std::function<void()>* callback;
  };
  for (const Case& c : {Case{"failed", &AppOpenAdManager::FailedShowAd}, Case{"showed", &AppOpenAdManager::ShowedAd},
                        Case{"closed", &AppOpenAdManager::ClosedAd}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    menuBuilt = preloadSteps = 0;
    Frames(32);  // half a second
    const float before = slider->value();
    ASSERT_TRUE(*c.callback);
    (*c.callback)();
    ASSERT_NE(spash->loadOperation, nullptr);
    EXPECT_FALSE(spash->ToMenuCo);
    EXPECT_FLOAT_EQ(spash->currentValue, before);
    // The bar never moves more than a frame's worth and never goes back.
    float last = slider->value();
    int frames = 0;
    while (menuBuilt == 0 && frames < 400) {
      Frames(1);
      ++frames;
      if (menuBuilt) break;  // the loading screen and its bar are gone with their scene
      EXPECT_LE(slider->value() - last, kDelta + 1e-5f);
      EXPECT_GE(slider->value(), last);
      last = slider->value();
    }
    EXPECT_EQ(menuBuilt, 1);
    // From `before` to full takes (1 - before) s of frames, then the activation frame.
    EXPECT_NEAR(frames, (1 - before) / kDelta, 2);
  }
}

TEST_F(SpashTest, ASecondCallbackAfterTheLoadBeganChangesNothing) {
  Frames(20);
  AppOpenAdManager::FailedShowAd();
  const auto op = spash->loadOperation;
  Frames(10);
  const float value = spash->currentValue;
  AppOpenAdManager::ClosedAd();
  AppOpenAdManager::ShowedAd();
  EXPECT_EQ(spash->loadOperation, op);
  EXPECT_FLOAT_EQ(spash->currentValue, value);
  Frames(kFramesTo4s);  // past the wait the routine would have had: no second load
  EXPECT_EQ(menuBuilt, 1);
}

TEST_F(SpashTest, TheBarWaitsForTheStartUpAndTheMenuLoadWaitsForItsScene) {
  startup = 0.25f;
  Frames(1);
  spash->menuScene = "not-there-yet";
  Frames(kFramesTo4s);
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
  EXPECT_TRUE(spash->menuLoadWanted());
  EXPECT_EQ(spash->loadOperation, nullptr);
  engine.scenes().Register("not-there-yet", [this](Engine&) { ++menuBuilt; });
  startup = 1;
  Frames(120);
  EXPECT_EQ(menuBuilt, 1);
}

TEST_F(SpashTest, TheHooksAreRemovedWhenTheScreenGoes) {
  Frames(1);
  EXPECT_TRUE(AppOpenAdManager::ShowedAd && AppOpenAdManager::FailedShowAd && AppOpenAdManager::ClosedAd);
  engine.scenes().LoadScene("menu");
  Frames(1);
  EXPECT_FALSE(AppOpenAdManager::ShowedAd || AppOpenAdManager::FailedShowAd || AppOpenAdManager::ClosedAd);
}

}  // namespace
}  // namespace tb
