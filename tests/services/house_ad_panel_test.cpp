// The house-ad panel as a player meets it: each ad's own promotion (words, colour, art), the
// countdown with its ring and status, the close and back buttons ending a rewarded ad unpaid
// before its end and paid after it, and the banner strip with its taps and its turns.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/input/input_system.h"
#include "platform/render/screen.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/services/house_ads.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "services/house_ad_panel.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

// Two promotions of our own, told apart by every field the panel draws.
const std::vector<HouseCreative> kPromotions = {
    {"NEW HAT", "Test Hat", "Wear it today!", "sprites/hats/hat_07.png", 0x1C7ED6, "Hat:7"},
    {"NEW ARENA", "Test Arena", "Play it now!", "", 0x7048E8, ""},
};

class HouseAdPanelTest : public ::testing::Test {
 protected:
  HouseAdPanelTest() : input(engine.AddSystem<InputSystem>()) {
    engine.AddSystem<UiSystem>();
    HouseAdSystem::EnsureOn(engine);
    Screen::SetSize(1280, 720);
    Resources::SetRoot(test::AssetDir());
    service.SetCreatives(kPromotions);
    HouseAdService::SetInstance(&service);
    panel = &HouseAdPanel::Create(engine, service);
    engine.RunFrames(1);
  }
  ~HouseAdPanelTest() override { HouseAdService::SetInstance(nullptr); }

  // Loads an ad of `format` and shows it; `heard` collects its notices. Two frames after
  // the show it has opened and its countdown has started (at 60 frames a second).
  std::shared_ptr<HouseAd> Show(HouseAdFormat format, std::string& heard) {
    auto ad = service.CreateAd(format, "unit");
    ad->Load(nullptr);
    engine.RunFrames(120);
    EXPECT_TRUE(ad->IsLoaded());
    ad->onEarnedReward = [&heard] { heard += "earned "; };
    ad->onClosed = [&heard] { heard += "closed "; };
    EXPECT_TRUE(ad->Show());
    engine.RunFrames(2);
    return ad;
  }
  // Runs until the ad has been up `seconds` of its countdown.
  void RunSeconds(float seconds) { engine.RunFrames(static_cast<int>(std::lround(seconds * 60))); }
  void Tap(Component& target) {
    const Vector2 at = target.GetComponent<RectTransform>()->ScreenCenter();
    input.InjectPointer(InputEvent::Type::PointerDown, 1, at);
    engine.RunFrames(1);
    input.InjectPointer(InputEvent::Type::PointerUp, 1, at);
    engine.RunFrames(1);
  }
  void Key(KeyCode key) {
    input.InjectKey(key, true);
    engine.RunFrames(1);
    input.InjectKey(key, false);
    engine.RunFrames(1);
  }

  Engine engine;
  InputSystem& input;
  HouseAdService service;
  HouseAdPanel* panel = nullptr;
};

TEST_F(HouseAdPanelTest, EachAdShowsItsOwnPromotionInItsColourWithItsArt) {
  for (const HouseCreative& c : kPromotions) {  // the promotions take turns
    SCOPED_TRACE(c.title);
    std::string heard;
    auto ad = Show(HouseAdFormat::Interstitial, heard);
    ASSERT_TRUE(panel->adRoot->activeInHierarchy());
    EXPECT_EQ(panel->kind->text, c.kind);
    EXPECT_EQ(panel->title->text, c.title);
    EXPECT_EQ(panel->line->text, c.line);
    EXPECT_EQ(panel->card->color, Color::FromRgb(c.rgb));
    if (c.art.empty()) {
      EXPECT_EQ(panel->art->sprite, nullptr);
      EXPECT_EQ(panel->art->color.a, 0);  // no empty frame where the art would be
    } else {
      ASSERT_NE(panel->art->sprite, nullptr);
      EXPECT_EQ(panel->art->sprite, Sprites::Load(c.art));
      EXPECT_EQ(panel->art->color, Color::White());
    }
    Tap(*panel->closeBtn);
    ASSERT_EQ(heard, "closed ");
  }
}

TEST_F(HouseAdPanelTest, TheCountdownEmptiesTheRingAndTheStatusSaysWhatItMeans) {
  struct Case {
    HouseAdFormat format;
    std::vector<std::string> seconds;  // shown each second from the start
    std::string during, after;         // the status pill
    std::string heardAtEnd;
  } cases[] = {
      {HouseAdFormat::Rewarded, {"5", "4", "3", "2", "1"}, "Watch to the end for your reward", "Reward earned!", "earned "},
      {HouseAdFormat::Interstitial, {"3", "2", "1"}, "Back to the game in ", "Thanks for watching!", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.during);
    std::string heard;
    auto ad = Show(c.format, heard);
    const float total = static_cast<float>(c.seconds.size());
    for (size_t i = 0; i < c.seconds.size(); ++i) {
      RunSeconds(i == 0 ? 0.5f : 1);  // halfway through each second
      const float elapsed = static_cast<float>(i) + 0.5f;
      EXPECT_EQ(panel->countdown->text, c.seconds[i]) << elapsed << " s";
      EXPECT_NEAR(panel->ring->fillAmount, 1 - elapsed / total, 0.02f) << elapsed << " s";
      std::string during = c.during;
      if (c.format == HouseAdFormat::Interstitial) during += c.seconds[i] + "s";
      EXPECT_EQ(panel->status->text, during);
      EXPECT_EQ(heard, "");
    }
    // The end: the reward (rewarded only), then the close button a moment before it closes.
    RunSeconds(0.55f);
    EXPECT_EQ(panel->countdown->text, "0");
    EXPECT_FLOAT_EQ(panel->ring->fillAmount, 0);
    EXPECT_EQ(panel->status->text, c.after);
    EXPECT_EQ(heard, c.heardAtEnd);
    EXPECT_TRUE(panel->adRoot->activeInHierarchy());
    RunSeconds(service.config.lingerSeconds + 0.1f);
    EXPECT_EQ(heard, c.heardAtEnd + "closed ");
    EXPECT_FALSE(panel->adRoot->activeInHierarchy());
    EXPECT_EQ(service.showing(), nullptr);
  }
}

TEST_F(HouseAdPanelTest, CloseOrBackBeforeTheEndSkipsTheRewardAndAfterItKeepsIt) {
  enum How { Click, Back, Return };  // the close button, Escape, Return on its focus
  struct Case {
    const char* what;
    HouseAdFormat format;
    float at;  // seconds into the countdown
    How how;
    const char* heard;
  } cases[] = {
      {"close at once", HouseAdFormat::Rewarded, 0, Click, "closed "},
      {"close a moment before the end", HouseAdFormat::Rewarded, 4.8f, Click, "closed "},
      {"back a moment before the end", HouseAdFormat::Rewarded, 4.8f, Back, "closed "},
      {"return a moment before the end", HouseAdFormat::Rewarded, 4.8f, Return, "closed "},
      {"close once it has paid", HouseAdFormat::Rewarded, 5.2f, Click, "earned closed "},
      {"back once it has paid", HouseAdFormat::Rewarded, 5.2f, Back, "earned closed "},
      {"return once it has paid", HouseAdFormat::Rewarded, 5.2f, Return, "earned closed "},
      {"close an interstitial early", HouseAdFormat::Interstitial, 1, Click, "closed "},
      {"return on an interstitial", HouseAdFormat::Interstitial, 1, Return, "closed "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string heard;
    if (c.how != Click) Key(KeyCode::LeftShift);  // the player is on the keyboard
    auto ad = Show(c.format, heard);
    RunSeconds(c.at);
    ASSERT_TRUE(panel->adRoot->activeInHierarchy());
    if (c.how == Back) {
      Key(KeyCode::Escape);
    } else if (c.how == Return) {
      Key(KeyCode::Return);  // the close button came up with the focus
    } else {
      Tap(*panel->closeBtn);
    }
    EXPECT_EQ(heard, c.heard);
    EXPECT_FALSE(panel->adRoot->activeInHierarchy());
    EXPECT_EQ(service.showing(), nullptr);
    RunSeconds(6);  // nothing more is heard of it
    EXPECT_EQ(heard, c.heard);
  }
}

// An ad is over every screen: while it is up, the keys are its own.
TEST_F(HouseAdPanelTest, WhileAnAdIsUpTheScreenUnderItHearsNoKey) {
  int pressed = 0;
  engine.Construct([&] {
    Canvas& canvas = Ui::CreateCanvas(engine, "Screen", 10);
    Button& b = Ui::CreateButton(canvas.transform(), "Go", Ui::kCenter, {0, -200}, {200, 80}, "Go");
    b.onClick.AddListener([&pressed] { ++pressed; });
    auto& nav = canvas.gameObject().AddComponent<FocusNavigator>();
    nav.firstSelected = &b;
    nav.Focus(&b);
  });
  engine.RunFrames(1);
  // The player is on the keyboard (whatever a test before did), so the ad comes up with the
  // focus shown on its close button.
  Key(KeyCode::LeftShift);
  std::string heard;
  auto ad = Show(HouseAdFormat::Interstitial, heard);
  Key(KeyCode::Return);
  EXPECT_EQ(heard, "closed ");
  EXPECT_EQ(pressed, 0);
  Key(KeyCode::Return);
  EXPECT_EQ(pressed, 1);
}

TEST_F(HouseAdPanelTest, TheBannerStripTakesTaps) {
  int clicks = 0;
  service.AddBannerClickListener([&clicks] { ++clicks; });
  ASSERT_TRUE(service.ShowBanner(true));
  engine.RunFrames(1);
  ASSERT_TRUE(panel->bannerRoot->activeInHierarchy());
  EXPECT_EQ(panel->bannerTitle->text, kPromotions[0].title);
  EXPECT_EQ(panel->bannerLine->text, kPromotions[0].kind);
  EXPECT_EQ(panel->bannerArt->sprite, Sprites::Load(kPromotions[0].art));
  // The strip moves on to the next promotion after a while.
  RunSeconds(service.config.bannerRefreshSeconds + 0.1f);
  EXPECT_EQ(panel->bannerTitle->text, kPromotions[1].title);
  EXPECT_EQ(panel->bannerArt->sprite, nullptr);
  Tap(*panel->bannerRoot->GetComponent<Button>());
  EXPECT_EQ(clicks, 1);
  service.HideBanner();
  EXPECT_FALSE(panel->bannerRoot->activeInHierarchy());
}

}  // namespace
}  // namespace tb
