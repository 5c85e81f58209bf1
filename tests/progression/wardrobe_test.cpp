// The wardrobe catalogues over the saved profile: ownership, what is worn, chest prizes.

#include <gtest/gtest.h>

#include <set>

#include "catalogue_fixture.h"
#include "platform/core/random.h"
#include "progression/equipment_util.h"
#include "progression/string_define.h"

namespace tb {
namespace {

using WardrobeTest = test::CatalogueTest;

TEST_F(WardrobeTest, AFreshProfileWearsRedTheFirstDefaultHatAndTheFirstDefaultWeapon) {
  GameData& data = MakeGameData();
  EXPECT_EQ(ColorData::GetCurSkinColor(), SkinColor::Red);
  // With a colour worn there is no set, which reads as id -1 and an empty name.
  EXPECT_EQ(SkinData::CurrentPickedSkinId(), -1);
  EXPECT_EQ(SkinData::CurrentPickedSkinName(), "");
  EXPECT_FALSE(PlayerPrefs::HasKey(StringDefine::PICKED_HAT));
  // Asking for the worn hat is what saves it: the key is missing on the line before and holds 0
  // afterwards.
  EXPECT_EQ(HatData::CurrentPickedHatId(), 0);  // "Spare Band" is a default hat too, but later
  // The fallback of -100 would come back if the question had not written the key, so 0 here proves
  // a real save.
  EXPECT_EQ(PlayerPrefs::GetInt(StringDefine::PICKED_HAT, -100), 0);
  EXPECT_FALSE(HatData::GetHatByName(4)->Picked());
  ASSERT_NE(data.GetCurSwordStat(), nullptr);
  EXPECT_EQ(data.GetCurWeaponId(), "default");
  EXPECT_EQ(PlayerPrefs::GetString(StringDefine::PICKED_WEAPON), "default");
  // This one is a default weapon as well, but only the first default in the catalogue is put on.
  EXPECT_FALSE(data.GetWeapon("spare")->Picked());
}

TEST_F(WardrobeTest, ItemsOwnedFromTheStartClaimTheirUnlockKeyWhenFirstAsked) {
  GameData& data = MakeGameData();
  struct Case {
    std::string key;
    // Each case asks its item through a function pointer, so the key can be looked at both before
    // and after the question.
    bool (*unlocked)(GameData&);
    bool owned;
  };
  const Case cases[] = {
      {"UnlockedHat0", [](GameData&) { return HatData::GetHatByName(0)->Unlocked(); }, true},  // price -1
      {"UnlockedHat4", [](GameData&) { return HatData::GetHatByName(4)->Unlocked(); }, true},  // default flag
      {"UnlockedHat1", [](GameData&) { return HatData::GetHatByName(1)->Unlocked(); }, false},
      {"UnlockedSkin3", [](GameData&) { return SkinData::GetSkinById(3)->Unlocked(); }, true},
      {"UnlockedSkin1", [](GameData&) { return SkinData::GetSkinById(1)->Unlocked(); }, false},
      {"UnlockedWeapondefault", [](GameData& d) { return d.GetWeapon("default")->Unlocked(); }, true},
      {"UnlockedWeaponwood", [](GameData& d) { return d.GetWeapon("wood")->Unlocked(); }, false},
  };
  for (const auto& c : cases) {
    // This must come before the question below, since Unlocked() itself writes the key for an item
    // owned from the start.
    EXPECT_FALSE(PlayerPrefs::HasKey(c.key)) << c.key;
    EXPECT_EQ(c.unlocked(data), c.owned) << c.key;
    EXPECT_EQ(PlayerPrefs::HasKey(c.key), c.owned) << c.key;  // only owned-from-start writes
    if (c.owned) {
      EXPECT_EQ(PlayerPrefs::GetInt(c.key), 1) << c.key;
    }
  }
}

TEST_F(WardrobeTest, OnlyAnUnlockValueOfOneMeansOwned) {
  GameData& data = MakeGameData();
  HatData& cap = *HatData::GetHatByName(1);
  // The hat and the gun are not owned from the start, so the stored number alone decides. 2 and -1
  // count as not owned, just like 0.
  for (int stored : {1, 2, -1, 0}) {
    // The keys are written directly to get values the setter would not store; it writes only 1 or
    // 0, as shown below.
    PlayerPrefs::SetInt("UnlockedHat1", stored);
    PlayerPrefs::SetInt("UnlockedWeapongun", stored);
    EXPECT_EQ(cap.Unlocked(), stored == 1) << stored;
    EXPECT_EQ(data.GetWeapon("gun")->Unlocked(), stored == 1) << stored;
  }
  cap.SetUnlocked(true);
  EXPECT_EQ(PlayerPrefs::GetInt("UnlockedHat1"), 1);
  // Locking again stores 0 and keeps the key.
  cap.SetUnlocked(false);
  EXPECT_EQ(PlayerPrefs::GetInt("UnlockedHat1"), 0);
  // The ad count has a key of its own for each item, apart from the unlock key, and the three
  // kinds of item use different prefixes.
  cap.SetCurrentAd(2);
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentAdsHat1"), 2);
  EXPECT_EQ(cap.CurrentAd(), 2);
  SkinData::GetSkinById(1)->SetCurrentAd(1);
  data.GetWeapon("gun")->SetCurrentAd(4);
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentAdsSkin1"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentAdsWeapongun"), 4);
}

TEST_F(WardrobeTest, AColourAndASetShareOneSlot) {
  GameData& data = MakeGameData();
  ColorData::GetSkinColor(SkinColor::Blue)->SetSelected(true);
  EXPECT_EQ(ColorData::GetCurSkinColor(), SkinColor::Blue);
  // A selected colour leaves every set unpicked, because both are read from the same saved name.
  for (auto& s : SkinData::All()) EXPECT_FALSE(s.Picked()) << s.name;
  EXPECT_EQ(log.CountContaining("ColorData:Blue"), 1);

  SkinData::GetSkinByName("Ninja")->SetPicked(true);
  EXPECT_EQ(PlayerPrefs::GetString(StringDefine::CURRENT_SKIN), "Ninja");
  // The slot now holds a set's name, which is no colour, so the colour side answers None and has
  // no data.
  EXPECT_EQ(ColorData::GetCurSkinColor(), SkinColor::None);
  EXPECT_EQ(ColorData::GetCurSkinColorData(), nullptr);
  EXPECT_EQ(SkinData::CurrentPickedSkinId(), 1);
  EXPECT_EQ(EquipmentUtil::GetCurrentPlayerColor(), SkinColor::Blue);  // the set's family
  EXPECT_FALSE(EquipmentUtil::SkinIsColor());

  // Hat and weapon have slots of their own, each with room for one item, so the plain hat comes
  // off when this one goes on.
  HatData::GetHatByName(1)->SetPicked(true);
  data.GetWeapon("gun")->SetPicked(true);
  EXPECT_EQ(HatData::CurrentPickedHatId(), 1);
  EXPECT_EQ(data.GetCurWeaponId(), "gun");
  EXPECT_FALSE(HatData::GetHatByName(0)->Picked());
}

TEST_F(WardrobeTest, ChestPrizesRunOutAndWeaponPrizesComeInCatalogueOrder) {
  GameData& data = MakeGameData();
  // A fixed seed makes the draws the same on every run.
  Random::InitState(7);
  std::set<int> hatsSeen;
  // Drawing does not unlock anything, so the pool stays at two hats for all 50 draws and the
  // result is never null here.
  for (int i = 0; i < 50; ++i) hatsSeen.insert(HatData::NotUnlocked()->id);
  EXPECT_EQ(hatsSeen, (std::set<int>{2, 3}));  // both prizes can come up
  HatData::GetHatByName(2)->SetUnlocked(true);
  EXPECT_EQ(HatData::NotUnlocked()->id, 3);
  HatData::GetHatByName(3)->SetUnlocked(true);
  // An empty pool gives null, so a caller has to check before using the prize.
  EXPECT_EQ(HatData::NotUnlocked(), nullptr);

  // Knight is a prize but owned from the start (price -1), so only Jinx is left.
  EXPECT_EQ(SkinData::NotUnlocked()->name, "Jinx");
  SkinData::GetSkinByName("Jinx")->SetUnlocked(true);
  EXPECT_EQ(SkinData::NotUnlocked(), nullptr);

  // Five equal answers show that weapons are not drawn at random: gun2 stays the prize until it is
  // owned, and then punch2 follows.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(data.WeaponNotUnlocked()->id, "gun2");
  data.GetWeapon("gun2")->SetUnlocked(true);
  EXPECT_EQ(data.WeaponNotUnlocked()->id, "punch2");
  data.GetWeapon("punch2")->SetUnlocked(true);
  EXPECT_EQ(data.WeaponNotUnlocked(), nullptr);
}

TEST_F(WardrobeTest, RandomSetsComeFromTheAskedFamily) {
  MakeGameData();
  Random::InitState(3);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(SkinData::Random(SkinColor::Purple)->name, "Jinx");
  // A family without sets gives null and one log line. The 20 draws above found a set each time
  // and logged nothing.
  EXPECT_EQ(SkinData::Random(SkinColor::Red), nullptr);
  EXPECT_EQ(log.CountContaining("no skin set of colour Red"), 1);
}

TEST_F(WardrobeTest, LookupsMissReturnNothing) {
  GameData& data = MakeGameData();
  EXPECT_EQ(HatData::GetHatByName(99), nullptr);
  EXPECT_EQ(SkinData::GetSkinByName("Nobody"), nullptr);
  // -1 is also the id that stands for no worn set, so looking it up must find nothing.
  EXPECT_EQ(SkinData::GetSkinById(-1), nullptr);
  EXPECT_EQ(data.GetWeapon("laser_cannon"), nullptr);
  EXPECT_EQ(data.GetWeapon(ItemType::FireSword), nullptr);
  EXPECT_EQ(data.GetItemInfo(ItemType::GoldendApple), nullptr);
  // A saved hat that left the catalogue: nothing is worn.
  PlayerPrefs::SetInt(StringDefine::PICKED_HAT, 42);
  // The default hat is not put on here. That happens only while the key is missing; a saved id
  // with no hat behind it reads as -1.
  EXPECT_EQ(HatData::CurrentPickedHatId(), -1);
}

}  // namespace
}  // namespace tb
