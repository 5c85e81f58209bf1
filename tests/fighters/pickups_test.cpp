// Pickups a fighter walks into: who takes a pickup both touch, what health and coins each
// kind gives, the one-weapon rule, a picked-up gun wearing out, the advertisement weapon with
// an ad earned, skipped or not there, and a thrown weapon that lands as a pickup for the next
// fighter.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fighters/fight_fixture.h"
#include "match/item.h"
#include "platform/ui/text.h"
#include "progression/item_util.h"
#include "progression/player_data.h"
#include "services/ad_base.h"
#include "services/ads_manager.h"

namespace tb::test {
namespace {

// A network that accepts every rewarded request and ends it the way the test says.
class ScriptedAds final : public AdBase {
 public:
  bool accepts = true;
  std::vector<std::string> keys;
  bool ShowRewardedAd(Callback callback, const std::string& keyEvent, int lvl) override {
    if (!accepts) return false;
    ShowRewardedAdBase(std::move(callback), keyEvent, lvl);
    keys.push_back(keyEvent);
    return true;
  }
  void Earn() { OnUserEarnedReward(); }
  void Skip() { OnRewardedEndedWithoutReward(); }
};

// Counts GetGun and RemoveGun posts.
class GunListener final : public Component {
 public:
  int getGun = 0, removeGun = 0;
  void OnEnable() override {
    events.Listen<EventID::GetGun>(this, &GunListener::Got);
    events.Listen<EventID::RemoveGun>(this, &GunListener::Removed);
  }
  void OnDisable() override { events.RemoveAll(); }
  void Got() { ++getGun; }
  void Removed() { ++removeGun; }
  EventListeners events;
};

struct PickupRig {
  PickupRig() {
    f.AddGround(-20, 20);
    player = &f.AddPlayer({-8, 0.05f});
    bot = &f.AddBot({8, 0.05f});
    bot->anchored = true;
    f.StartMatch();
    player->hasItemType = ItemType::None;
    bot->hasItemType = ItemType::None;
    guns = &f.engine.CreateObject("Guns").AddComponent<GunListener>();
    f.Step(3);
  }
  // A pickup of `type` lying (landed) at `at`, as a drop leaves it.
  Item& Drop(ItemType type, Vector2 at) {
    GameObject& o = ObjectPool::Instance->GetObject(*Item::TemplateFor(type), {at.x, at.y, 0});
    Item& item = *o.GetComponent<Item>();
    item.Init(type, 0);
    if (ItemUtil::IsWeaponItem(type))
      f.game->weaponItems.push_back(&item);
    else
      f.game->items.push_back(&item);
    return item;
  }
  AdsManager& Ads() {
    f.engine.Construct([&] { ads = &f.engine.CreateObject("Ads").AddComponent<AdsManager>(); });
    ads->ads = {&network};
    return *ads;
  }
  ~PickupRig() { Time::SetTimeScale(1); }

  FightFixture f;
  Player* player = nullptr;
  ScriptedFighter* bot = nullptr;
  GunListener* guns = nullptr;
  AdsManager* ads = nullptr;
  ScriptedAds network;
};

class PickupTest : public ::testing::Test, public PickupRig {};

TEST_F(PickupTest, TwoFightersTouchingOnePickupInOneStepOnlyOneTakesIt) {
  bot->transform().SetPosition({0.4f, 0.05f, 0});
  player->transform().SetPosition({-0.4f, 0.05f, 0});
  FightFixture::SetHealth(*player, 100);
  FightFixture::SetHealth(*bot, 100);
  player->currentHp = bot->currentHp = 50;
  f.Step(2);
  Item& apple = Drop(ItemType::Apple, {0, 0.8f});  // inside both bodies at once
  f.Step(2);
  EXPECT_EQ((player->currentHp - 50) + (bot->currentHp - 50), 10);  // one heal of a fifth of 50
  EXPECT_FALSE(apple.isLive);
  EXPECT_FALSE(apple.gameObject().activeSelf());  // back in the pool
  EXPECT_EQ(f.game->items.size(), 0u);
}

TEST_F(PickupTest, EachKindHealsOrPaysWhoTakesIt) {
  struct Case {
    const char* name;
    ItemType type;
    bool byPlayer;
    int hpBefore;  // of 100
    int hpAfter;
    int coinsPaid;  // into the purse and the match's coins
  } cases[] = {
      {"apple: a fifth of what is left", ItemType::Apple, true, 40, 48, 0},
      {"golden apple: half of what is left", ItemType::GoldendApple, true, 40, 60, 0},
      {"golden apple near full: capped", ItemType::GoldendApple, true, 90, 100, 0},
      {"a bot's apple", ItemType::Apple, false, 40, 48, 0},
      {"the player's coin", ItemType::Coin, true, 40, 40, 10},
      {"a bot's coin: gone, paying nobody", ItemType::Coin, false, 40, 40, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Character& who = c.byPlayer ? static_cast<Character&>(*player) : *bot;
    FightFixture::SetHealth(who, 100);
    who.currentHp = c.hpBefore;
    const int purse = PlayerData::instance().Coin(), matchCoins = f.game->gameCoin;
    const Vector3 at = who.transform().position();
    Item& item = Drop(c.type, {at.x, at.y + 0.8f});
    f.Step(2);
    EXPECT_FALSE(item.isLive);
    EXPECT_EQ(who.currentHp, c.hpAfter);
    EXPECT_EQ(PlayerData::instance().Coin() - purse, c.coinsPaid);
    EXPECT_EQ(f.game->gameCoin - matchCoins, c.coinsPaid);
    EXPECT_EQ(f.game->items.size(), 0u);
  }
}

TEST_F(PickupTest, AFighterHoldsOneWeaponAndTheAttackButtonFollowsThePlayersPick) {
  Vector3 at = player->transform().position();
  Item& gun = Drop(ItemType::Gun, {at.x, at.y + 0.8f});
  f.Step(2);
  EXPECT_EQ(player->hasItemType, ItemType::Gun);
  EXPECT_FALSE(gun.isLive);
  EXPECT_EQ(guns->getGun, 1);

  // Armed: the sword stays where it lies, and the gun is kept.
  Item& sword = Drop(ItemType::Sword, {at.x, at.y + 0.8f});
  f.Step(2);
  EXPECT_EQ(player->hasItemType, ItemType::Gun);
  EXPECT_TRUE(sword.isLive);
  ASSERT_EQ(f.game->weaponItems.size(), 1u);

  // Once the gun is thrown away, walking back over the sword takes it.
  player->hasItemType = ItemType::None;
  player->transform().SetPosition({at.x + 3, at.y, 0});
  f.Step(3);
  player->transform().SetPosition(at);
  f.Step(3);
  EXPECT_EQ(player->hasItemType, ItemType::Sword);
  EXPECT_EQ(guns->removeGun, 1);  // the button shows the sword again
  EXPECT_EQ(f.game->weaponItems.size(), 0u);
}

TEST(PickupAdTest, TheAdvertisementWeaponIsThePlayersForAWatchedAdvertisement) {
  enum class Ad { None, Earned, Skipped, NotLoaded };
  struct Case {
    const char* name;
    ItemType offered;
    Ad ad;
    ItemType held;        // afterwards
    bool itemStays;
    bool hintShown;
    const char* key;
  } cases[] = {
      {"watched: the legend gun", ItemType::GunAd, Ad::Earned, ItemType::Gun2, false, false, "GetGunGunAd"},
      {"watched: the legend sword", ItemType::SwordAd, Ad::Earned, ItemType::Sword2, false, false, "GetSwordSwordAd"},
      {"skipped: nothing", ItemType::PunchAd, Ad::Skipped, ItemType::None, true, false, "GetPunchPunchAd"},
      {"no advertisement loaded: the hint", ItemType::GunAd, Ad::NotLoaded, ItemType::None, true, true, ""},
      {"no advertising at all: the hint", ItemType::GunAd, Ad::None, ItemType::None, true, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PickupRig fresh;  // a clean arena per case
    if (c.ad != Ad::None) {
      fresh.Ads();
      fresh.network.accepts = c.ad != Ad::NotLoaded;
    }
    Vector3 at = fresh.player->transform().position();
    fresh.player->MoveBtnClicked(false);  // walking right when the offer comes
    Item& item = fresh.Drop(c.offered, {at.x, at.y + 0.8f});
    fresh.f.Step(1);
    if (c.ad == Ad::Earned) fresh.network.Earn();
    if (c.ad == Ad::Skipped) fresh.network.Skip();
    fresh.f.Step(1);
    EXPECT_EQ(fresh.player->hasItemType, c.held);
    EXPECT_EQ(item.isLive, c.itemStays);
    EXPECT_EQ(item.adText->gameObject().activeSelf(), c.hintShown);
    if (*c.key) {
      ASSERT_EQ(fresh.network.keys.size(), 1u);
      EXPECT_EQ(fresh.network.keys[0], c.key);
    }
    if (c.ad == Ad::Earned) {
      EXPECT_FALSE(fresh.player->movePressed);  // the held move no longer counts
    }
  }
}

TEST_F(PickupTest, ANormalGunPickedUpIsGoneAfterItsTenthShotAndTheButtonShowsTheSword) {
  Vector3 at = player->transform().position();
  Drop(ItemType::Gun, {at.x, at.y + 0.8f});
  f.Step(2);
  ASSERT_EQ(player->hasItemType, ItemType::Gun);
  player->shootGunCnt = 0;
  for (int shot = 1; shot <= 10; ++shot) {
    EXPECT_EQ(guns->removeGun, 0) << shot;
    player->MakeDamage();
  }
  EXPECT_EQ(player->hasItemType, ItemType::None);
  EXPECT_EQ(guns->removeGun, 1);
  // Empty-handed again, the next gun lying about is taken.
  Drop(ItemType::Gun, {at.x, at.y + 0.8f});
  f.Step(2);
  EXPECT_EQ(player->hasItemType, ItemType::Gun);
}

TEST_F(PickupTest, BotsLeaveAdvertisementWeaponsAndArmedFightersLeaveWeapons) {
  Ads();
  Vector3 at = bot->transform().position();
  Item& adGun = Drop(ItemType::GunAd, {at.x, at.y + 0.8f});
  f.Step(2);
  EXPECT_TRUE(adGun.isLive);
  EXPECT_TRUE(network.keys.empty());
  EXPECT_EQ(bot->hasItemType, ItemType::None);

  // A player holding a sword touches an advertisement gun: no offer.
  player->hasItemType = ItemType::Sword;
  Vector3 p = player->transform().position();
  Item& offer = Drop(ItemType::GunAd, {p.x, p.y + 0.8f});
  f.Step(2);
  EXPECT_TRUE(offer.isLive);
  EXPECT_TRUE(network.keys.empty());
}

TEST_F(PickupTest, AThrownWeaponHitsOnlyItsFirstVictimAndLandsForTheNextFighter) {
  // Two bots in a row in front of the player: the nearer one takes the blow.
  bot->transform().SetPosition({-5, 0.05f, 0});
  ScriptedFighter& behind = f.AddBot({-3.5f, 0.05f});
  behind.anchored = true;
  // Both armed, so the weapon dropping at the victim's feet stays there.
  bot->hasItemType = ItemType::Punch;
  behind.hasItemType = ItemType::Punch;
  f.game->characters.push_back(&behind);
  FightFixture::SetHealth(*bot, 1000);
  FightFixture::SetHealth(behind, 1000);
  player->transform().SetPosition({-8, 0.05f, 0});
  FightFixture::Face(*player, true);
  f.Step(3);
  player->hasItemType = ItemType::Sword;
  ASSERT_TRUE(player->ThrowWeaponDown());
  ASSERT_TRUE(f.StepUntil([&] { return bot->currentHp < 1000; }, 200));
  f.Step(60);
  EXPECT_EQ(behind.currentHp, 1000);
  ASSERT_EQ(f.game->weaponItems.size(), 1u);
  Item& landed = *f.game->weaponItems.at(0);
  EXPECT_EQ(landed.itemType, ItemType::Sword);
  ASSERT_TRUE(f.StepUntil([&] { return landed.isIdle; }, 200));  // it falls and lies on the ground

  // An unarmed fighter walking over it picks it up.
  Vector3 lying = landed.transform().position();
  player->transform().SetPosition({lying.x, 0.05f, 0});
  f.Step(3);
  EXPECT_EQ(player->hasItemType, ItemType::Sword);
  EXPECT_EQ(f.game->weaponItems.size(), 0u);
}

}  // namespace
}  // namespace tb::test
