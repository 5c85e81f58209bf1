// The wardrobe and the lucky spin on the headless match (a stepped clock, a scripted ad
// network, a simulated wall clock): buying, unlocking by advertisement, one-match trials,
// equipping onto the player's fighter, the house ad's "GET IT", the daily free spin, the
// weighted draw, the gold spin and the spin's announcement.

#include <gtest/gtest.h>

#include <any>
#include <array>
#include <string>
#include <vector>

#include "common/event_dispatcher.h"
#include "fighters/fighter_look.h"
#include "fighters/fight_fixture.h"
#include "fighters/fighter_template.h"
#include "fighters/player.h"
#include "hud/game_hud_builder.h"
#include "hud/game_ui.h"
#include "match/game_manager.h"
#include "platform/core/date_time.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/template.h"
#include "platform/core/time.h"
#include "platform/input/input_system.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "progression/color_data.h"
#include "progression/game_data.h"
#include "progression/hat_data.h"
#include "progression/player_data.h"
#include "progression/remote_config_controller.h"
#include "progression/skin_data.h"
#include "progression/stat_util.h"
#include "progression/string_define.h"
#include "progression/weapon_stat.h"
#include "screens/change_skin_popup.h"
#include "screens/coin_view.h"
#include "screens/end_game_screen.h"
#include "screens/item_reward_data.h"
#include "screens/lucky_spin_popup.h"
#include "screens/match_screens.h"
#include "screens/reward_popup_view.h"
#include "screens/wardrobe_item_views.h"
#include "scripted_network.h"
#include "services/ad_base.h"
#include "services/ads_manager.h"

namespace tb {
namespace {

using test::ScriptedNetwork;

// Counts the reward announcements.
class RewardCounter final : public Component {
 public:
  std::vector<ItemRewardData> rewards;
  // Listening starts on enable and ends on disable, so an inactive counter records nothing.
  // Rewards are kept in the order they were announced, which lets a test check how many came and
  // what each one held.
  void OnEnable() override { events_.Listen<EventID::ShowRewardPopup>(this, &RewardCounter::RewardEvent); }
  void OnDisable() override { events_.RemoveAll(); }
  void RewardEvent(const ItemRewardData& r) { rewards.push_back(r); }

 private:
  EventListeners events_;
};

const Template& TrialPlayerPf() {
  // The local static is built on the first call and lives until the process ends, so the address
  // the rig stores in the match's playerPf stays valid from test to test.
  static const Template t("WardrobeTest/Player", [](GameObject& root) { BuildFighter<Player>(root); });
  return t;
}

// Reads the purse straight from storage rather than from a label. A purse that was never written
// counts as 0.
int Coins() { return PlayerPrefs::GetInt(StringDefine::COIN, 0); }
bool Shown(const Component* c) { return c && c->gameObject().activeInHierarchy(); }
std::string Label(const Button* b) {
  // The caption is expected on the button's second child. When that child has no Text the result
  // is an empty string, so a changed layout fails the comparison instead of dereferencing null.
  // The child itself must exist.
  const Text* t = b->transform().GetChild(1)->gameObject().GetComponent<Text>();
  return t ? t->text : "";
}

// The player, three bots, the HUD and the match screens with the wardrobe and the spin.
class Rig {
 public:
  // Builds the whole scene in a fixed order: engine systems, shared state, fighters, ad manager,
  // match, then the HUD and the screens, which take the HUD as an argument. Each test therefore
  // starts with a running match and both popups already wired to their buttons.
  Rig() {
    input = &fx.engine.AddSystem<InputSystem>();
    fx.engine.AddSystem<UiSystem>();  // what a touch would reach: which popup is on top
    // The winners list and the remote values are static and outlive a test, so they are reset
    // before anything is built that could read what the previous test left.
    CharacterData::CharacterWin.clear();
    RemoteConfigController::ResetInstance();
    fx.AddGround(-14, 14);
    player = &fx.AddPlayer({0, 0.05f});
    // The bots stand at x = 3, 5 and 7 on ground that runs from -14 to 14. The player at 0 has
    // free space to its right, which the steering test uses.
    for (int i = 0; i < 3; ++i) bots.push_back(&fx.AddBot({3.0f + 2.0f * static_cast<float>(i), 0.05f}));
    fx.engine.Construct([&] {
      // The scripted network is the only one in the list, so no advertisement ends by itself: a
      // test decides each outcome by calling Earn or Skip.
      fx.engine.CreateObject("AdsManager").AddComponent<AdsManager>().ads = {&network};
      counter = &fx.engine.CreateObject("Rewards").AddComponent<RewardCounter>();
    });
    fx.StartMatch();
    fx.game->playerPf = &TrialPlayerPf();
    fx.engine.Construct([&] {
      ui = &BuildGameHud(fx.engine);
      screens = BuildMatchScreens(fx.engine, *ui);
    });
    fx.game->offTime = true;
    wardrobe = screens.wardrobe;
    spin = screens.spin;
    wardrobe->matchScene = "trial-match";
    fx.StepSeconds(5);
  }
  // The winners and the time scale belong to the process, not to this object. A test that ended a
  // match or stopped time would otherwise hand that state to the next one.
  ~Rig() {
    CharacterData::CharacterWin.clear();
    Time::SetTimeScale(1);
  }

  // Opens the popup through the HUD button, as a player would, and runs a frame before ShowItem
  // picks the tab and the item. It can be called again once the popup has been closed.
  void OpenWardrobe(ItemRewardType kind, const std::string& name) {
    ui->changeSkinBtn->Press();
    fx.Step();
    wardrobe->ShowItem(kind, name);
  }
  void OpenSpin() {
    ui->luckySpinBtn->Press();
    fx.Step();
  }
  ManualClock& clock() { return *fx.engine.manualClock(); }

  // An injected button stays down until it is released. The extra step after the release lets the
  // input system see the button up, so that the next call counts as a new press and not as the old
  // one still held.
  void PressPad(GamepadButton button, int frames = 3) {
    input->InjectGamepadButton(0, button, true);
    fx.Step(frames);
    input->InjectGamepadButton(0, button, false);
    fx.Step();
  }
  void Press(KeyCode key, int frames = 1) {
    input->InjectKey(key, true);
    fx.Step(frames);
    input->InjectKey(key, false);
    fx.Step();
  }

  test::FightFixture fx;
  InputSystem* input = nullptr;
  Player* player = nullptr;
  std::vector<Character*> bots;
  ScriptedNetwork network;
  RewardCounter* counter = nullptr;
  GameUI* ui = nullptr;
  MatchScreens screens;
  ChangeSkinPopupView* wardrobe = nullptr;
  LuckySpinPopupView* spin = nullptr;
};

// Inheriting from Rig gives each test its own match, because gtest makes a new fixture object for
// every test. The two class names only group the results.
class WardrobeTest : public ::testing::Test, public Rig {};
class LuckySpinTest : public ::testing::Test, public Rig {};

// ---- the wardrobe ----------------------------------------------------------------------------

TEST_F(WardrobeTest, TheHudButtonsOpenTheWardrobeOnItsFirstTabAndTheSpin) {
  ASSERT_TRUE(Shown(ui->changeSkinBtn));
  ASSERT_TRUE(Shown(ui->luckySpinBtn));
  ui->changeSkinBtn->Press();
  fx.Step();
  EXPECT_TRUE(Shown(wardrobe));
  ASSERT_NE(wardrobe->currentTabBtn, nullptr);
  EXPECT_EQ(wardrobe->currentTabBtn->tabType, TabType::Color);
  // The worn colour first, under the cursor, in use.
  ASSERT_FALSE(wardrobe->colorItemViews.empty());
  EXPECT_EQ(wardrobe->currentColorItemView, wardrobe->colorItemViews.front());
  EXPECT_TRUE(Shown(wardrobe->selectedBtn));
  // Each colour carries its own mark, as its fighter does on the plates.
  for (ColorItemView* v : wardrobe->colorItemViews) {
    ASSERT_TRUE(v->mColorData && v->mark);
    EXPECT_EQ(v->mark->sprite, FighterLook::Mark(v->mColorData->skinColor));
    // Needed beside the comparison above it: if the lookup found no sprite, two null pointers
    // would compare equal and the check would pass.
    EXPECT_NE(v->mark->sprite, nullptr);
  }
  wardrobe->CloseClicked();
  EXPECT_FALSE(Shown(wardrobe));
  OpenSpin();
  EXPECT_TRUE(Shown(spin));
}

TEST_F(WardrobeTest, KeysSteerTheWardrobeAndNotTheFighterBehindIt) {
  ui->changeSkinBtn->Press();
  fx.Step();
  // Kept for two opposite checks: the fighter must stay within 0.01 of this spot while the popup
  // is open, and must get more than 0.2 to the right of it once the popup is closed.
  const float x = player->transform().position().x;
  // Ten frames are long enough for a fighter that still received the key to walk away from its
  // place. The same hold must count as one cursor move, since two presses have to end on index 1.
  Press(KeyCode::RightArrow, 10);  // shows the focus on the worn colour
  Press(KeyCode::RightArrow, 10);  // and moves it to the next one
  EXPECT_NEAR(player->transform().position().x, x, 0.01f);
  Press(KeyCode::Return);
  ASSERT_NE(wardrobe->currentColorItemView, nullptr);
  EXPECT_EQ(wardrobe->currentColorItemView, wardrobe->colorItemViews[1]);
  EXPECT_TRUE(Shown(wardrobe->selectBtn));
  Press(KeyCode::Escape);
  EXPECT_FALSE(Shown(wardrobe));

  Press(KeyCode::RightArrow, 20);  // the keys are the fighter's again
  EXPECT_GT(player->transform().position().x, x + 0.2f);
}

TEST_F(WardrobeTest, ThePadsDpadAAndBDoWhatTheKeysDo) {
  ui->changeSkinBtn->Press();
  fx.Step();
  // The first press reveals the focus on index 0 and the next two move it to 1 and 2, so the A
  // button picks index 2. Each press lasts three frames and must still move the focus by a single
  // item.
  PressPad(GamepadButton::DpadRight);  // shows the focus
  PressPad(GamepadButton::DpadRight);
  PressPad(GamepadButton::DpadRight);
  PressPad(GamepadButton::South);
  ASSERT_NE(wardrobe->currentColorItemView, nullptr);
  EXPECT_EQ(wardrobe->currentColorItemView, wardrobe->colorItemViews[2]);
  PressPad(GamepadButton::East);
  EXPECT_FALSE(Shown(wardrobe));
}

TEST_F(WardrobeTest, BuyingTakesThePriceOnlyWhenThePurseHoldsItAndEquipsNothing) {
  // One case for each kind that is sold for coins. The captions are compared character by
  // character, separators included: the hat's price is written with a comma and the skin's with a
  // dot.
  const struct {
    ItemRewardType kind;
    const char* name;
    int price;
    const char* shown;
  } cases[] = {{ItemRewardType::Hat, "5", 2500, "2,500"},
               {ItemRewardType::Skin, "Ninja", 2000, "2.000"},
               {ItemRewardType::Weapon, "wood_sword", 300, "300"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts one coin below the price, for example 2499 for the hat at 2500, so that the two
    // clicks below test both sides of the limit.
    PlayerPrefs::SetInt(StringDefine::COIN, c.price - 1);
    OpenWardrobe(c.kind, c.name);
    ASSERT_TRUE(Shown(wardrobe->priceBtn));
    EXPECT_EQ(Label(wardrobe->priceBtn), c.shown);
    // What is worn now is remembered before the purchase. The same three values are read again
    // afterwards to prove that buying unlocks an item without putting it on.
    const int hat = HatData::CurrentPickedHatId();
    const std::string skin = PlayerPrefs::GetString(StringDefine::CURRENT_SKIN, "Red");
    const std::string weapon = GameData::instance->GetCurWeaponId();

    // The handler is called directly, past any disabled state of the button, so the handler itself
    // has to refuse. A refusal takes nothing and leaves the price on offer.
    wardrobe->PriceBtnClicked();  // one coin short
    EXPECT_EQ(Coins(), c.price - 1);
    EXPECT_TRUE(Shown(wardrobe->priceBtn));
    EXPECT_FALSE(Shown(wardrobe->selectBtn));

    // The coins are written to storage while the popup is open, so the handler has to read the
    // purse at the click and not use what it saw on opening.
    PlayerPrefs::SetInt(StringDefine::COIN, c.price);
    wardrobe->PriceBtnClicked();
    EXPECT_EQ(Coins(), 0);
    EXPECT_FALSE(Shown(wardrobe->priceBtn));
    EXPECT_TRUE(Shown(wardrobe->selectBtn));  // owned now, not worn
    EXPECT_EQ(HatData::CurrentPickedHatId(), hat);
    EXPECT_EQ(PlayerPrefs::GetString(StringDefine::CURRENT_SKIN, "Red"), skin);
    EXPECT_EQ(GameData::instance->GetCurWeaponId(), weapon);
    wardrobe->CloseClicked();
  }
  // The loop looked at buttons and coins. These lines confirm that the item data itself records
  // the three purchases.
  EXPECT_TRUE(HatData::GetHatByName(5)->Unlocked());
  EXPECT_TRUE(SkinData::GetSkinByName("Ninja")->Unlocked());
  EXPECT_TRUE(GameData::instance->GetWeapon("wood_sword")->Unlocked());
}

TEST_F(WardrobeTest, OnlyAWatchedAdCountsTowardsAnUnlockAndTheLastOneUnlocks) {
  HatData& cap = *HatData::GetHatByName(1);  // 200 coins or 2 ads
  // The captions and the number of rewarded ads below are written for a hat that needs two, so a
  // different price in ads stops the test here instead of failing later in a confusing way.
  ASSERT_EQ(cap.ads, 2);
  OpenWardrobe(ItemRewardType::Hat, "1");
  ASSERT_TRUE(Shown(wardrobe->adsBtn));
  EXPECT_EQ(Label(wardrobe->adsBtn), "Ads (0/2)");

  wardrobe->AdsBtnClicked();
  EXPECT_EQ(network.lastKey, "Unlock_Hat");
  // A skipped ad must leave both the stored count and the caption at 0 of 2, and the button must
  // be ready to ask again.
  network.Skip();
  EXPECT_EQ(cap.CurrentAd(), 0);
  EXPECT_EQ(Label(wardrobe->adsBtn), "Ads (0/2)");

  wardrobe->AdsBtnClicked();
  network.Earn();
  EXPECT_EQ(cap.CurrentAd(), 1);
  EXPECT_FALSE(cap.Unlocked());
  EXPECT_EQ(Label(wardrobe->adsBtn), "Ads (1/2)");

  // The second reward brings the count to 2 of 2. That unlocks the hat but does not wear it, so
  // the ad button gives way to the select button.
  wardrobe->AdsBtnClicked();
  network.Earn();
  EXPECT_TRUE(cap.Unlocked());
  EXPECT_FALSE(cap.Picked());
  EXPECT_TRUE(Shown(wardrobe->selectBtn));
  EXPECT_FALSE(Shown(wardrobe->adsBtn));
}

TEST_F(WardrobeTest, SelectingChangesThePlayersFighterAtOnce) {
  // The three items are unlocked directly in their data, which keeps coins and ads out of a test
  // that is about equipping.
  GameData::instance->GetWeapon("iron_sword")->SetUnlocked(true);
  SkinData::GetSkinByName("Pirate")->SetUnlocked(true);
  HatData::GetHatByName(3)->SetUnlocked(true);

  OpenWardrobe(ItemRewardType::Weapon, "iron_sword");
  wardrobe->SelectBtnClicked();
  // Selecting has to reach three places in the same call: the live fighter, the saved choice and
  // the button state. No frame runs between the click and these checks.
  EXPECT_EQ(player->hasItemType, ItemType::IronSword);
  EXPECT_EQ(PlayerPrefs::GetString(StringDefine::PICKED_WEAPON, ""), "iron_sword");
  EXPECT_TRUE(Shown(wardrobe->selectedBtn));

  wardrobe->ShowItem(ItemRewardType::Skin, "Pirate");
  wardrobe->SelectBtnClicked();
  EXPECT_EQ(player->skinName, "Pirate");
  EXPECT_EQ(PlayerPrefs::GetString(StringDefine::CURRENT_SKIN, ""), "Pirate");

  // With a set worn no colour is in use: the colour tab offers nothing until one is picked.
  wardrobe->TabSelect(TabType::Color);
  EXPECT_EQ(wardrobe->currentColorItemView, nullptr);
  // With no current colour there is no item for a button to act on, so all seven action buttons
  // must be hidden. The failure message names the one that is not.
  for (Button* b : {wardrobe->selectBtn, wardrobe->selectedBtn, wardrobe->priceBtn, wardrobe->adsBtn,
                    wardrobe->adsBtn2, wardrobe->trialBtn, wardrobe->trialBtn2})
    EXPECT_FALSE(Shown(b)) << b->gameObject().name();

  wardrobe->ShowItem(ItemRewardType::Hat, "3");
  wardrobe->SelectBtnClicked();
  EXPECT_EQ(HatData::CurrentPickedHatId(), 3);
  ASSERT_NE(player->hatAnim, nullptr);
  // The hat's animation is named by its id padded to two digits, so id 3 plays "03" on track 0.
  EXPECT_EQ(player->hatAnim->GetCurrent(0).animationName(), "03");
}

TEST_F(WardrobeTest, ATrialIsSavedAfterItsAdStartsAMatchAndEndsWithThatMatch) {
  // The skin and the weapon share the ad key "TrialSkin", while the hat has its own. The second
  // flag picks which of the two trial buttons offers the item.
  const struct {
    ItemRewardType kind;
    const char* name;
    bool second;  // offered on trialBtn2 (not sold for coins)
    const char* key;
  } cases[] = {{ItemRewardType::Hat, "8", false, "TrialHat"},
               {ItemRewardType::Skin, "Astronaut", true, "TrialSkin"},
               {ItemRewardType::Weapon, "fire_sword", false, "TrialSkin"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenWardrobe(c.kind, c.name);
    Button* trial = c.second ? wardrobe->trialBtn2 : wardrobe->trialBtn;
    ASSERT_TRUE(Shown(trial));
    c.second ? wardrobe->TrialBtn2Clicked() : wardrobe->TrialBtnClicked();
    EXPECT_EQ(network.lastKey, c.key);
    network.Skip();  // a skipped ad tries nothing
    EXPECT_FALSE(wardrobe->startingTrial());
    EXPECT_TRUE(Shown(wardrobe));
    c.second ? wardrobe->TrialBtn2Clicked() : wardrobe->TrialBtnClicked();
    network.Earn();
    // An earned ad raises this flag and closes the popup. The next pass reopens it and expects the
    // flag to be down again after its own skipped ad. The trials add up, because each kind is
    // saved under its own key.
    EXPECT_TRUE(wardrobe->startingTrial());
    EXPECT_FALSE(Shown(wardrobe));
  }
  EXPECT_EQ(PlayerPrefs::GetInt(StringDefine::TRIAL_HAT_ID, -1), 8);
  EXPECT_EQ(PlayerPrefs::GetString(StringDefine::TRIAL_SKIN_NAME, ""), "Astronaut");
  EXPECT_EQ(PlayerPrefs::GetString(StringDefine::TRIAL_WEAPON_ID, ""), "fire_sword");

  // The next match's fighter wears all three; its stats stay those of what it owns.
  player->InitInfo("Astronaut", "Player", false, nullptr);
  EXPECT_EQ(player->hasItemType, ItemType::FireSword);
  EXPECT_EQ(player->currentAtk, StatUtil::GetCurAtk());
  EXPECT_FALSE(GameData::instance->GetWeapon("fire_sword")->Unlocked());

  // That match over, the trials are gone.
  for (auto* b : bots) b->Die(true, false);
  fx.StepSeconds(EndGameScreen::kResultDelaySeconds + 0.05f);
  EXPECT_EQ(PlayerPrefs::GetInt(StringDefine::TRIAL_HAT_ID, -1), -1);
  // The fallback "x" tells an emptied key from a missing one: the result is "" only if the end of
  // the match stored an empty string. A deleted key would give "x".
  EXPECT_EQ(PlayerPrefs::GetString(StringDefine::TRIAL_SKIN_NAME, "x"), "");
  EXPECT_EQ(PlayerPrefs::GetString(StringDefine::TRIAL_WEAPON_ID, "x"), "");
  // With no trial stored, the same call falls back to the weapon the player has equipped.
  player->InitInfo("Red", "Player", false, nullptr);
  EXPECT_EQ(player->hasItemType, GameData::instance->GetCurSwordStat()->itemType);
}

TEST_F(WardrobeTest, AHouseAdsGetItOpensTheWardrobeOnThePromotedItem) {
  ASSERT_TRUE(WardrobeAdLink::Open(*wardrobe, "Weapon:fire_sword"));
  EXPECT_TRUE(Shown(wardrobe));
  EXPECT_EQ(wardrobe->currentTabBtn->tabType, TabType::Sword);
  ASSERT_NE(wardrobe->currentSwordItemView, nullptr);
  EXPECT_EQ(wardrobe->currentSwordItemView->swordStat->id, "fire_sword");

  // The popup is still open from the first link, so these two also show that a link can switch it
  // to another kind of item in place.
  ASSERT_TRUE(WardrobeAdLink::Open(*wardrobe, "Hat:7"));
  EXPECT_EQ(wardrobe->currentHatItemView->hatData->id, 7);
  ASSERT_TRUE(WardrobeAdLink::Open(*wardrobe, "Skin:Samurai"));
  EXPECT_EQ(wardrobe->currentSkinItemView->skinData->name, "Samurai");

  wardrobe->CloseClicked();
  // Each text fails for its own reason: nothing at all, an unknown kind, a hat name that is not a
  // number, a weapon that does not exist, and a kind without a name. A refused link must return
  // false and must not leave the popup open.
  for (const char* item : {"", "Arena:Sunset", "Hat:x7", "Weapon:laser", "Skin:"}) {
    EXPECT_FALSE(WardrobeAdLink::Open(*wardrobe, item)) << item;
    EXPECT_FALSE(Shown(wardrobe)) << item;
  }
  // Once the match is decided the end screen keeps the stage.
  for (auto* b : bots) b->Die(true, false);
  fx.Step();
  // Makes sure the match really has ended, because the link refused below is the very one that
  // worked at the start of this test.
  ASSERT_EQ(fx.game->gameState, GameState::End);
  EXPECT_FALSE(WardrobeAdLink::Open(*wardrobe, "Weapon:fire_sword"));
  EXPECT_FALSE(Shown(wardrobe));
}

// ---- the lucky spin --------------------------------------------------------------------------

TEST(LuckySpinRules, TheFreeSpinComesBackWithTheNextCalendarDayOnly) {
  // One minute before midnight separates the date from the elapsed time: 30 seconds later is still
  // 10 March, while two minutes later is 00:01 on 11 March and free. A clock set back a day also
  // shows a different date, yet earns nothing, so the new date must be later and not merely
  // different.
  const DateTime at = DateTime::FromCivil(2026, 3, 10, 23, 59, 0);
  const std::string saved = at.Format("yyyy/MM/dd HH:mm:ss");
  const struct {
    const char* what;
    std::string lastSpin;
    DateTime now;
    bool free;
  } cases[] = {
      {"never spun", "", at, true},
      {"a minute later, same day", saved, at.AddSeconds(30), false},
      {"two minutes later, past midnight", saved, at.AddMinutes(2), true},
      {"the clock set back a day", saved, at.AddDays(-1), false},
      {"the clock set back an hour", saved, at.AddHours(-1), false},
      {"unreadable", "10th of March", at, true},
      {"out of range", "2026/13/45 25:61:00", at, true},
  };
  for (const auto& c : cases) EXPECT_EQ(LuckySpin::FreeSpin(c.lastSpin, c.now), c.free) << c.what;
}

TEST(LuckySpinRules, TheDrawFollowsTheTierWeightsAndLeavesOwnedPrizesOut) {
  test::FightFixture fx(7);
  std::vector<LuckySpinInfo> ring;
  const std::array<int, kLuckySpinTiers> perTier = {4, 3, 2, 2, 1};
  for (int t = 0; t < kLuckySpinTiers; ++t)
    for (int i = 0; i < perTier[static_cast<size_t>(t)]; ++i)
      ring.push_back({"c", ItemRewardType::Coin, "", 100, static_cast<LuckySpinType>(t)});
  // An owned hat of the top tier never wins.
  HatData::GetHatByName(2)->SetUnlocked(true);
  // If the owned hat were counted, the weights would add up to 101 and the top tier would get
  // 2/101, about 0.0198, instead of 0.01. The narrow tolerance on the computed odds below would
  // catch that.
  ring.push_back({"h", ItemRewardType::Hat, "2", 250, LuckySpinType::Legend});

  // A fixed seed makes the draws repeat exactly from run to run. With 100000 draws the largest
  // tier's share has a standard deviation of about 0.0016, so the tolerance of 0.01 leaves ample
  // room.
  Random::InitState(12345);
  constexpr int kSpins = 100000;
  std::array<int, kLuckySpinTiers> wins{};
  for (int i = 0; i < kSpins; ++i) {
    const int slot = LuckySpin::Pick(ring);
    // Pick returns an index into the ring, or -1 when there is nothing to draw. The assertion has
    // to come before that index is used.
    ASSERT_GE(slot, 0);
    ASSERT_NE(ring[static_cast<size_t>(slot)].itemRewardType, ItemRewardType::Hat);
    ++wins[static_cast<size_t>(ring[static_cast<size_t>(slot)].luckySpinType)];
  }
  // Weights 4x15, 3x7, 2x5, 2x4, 1x1 of 100.
  const std::array<double, kLuckySpinTiers> expected = {0.60, 0.21, 0.10, 0.08, 0.01};
  const auto odds = LuckySpin::Odds(ring);
  for (size_t t = 0; t < expected.size(); ++t) {
    EXPECT_NEAR(static_cast<double>(wins[t]) / kSpins, expected[t], 0.01) << "tier " << t;
    EXPECT_NEAR(odds[t], expected[t], 1e-5) << "tier " << t;
  }

  // Every prize owned: nothing to draw.
  std::vector<LuckySpinInfo> owned = {{"h", ItemRewardType::Hat, "2", 250, LuckySpinType::Rare}};
  EXPECT_EQ(LuckySpin::Pick(owned), -1);
}

TEST(LuckySpinRules, ATierOffersItsItemsNotOwnedFirstThenTheirWorthInCoins) {
  test::FightFixture fx;
  GameData::instance->GetWeapon("fire_sword")->SetUnlocked(true);
  std::vector<LuckySpinInfo> legend = {{"fire", ItemRewardType::Weapon, "fire_sword", 4500, LuckySpinType::Legend}};
  // The tier's only prize is owned, so it is dealt as its 4500 coins instead. The replacement also
  // moves from the Legend tier to Common.
  auto dealt = LuckySpin::RandomTier(legend, 1);
  ASSERT_EQ(dealt.size(), 1u);
  EXPECT_EQ(dealt[0].itemRewardType, ItemRewardType::Coin);
  EXPECT_EQ(dealt[0].amount, 4500);
  EXPECT_EQ(dealt[0].luckySpinType, LuckySpinType::Common);

  std::vector<LuckySpinInfo> rare = {{"c", ItemRewardType::Coin, "", 500, LuckySpinType::Rare},
                                     {"hat", ItemRewardType::Hat, "3", 600, LuckySpinType::Rare}};
  // The coins come first in the vector, yet the hat is dealt: an item the player lacks goes ahead
  // of coins whatever the table order.
  dealt = LuckySpin::RandomTier(rare, 1);
  ASSERT_EQ(dealt.size(), 1u);
  EXPECT_EQ(dealt[0].itemRewardType, ItemRewardType::Hat);
  // Dealing removes the prize from the vector passed in. The hat went with the call above, so
  // asking for three returns the one entry left and does not pad the result.
  EXPECT_EQ(LuckySpin::RandomTier(rare, 3).size(), 1u);  // only the coins were left
}

TEST(LuckySpinRules, ATableEntryOfAnUnknownKindOrTierIsLeftOutAndABrokenTableIsEmpty) {
  LogCapture log;
  // Entry b has an unknown kind, c an unknown tier, and e has values of the wrong JSON type. Each
  // is dropped with its own log line, which makes three, and none of them spoils its neighbours.
  const LuckySpinItems table = LuckySpinItems::FromJson(R"({
    "a": {"itemRewardType": "Coin", "amount": 100, "luckySpinType": "Common"},
    "b": {"itemRewardType": "Gem", "amount": 100, "luckySpinType": "Common"},
    "c": {"itemRewardType": "Hat", "name": "3", "amount": 600, "luckySpinType": "Mythic"},
    "d": {"itemRewardType": "Hat", "name": "3", "amount": 600, "luckySpinType": "Rare"},
    "e": {"itemRewardType": 3, "name": 3, "amount": "600", "luckySpinType": ["Rare"]}
  })", "test");
  ASSERT_EQ(table.data.size(), 2u);
  EXPECT_EQ(table.data[0].id, "a");  // stored order
  EXPECT_EQ(table.data[1].id, "d");
  EXPECT_EQ(table.data[1].luckySpinType, LuckySpinType::Rare);
  EXPECT_EQ(log.CountContaining("left out"), 3);
  // Text that does not parse and valid JSON that is not an object both give an empty table instead
  // of an exception.
  EXPECT_TRUE(LuckySpinItems::FromJson("{ not json", "test").data.empty());
  EXPECT_TRUE(LuckySpinItems::FromJson("[1, 2]", "test").data.empty());
}

TEST(LuckySpinRules, TheShippedTableFillsARingFromEveryTier) {
  test::FightFixture fx;
  const LuckySpinItems table = LuckySpinItems::Load();
  std::array<int, kLuckySpinTiers> entries{};
  for (const LuckySpinInfo& p : table.data) {
    ++entries[static_cast<size_t>(p.luckySpinType)];
    EXPECT_GT(p.amount, 0) << p.id;
    bool known = true;
    if (p.itemRewardType == ItemRewardType::Skin) known = SkinData::GetSkinByName(p.name) != nullptr;
    if (p.itemRewardType == ItemRewardType::Weapon) known = GameData::instance->GetWeapon(p.name) != nullptr;
    if (p.itemRewardType == ItemRewardType::Hat) known = HatData::GetHatByName(std::stoi(p.name)) != nullptr;
    EXPECT_TRUE(known) << p.id;
  }
  // RandomTier returns fewer prizes than asked when a tier runs short, so each tier needs at least
  // the number dealt from it. The next line checks the size of the finished ring.
  for (size_t t = 0; t < entries.size(); ++t) EXPECT_GE(entries[t], LuckySpin::kDealt[t]) << "tier " << t;
  EXPECT_EQ(LuckySpin::Deal(table).size(), static_cast<size_t>(LuckySpin::kRingSize));
  EXPECT_EQ(fx.log.CountContaining("LuckySpinItems"), 0);
}

TEST_F(LuckySpinTest, TheFreeSpinIsUsedUpUntilMidnightThenComesBack) {
  clock().Set(DateTime::FromCivil(2026, 5, 4, 23, 58, 0));
  OpenSpin();
  EXPECT_FALSE(spin->needAd);
  spin->SpinClicked();
  EXPECT_TRUE(spin->spinning());
  EXPECT_EQ(network.shown, 0);
  // The limit of 1000 frames turns a wheel that never stops into a failed test instead of an
  // endless loop.
  ASSERT_TRUE(fx.StepUntil([&] { return !spin->spinning(); }, 1000));
  EXPECT_TRUE(spin->needAd);  // the same day: an ad now
  ASSERT_EQ(counter->rewards.size(), 1u);

  spin->SpinClicked();
  EXPECT_EQ(network.lastKey, "MoreSpin");
  network.Skip();
  EXPECT_FALSE(spin->spinning());
  spin->CloseBtnClicked();

  // Only three minutes after the first time set, but on the next date, so the spin is free again.
  // The popup is closed and reopened to read the new day.
  clock().Set(DateTime::FromCivil(2026, 5, 5, 0, 1, 0));
  OpenSpin();
  EXPECT_FALSE(spin->needAd);
}

TEST_F(LuckySpinTest, TheGoldSpinTurnsOnlyWhenItsCoinsArePaid) {
  // Marks today's free spin as used, which leaves only the paid ways to turn the wheel.
  PlayerPrefs::SetString(StringDefine::LAST_SPIN, DateTime::Now().Format("yyyy/MM/dd HH:mm:ss"));
  PlayerPrefs::SetInt(StringDefine::COIN, LuckySpin::kGoldPrice - 1);
  OpenSpin();
  EXPECT_FALSE(spin->spinGoldBtn->IsInteractable());
  spin->SpinGoldClicked();  // a press that slips through anyway
  EXPECT_FALSE(spin->spinning());
  EXPECT_EQ(Coins(), LuckySpin::kGoldPrice - 1);

  // No frame runs between the added coin and the check, so the button has to be updated within
  // this call.
  CoinView::AddCoin(1);  // the button follows the purse while the popup is up
  EXPECT_TRUE(spin->spinGoldBtn->IsInteractable());
  spin->SpinGoldClicked();
  ASSERT_TRUE(spin->spinning());
  // The purse held exactly the price, so paying leaves 0. The draw is random: a prize of 500 coins
  // would leave 500, and a hat would leave 0.
  const int won = spin->prize.itemRewardType == ItemRewardType::Coin ? spin->prize.amount : 0;
  EXPECT_EQ(Coins(), won);  // 3000 lower plus a coin prize, given at once
}

TEST_F(LuckySpinTest, ReturnOnThePrizeCollectsItAndDoesNotSpinAgain) {
  OpenSpin();
  Press(KeyCode::Return);  // the focus starts on the spin button
  ASSERT_TRUE(spin->spinning());
  ASSERT_TRUE(fx.StepUntil([&] { return !spin->spinning(); }, 1000));
  ASSERT_TRUE(Shown(screens.rewardPopup));
  // The key must reach only the popup on top. If the spin button behind it also took the press,
  // the wheel would turn or an ad would be shown, and both are checked below.
  Press(KeyCode::Return);
  EXPECT_FALSE(Shown(screens.rewardPopup));
  EXPECT_FALSE(spin->spinning());
  EXPECT_EQ(network.shown, 0);  // no advertisement asked for a second spin
  EXPECT_TRUE(Shown(spin));
}

TEST_F(LuckySpinTest, ClosingWhileTheWheelTurnsAnnouncesThePrizeOnce) {
  OpenSpin();
  spin->SpinClicked();
  ASSERT_TRUE(spin->spinning());
  fx.Step(10);
  // The prize is already settled while the wheel turns. It is copied here so that the comparison
  // does not depend on what closing does to the popup's own field.
  const LuckySpinInfo prize = spin->prize;
  spin->CloseBtnClicked();
  ASSERT_EQ(counter->rewards.size(), 1u);
  EXPECT_EQ(counter->rewards[0].itemRewardType, prize.itemRewardType);
  EXPECT_EQ(counter->rewards[0].name, prize.name);
  EXPECT_EQ(counter->rewards[0].amount, prize.amount);
  // Opening and closing again without a spin must not repeat the announcement, so the count stays
  // at 1.
  OpenSpin();
  spin->CloseBtnClicked();
  EXPECT_EQ(counter->rewards.size(), 1u);
}

TEST_F(LuckySpinTest, AWheelOfOwnedPrizesStillTurnsAndPaysCoins) {
  OpenSpin();
  // Every slot a hat already owned.
  HatData::GetHatByName(4)->SetUnlocked(true);
  // With only owned items Pick finds nothing, and the spin has to fall back to coins. All slots
  // carry the same amount, so the expected 500 does not depend on where the wheel lands.
  for (LuckySpinItemView* v : spin->container) v->Setup({"h", ItemRewardType::Hat, "4", 500, LuckySpinType::Rare});
  spin->SpinClicked();
  ASSERT_TRUE(spin->spinning());
  EXPECT_EQ(spin->prize.itemRewardType, ItemRewardType::Coin);
  EXPECT_EQ(spin->prize.amount, 500);
  EXPECT_EQ(Coins(), 500);
}

TEST_F(LuckySpinTest, AnUnreadableLastSpinIsNeverSpun) {
  PlayerPrefs::SetString(StringDefine::LAST_SPIN, "\xff garbage \x01");
  OpenSpin();
  EXPECT_FALSE(spin->needAd);
  spin->SpinClicked();
  EXPECT_TRUE(spin->spinning());
  // Spinning must replace the unreadable text with a date that parses. Otherwise the spin would be
  // free again at every opening.
  EXPECT_TRUE(DateTime::TryParse(PlayerPrefs::GetString(StringDefine::LAST_SPIN, "")).has_value());
}

}  // namespace
}  // namespace tb
