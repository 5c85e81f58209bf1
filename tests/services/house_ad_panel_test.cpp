// The house-ad panel as a player meets it: the promotion and its countdown on screen, the
// close button ending a rewarded ad unpaid, the back button doing the same, and a tap on the
// banner reaching the service.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/input/input_system.h"
#include "platform/render/screen.h"
#include "platform/services/house_ads.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "services/house_ad_panel.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

// Drives the panel through a real engine: injected pointer and key events go in, and the tests
// read widget state, ad callbacks and service state back out. The service is published as the
// global instance before the panel is created, and withdrawn in the destructor while it still
// exists. Frames are stepped by hand, so each check depends on how many have run.
class HouseAdPanelTest : public ::testing::Test {
 protected:
  HouseAdPanelTest() : input(engine.AddSystem<InputSystem>()) {
    engine.AddSystem<UiSystem>();
    HouseAdSystem::EnsureOn(engine);
    Screen::SetSize(1280, 720);
    Resources::SetRoot(test::AssetDir());
    service.SetCreatives(HouseAdPanel::DefaultCreatives());
    HouseAdService::SetInstance(&service);
    panel = &HouseAdPanel::Create(engine, service);
    engine.RunFrames(1);
  }
  ~HouseAdPanelTest() override { HouseAdService::SetInstance(nullptr); }

  // Loads an ad, shows it and runs 30 frames into it. The callbacks append to the caller's string
  // by reference, so that string must outlive the ad.
  std::shared_ptr<HouseAd> ShowRewarded(std::string& heard) {
    auto ad = service.CreateAd(HouseAdFormat::Rewarded, "unit");
    ad->Load(nullptr);
    engine.RunFrames(120);
    ad->onEarnedReward = [&heard] { heard += "earned "; };
    ad->onClosed = [&heard] { heard += "closed "; };
    // EXPECT rather than ASSERT, since ASSERT macros can't be used in a function that returns a
    // value.
    EXPECT_TRUE(ad->Show());
    engine.RunFrames(30);
    return ad;
  }
  // Presses and releases on separate frames at one point, taken before the press.
  void Tap(Component& target) {
    const Vector2 at = target.GetComponent<RectTransform>()->ScreenCenter();
    input.InjectPointer(InputEvent::Type::PointerDown, 1, at);
    engine.RunFrames(1);
    input.InjectPointer(InputEvent::Type::PointerUp, 1, at);
    engine.RunFrames(1);
  }

  Engine engine;
  InputSystem& input;
  HouseAdService service;
  HouseAdPanel* panel = nullptr;
};

TEST_F(HouseAdPanelTest, ThePromotionAndItsCountdownShowAndTheCloseButtonSkips) {
  std::string heard;
  auto ad = ShowRewarded(heard);
  ASSERT_TRUE(panel->adRoot->activeInHierarchy());
  EXPECT_FALSE(panel->title->text.empty());
  // 30 frames after Show the text reads 5; the 60 below make it 90, and it reads 4.
  EXPECT_EQ(panel->countdown->text, "5");
  engine.RunFrames(60);
  EXPECT_EQ(panel->countdown->text, "4");
  Tap(*panel->closeBtn);
  EXPECT_EQ(heard, "closed ");  // before its end: no reward
  EXPECT_FALSE(panel->adRoot->activeInHierarchy());
}

TEST_F(HouseAdPanelTest, TheBackButtonClosesLikeTheCloseButton) {
  std::string heard;
  auto ad = ShowRewarded(heard);
  input.InjectKey(KeyCode::Escape, true);
  engine.RunFrames(1);
  input.InjectKey(KeyCode::Escape, false);
  engine.RunFrames(1);
  // The exact match rules out a reward and also a second close.
  EXPECT_EQ(heard, "closed ");
  EXPECT_EQ(service.showing(), nullptr);
}

TEST_F(HouseAdPanelTest, TheBannerStripTakesTaps) {
  int clicks = 0;
  service.AddBannerClickListener([&clicks] { ++clicks; });
  ASSERT_TRUE(service.ShowBanner(true));
  engine.RunFrames(1);
  ASSERT_TRUE(panel->bannerRoot->activeInHierarchy());
  EXPECT_FALSE(panel->bannerTitle->text.empty());
  Tap(*panel->bannerRoot->GetComponent<Button>());
  EXPECT_EQ(clicks, 1);
  service.HideBanner();
  // No frame runs after HideBanner, so the strip must vanish within that call.
  EXPECT_FALSE(panel->bannerRoot->activeInHierarchy());
}

}  // namespace
}  // namespace tb
