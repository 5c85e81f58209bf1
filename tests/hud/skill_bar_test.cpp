// The special-skill buttons over a headless match: the stock from the profile, the 5 s
// cool-down on both buttons after a use, the refill for an advertisement, and the player's
// skill freezing the others and the clock until its blow, while a bot's freezes nobody.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/config.h"
#include "fighters/fight_fixture.h"
#include "hud/game_hud_builder.h"
#include "hud/game_ui.h"
#include "hud/skill_bar.h"
#include "platform/core/time.h"
#include "platform/input/input_system.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/string_define.h"
#include "services/ad_base.h"
#include "services/ads_manager.h"

namespace tb {
namespace {

class RefillAds final : public AdBase {
 public:
  std::vector<std::string> keys;
  bool ShowRewardedAd(Callback callback, const std::string& keyEvent, int lvl) override {
    ShowRewardedAdBase(std::move(callback), keyEvent, lvl);
    keys.push_back(keyEvent);
    return true;
  }
  void Earn() { OnUserEarnedReward(); }
  void Skip() { OnRewardedEndedWithoutReward(); }
};

int Stock(CharacterSkill s) { return PlayerPrefs::GetInt(StringDefine::Key(StringDefine::PLAYER_SKILL, ToInt(s)), -1); }

class SkillBarTest : public ::testing::Test {
 protected:
  // The player and a bot on flat ground, the HUD with its skill bar, the match started.
  // `duringCountdown` runs a frame into the scene, before "GO!".
  void Start(int kameStock, int rasenganStock, bool withAds, const std::function<void()>& duringCountdown = {}) {
    fx.AddGround(-12, 12);
    PlayerPrefs::SetInt(StringDefine::Key(StringDefine::PLAYER_SKILL, 1), kameStock);
    PlayerPrefs::SetInt(StringDefine::Key(StringDefine::PLAYER_SKILL, 2), rasenganStock);
    player = &fx.AddPlayer({0, 0.05f});
    bot = &fx.AddBot({4, 0.05f});
    bot->anchored = true;
    fx.engine.Construct([&] {
      game = &fx.engine.CreateObject("GameManager").AddComponent<GameManager>();
      game->fakeDamage = false;
      ui = &BuildGameHud(fx.engine);
      if (withAds) {
        ads = &fx.engine.CreateObject("Ads").AddComponent<AdsManager>();
        ads->ads = {&network};
      }
    });
    game->characters.push_back(player);
    game->characters.push_back(bot);
    if (duringCountdown) {
      fx.Step();
      ASSERT_NE(game->gameState, GameState::Playing);
      duringCountdown();
    }
    ASSERT_TRUE(fx.StepUntil([&] { return game->gameState == GameState::Playing; }, 300));
    fx.Step();
    bar = Skill_InGame_UI::instance();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->skill_ItemViews.size(), 2u);
    kame = bar->skill_ItemViews[0];
    rasengan = bar->skill_ItemViews[1];
  }
  void TearDown() override { Time::SetTimeScale(1); }

  test::FightFixture fx;
  Player* player = nullptr;
  test::ScriptedFighter* bot = nullptr;
  GameManager* game = nullptr;
  GameUI* ui = nullptr;
  AdsManager* ads = nullptr;
  RefillAds network;
  Skill_InGame_UI* bar = nullptr;
  Skill_ItemView* kame = nullptr;
  Skill_ItemView* rasengan = nullptr;
};

TEST_F(SkillBarTest, AUseSpendsOneCoolsBothButtonsAndFreezesTheOthersAndTheClockUntilTheBlow) {
  Start(2, 2, false);
  EXPECT_EQ(kame->characterSkill, CharacterSkill::Kame);
  EXPECT_EQ(rasengan->characterSkill, CharacterSkill::Rasengan);
  EXPECT_EQ(kame->amountTxt->text, "2");
  // The match's start cools both buttons: a press now does nothing and spends nothing.
  EXPECT_TRUE(kame->coolingDown());
  kame->Click();
  EXPECT_EQ(Stock(CharacterSkill::Kame), 2);
  EXPECT_NE(player->characterState, CharacterState::SkillAttack);

  fx.StepSeconds(5.1f);
  ASSERT_FALSE(kame->coolingDown());
  EXPECT_FLOAT_EQ(kame->icon->color.a, 1.0f);
  kame->Click();
  EXPECT_EQ(Stock(CharacterSkill::Kame), 1);
  EXPECT_EQ(kame->amountTxt->text, "1");
  EXPECT_EQ(player->characterState, CharacterState::SkillAttack);
  EXPECT_EQ(player->characterSkill, CharacterSkill::Kame);
  EXPECT_TRUE(rasengan->coolingDown());  // both buttons
  EXPECT_FLOAT_EQ(rasengan->icon->color.a, Skill_ItemView::kDimmedAlpha);
  EXPECT_TRUE(ui->disInteracts->activeSelf());
  EXPECT_TRUE(Config::PauseBySkill);
  EXPECT_TRUE(bot->isPause);

  // Wound up: the clock stands still, then runs again from the blow on.
  const int ticks = GameManager::instance()->GetGameTime();
  ASSERT_TRUE(fx.StepUntil([&] { return !Config::PauseBySkill; }, 300));
  EXPECT_EQ(GameManager::instance()->GetGameTime(), ticks);
  EXPECT_FALSE(bot->isPause);
  EXPECT_EQ(player->characterState, CharacterState::SkillAttack);
  ASSERT_TRUE(fx.StepUntil([&] { return player->characterState != CharacterState::SkillAttack; }, 300));
  EXPECT_LT(GameManager::instance()->GetGameTime(), ticks);
  fx.Step();
  EXPECT_FALSE(ui->disInteracts->activeSelf());  // touches reach the HUD again

  // Dimmed (the player may not act) a ready button does nothing either.
  fx.StepSeconds(5.1f);
  rasengan->Blur(true);
  rasengan->Click();
  EXPECT_EQ(Stock(CharacterSkill::Rasengan), 2);
}

// The cool-down lasts five seconds, sweeping evenly away, on every use alike.
TEST_F(SkillBarTest, StockGivenBeforeGoShowsWhenTheBarDoes) {
  // The bar wakes with the scene; a reward during the countdown still shows at "GO!".
  Start(1, 0, true, [] {
    PlayerPrefs::SetInt(StringDefine::Key(StringDefine::PLAYER_SKILL, 1), 4);
    PlayerPrefs::SetInt(StringDefine::Key(StringDefine::PLAYER_SKILL, 2), 2);
  });
  EXPECT_EQ(kame->amount, 4);
  EXPECT_EQ(rasengan->amount, 2);
  EXPECT_EQ(kame->amountTxt->text, "4");
  EXPECT_EQ(rasengan->amountTxt->text, "2");
  EXPECT_FALSE(rasengan->adImg->gameObject().activeSelf());  // no longer the empty offer
}

TEST_F(SkillBarTest, TheCoolDownSweepsEvenlyForFiveSeconds) {
  Start(3, 3, false);
  for (int use = 0; use < 2; ++use) {
    SCOPED_TRACE(use == 0 ? "the match's start" : "after a use");
    if (use == 1) {
      ASSERT_TRUE(fx.StepUntil([&] { return !kame->coolingDown(); }, 400));
      fx.Step();
      rasengan->CountDown();  // as a use does; a skill's freeze would hold the clock
      kame->CountDown();
    }
    for (auto [seconds, fill] : {std::pair{1.25f, 0.75f}, {2.5f, 0.5f}, {3.75f, 0.25f}}) {
      fx.StepSeconds(1.25f);
      EXPECT_NEAR(kame->countDownImg->fillAmount, fill, 0.02f) << seconds << " s in";
      EXPECT_NEAR(rasengan->countDownImg->fillAmount, fill, 0.02f) << seconds << " s in";
    }
    fx.StepSeconds(1.1f);  // 4.85 s in
    EXPECT_TRUE(kame->coolingDown());
    EXPECT_FLOAT_EQ(kame->icon->color.a, Skill_ItemView::kDimmedAlpha);
    kame->Click();  // still cooling: ignored
    EXPECT_EQ(Stock(CharacterSkill::Kame), 3);
    fx.StepSeconds(0.2f);  // 5.05 s in
    EXPECT_FALSE(kame->coolingDown());
    EXPECT_FLOAT_EQ(kame->countDownImg->fillAmount, 0);
    EXPECT_FLOAT_EQ(kame->icon->color.a, 1.0f);
  }
}

TEST_F(SkillBarTest, AnEmptyButtonOffersThreeUsesForAWatchedAdvertisement) {
  Start(0, 1, true);
  fx.StepSeconds(5.1f);
  EXPECT_TRUE(kame->adImg->gameObject().activeSelf());
  EXPECT_FALSE(kame->amountTxt->transform().parent()->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(kame->icon->color.a, 1.0f);  // the offer stays bright

  kame->Click();  // zero stock: the advertisement, never the skill
  ASSERT_EQ(network.keys.size(), 1u);
  EXPECT_EQ(network.keys[0], "GetSkill_Kame");
  network.Skip();
  fx.Step();
  EXPECT_EQ(Stock(CharacterSkill::Kame), 0);
  EXPECT_NE(player->characterState, CharacterState::SkillAttack);

  kame->Click();
  network.Earn();
  fx.Step();
  EXPECT_EQ(Stock(CharacterSkill::Kame), 3);
  EXPECT_EQ(kame->amountTxt->text, "3");
  EXPECT_FALSE(kame->adImg->gameObject().activeSelf());
  EXPECT_NE(player->characterState, CharacterState::SkillAttack);

  // The last use of the other button leaves it empty, offering the advertisement.
  rasengan->Click();
  EXPECT_EQ(Stock(CharacterSkill::Rasengan), 0);
  EXPECT_TRUE(rasengan->adImg->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(rasengan->icon->color.a, 1.0f);
}

TEST_F(SkillBarTest, WithoutAdvertisingAnEmptyButtonDoesNothing) {
  Start(0, 0, false);
  fx.StepSeconds(5.1f);
  kame->Click();
  fx.Step();
  EXPECT_EQ(Stock(CharacterSkill::Kame), 0);
  EXPECT_NE(player->characterState, CharacterState::SkillAttack);
}

TEST_F(SkillBarTest, ABotsSkillFreezesNobodyAndKeepsTheClockAndTheHud) {
  Start(1, 1, false);
  const int ticks = GameManager::instance()->GetGameTime();
  bot->characterSkill = CharacterSkill::Rasengan;
  bot->AttackSkill();
  EXPECT_EQ(bot->characterState, CharacterState::SkillAttack);
  fx.StepSeconds(0.5f);
  EXPECT_FALSE(Config::PauseBySkill);
  EXPECT_FALSE(player->isPause);
  EXPECT_FALSE(ui->disInteracts->activeSelf());
  EXPECT_LT(GameManager::instance()->GetGameTime(), ticks);
}

// The skill keys have one reader, the player's fighter: over the HUD a key presses its
// button (spending the stock and waiting the cool-down like a touch); with the bar hidden it
// acts at once, spending nothing.
TEST_F(SkillBarTest, TheSkillKeysPressTheButtonsWhileTheBarIsShown) {
  InputSystem& input = fx.engine.AddSystem<InputSystem>();
  Start(2, 2, false);
  fx.StepSeconds(5.1f);  // the start's cool-down
  ASSERT_FALSE(kame->coolingDown());
  auto tap = [&](KeyCode key) {
    input.InjectKey(key, true);
    fx.Step();
    input.InjectKey(key, false);
    fx.Step();
  };
  tap(KeyCode::Alpha1);
  EXPECT_EQ(Stock(CharacterSkill::Kame), 1);
  EXPECT_EQ(Stock(CharacterSkill::Rasengan), 2);
  EXPECT_EQ(player->characterSkill, CharacterSkill::Kame);
  EXPECT_EQ(player->characterState, CharacterState::SkillAttack);
  ASSERT_TRUE(fx.StepUntil([&] { return player->characterState != CharacterState::SkillAttack; }, 300));
  tap(KeyCode::Alpha2);  // both buttons still cool down: nothing
  EXPECT_EQ(Stock(CharacterSkill::Rasengan), 2);
  EXPECT_NE(player->characterState, CharacterState::SkillAttack);

  bar->panelObject().SetActive(false);
  fx.StepSeconds(5.1f);
  tap(KeyCode::Alpha2);
  EXPECT_EQ(player->characterSkill, CharacterSkill::Rasengan);  // performed, nothing spent
  EXPECT_EQ(Stock(CharacterSkill::Rasengan), 2);
}

// A press that cannot fire says so: its sound and a shake of the icon, for a button cooling
// down, dimmed or empty; a press that fires does neither, and a refusal spends nothing.
TEST_F(SkillBarTest, ARefusedPressShakesItsIconAndARealOneDoesNot) {
  Start(2, 0, true);
  ASSERT_TRUE(kame->coolingDown());
  const Vector3 home = kame->icon->transform().localPosition();
  kame->Click();
  EXPECT_EQ(kame->refusals(), 1);
  EXPECT_TRUE(kame->shaking());
  EXPECT_EQ(Stock(CharacterSkill::Kame), 2);
  fx.Step(4);
  EXPECT_NE(kame->icon->transform().localPosition().x, home.x) << "the icon moves";
  fx.StepSeconds(Skill_ItemView::kShakeSeconds + 0.1f);
  EXPECT_FALSE(kame->shaking());
  EXPECT_NEAR(kame->icon->transform().localPosition().x, home.x, 1e-4f) << "and comes back";

  // Empty: it says so, and still offers the refill.
  rasengan->Click();
  EXPECT_EQ(rasengan->refusals(), 1);
  EXPECT_EQ(network.keys.size(), 1u);
  network.Skip();

  // Ready: it fires, no refusal.
  fx.StepSeconds(5.1f);
  ASSERT_FALSE(kame->coolingDown());
  kame->Click();
  EXPECT_EQ(kame->refusals(), 1);
  EXPECT_EQ(Stock(CharacterSkill::Kame), 1);
}

}  // namespace
}  // namespace tb
