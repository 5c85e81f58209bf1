// Health and attack from level and outfit, and the rank-point wipe when an outfit change
// makes the fighter stronger.

#include "progression/stat_util.h"

#include <gtest/gtest.h>

#include "catalogue_fixture.h"
#include "progression/equipment_util.h"
#include "progression/string_define.h"

namespace tb {
namespace {

// The catalogue is made again for every test, so worn items and saved values from one test cannot
// change the sums of another.
class StatUtilTest : public test::CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    // The base set-up has to run before this. Weapons are reached through this object, while
    // colours, sets and hats are reached through static lookups.
    data = &MakeGameData();
  }
  GameData* data = nullptr;
};

TEST_F(StatUtilTest, EachUpgradeLevelAddsFiveHealthAndOneAttack) {
  // Red has no stats of its own in this catalogue; the default hat and bare hands add none.
  for (int level : {1, 2, 3, 10}) {
    // Level 1 is the zero point: it gives 0 health and 0 attack, and level 10 gives 45 and 9.
    PlayerData::instance().SetUpgradeLevel(level);
    EXPECT_EQ(StatUtil::GetCurHp(), 5 * level - 5) << level;
    EXPECT_EQ(StatUtil::GetCurAtk(), level - 1) << level;
    // The level is passed in here instead of read from the profile, so the next level's health can
    // be asked for in advance: at level 3, GetHpBase(4) is 15.
    EXPECT_EQ(StatUtil::GetHpBase(level + 1), 5 * level) << level;
  }
}

TEST_F(StatUtilTest, TotalsAddTheColourOrTheSetFamilyAndEveryWornItem) {
  // Level 2 puts 5 health and 1 attack into every total below; they are the last term of each sum.
  PlayerData::instance().SetUpgradeLevel(2);
  ColorData::GetSkinColor(SkinColor::Blue)->SetSelected(true);  // hp 10, atk 1
  EXPECT_EQ(StatUtil::GetCurHp(), 10 + 5);
  EXPECT_EQ(StatUtil::GetCurAtk(), 1 + 1);

  // Picking the set takes the slot Blue was in, yet Blue's 10 health and 1 attack still count,
  // because the set belongs to the Blue family.
  SkinData::GetSkinByName("Ninja")->SetPicked(true);  // Blue family + hp 20, atk 2
  HatData::GetHatByName(1)->SetPicked(true);          // hp 5
  data->GetWeapon("gun")->SetPicked(true);            // atk 5, hp 1
  // The equipment figures leave out both colour and level: set 20, hat 5 and gun 1 make 26. The
  // full total then adds Blue's 10 and the level's 5 for 41.
  EXPECT_EQ(StatUtil::GetCurHpFromEquipment(), 20 + 5 + 1);
  EXPECT_EQ(StatUtil::GetCurAtkFromEquipment(), 2 + 5);
  EXPECT_EQ(StatUtil::GetCurHp(), 26 + 10 + 5);
  EXPECT_EQ(StatUtil::GetCurAtk(), 7 + 1 + 1);

  // Other equipment; the colour argument does not count, the base stays the worn one.
  EXPECT_EQ(StatUtil::GetTotalHpWithEquipment(SkinColor::Purple, -1, -1, ""), 10 + 5);
  // The three named items give -1, 2 and 2, then Blue's base and level 2 add 1 each, for 5. What
  // is worn now counts only through its colour family.
  EXPECT_EQ(StatUtil::GetTotalAtkWithEquipment(SkinColor::None, 2, 2, "wood"), -1 + 2 + 2 + 1 + 1);
}

TEST_F(StatUtilTest, ATrialSetChangesTheLookButNotTheStats) {
  SkinData::GetSkinByName("Ninja")->SetPicked(true);
  int hp = StatUtil::GetCurHp();
  int atk = StatUtil::GetCurAtk();
  // The trial lives under its own key. Name and colour are read through it, but the stats keep
  // following the picked set, so a trial cannot move them.
  PlayerPrefs::SetString(StringDefine::TRIAL_SKIN_NAME, "Jinx");
  EXPECT_EQ(EquipmentUtil::GetCurrentPlayerSkinName(), "Jinx");
  EXPECT_EQ(EquipmentUtil::GetCurrentPlayerColor(), SkinColor::Purple);
  EXPECT_EQ(StatUtil::GetCurHp(), hp);
  EXPECT_EQ(StatUtil::GetCurAtk(), atk);
  PlayerPrefs::SetString(StringDefine::TRIAL_SKIN_NAME, "");
  // The trial never overwrote the picked set, so Ninja is back without being picked again.
  EXPECT_EQ(EquipmentUtil::GetCurrentPlayerSkinName(), "Ninja");
}

TEST_F(StatUtilTest, OutfitChangesThatRaiseHealthOrAttackWipeTheRankPoints) {
  struct Case {
    const char* name;
    // The steps are plain function pointers, so the lambdas capture nothing and get the catalogue
    // as an argument.
    void (*before)(GameData&);
    void (*change)(GameData&);
    bool wiped;
  };
  const Case cases[] = {
      {"a better hat", [](GameData&) {}, [](GameData&) { HatData::GetHatByName(1)->SetPicked(true); }, true},
      {"back to the plain hat", [](GameData&) { HatData::GetHatByName(1)->SetPicked(true); },
       [](GameData&) { HatData::GetHatByName(0)->SetPicked(true); }, false},
      {"a better weapon", [](GameData&) {}, [](GameData& d) { d.GetWeapon("gun")->SetPicked(true); }, true},
      {"back to bare hands", [](GameData& d) { d.GetWeapon("gun")->SetPicked(true); },
       [](GameData& d) { d.GetWeapon("default")->SetPicked(true); }, false},
      {"a set over a colour", [](GameData&) {}, [](GameData&) { SkinData::GetSkinByName("Ninja")->SetPicked(true); },
       true},
      // The colour's own stats do not enter, so a stronger colour keeps the points...
      {"a stronger colour", [](GameData&) {},
       [](GameData&) { ColorData::GetSkinColor(SkinColor::Blue)->SetSelected(true); }, false},
      {"a colour over a good set", [](GameData&) { SkinData::GetSkinByName("Ninja")->SetPicked(true); },
       [](GameData&) { ColorData::GetSkinColor(SkinColor::Red)->SetSelected(true); }, false},
      // ...unless the set it replaces had negative stats.
      {"a colour over a weak set", [](GameData&) { SkinData::GetSkinByName("Jinx")->SetPicked(true); },
       [](GameData&) { ColorData::GetSkinColor(SkinColor::Red)->SetSelected(true); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty store and a new profile, or the outfit of the case before
    // would be the one compared against.
    PlayerPrefs::OpenInMemory();
    PlayerData::ResetInstance();
    c.before(*data);
    // The points are set after the starting outfit is on, because putting on a hat, gun or set can
    // itself wipe them. Only the change under test may touch the 500.
    PlayerData::instance().SetRankPoint(500);
    c.change(*data);
    EXPECT_EQ(PlayerData::instance().RankPoint(), c.wiped ? 0 : 500);
  }
  PlayerData::instance().SetRankPoint(500);
  // An upgrade wipes the points with no outfit change at all.
  StatUtil::CalRankPointFromUpgrade();
  EXPECT_EQ(PlayerData::instance().RankPoint(), 0);
}

TEST(EquipmentUtilTest, HatAnimationNamesHaveTwoDigits) {
  // The pairs sit on both sides of the step from one digit to two: 9 is padded to "09", 10 is left
  // as it is.
  const std::pair<int, const char*> cases[] = {{0, "00"}, {7, "07"}, {9, "09"}, {10, "10"}, {12, "12"}, {24, "24"}};
  for (auto [id, name] : cases) EXPECT_EQ(EquipmentUtil::GetHatId(id), name);
}

TEST_F(StatUtilTest, AvatarsComeFromTheColourOrTheSet) {
  EXPECT_EQ(EquipmentUtil::GetAvatar("Blue"), ColorData::GetSkinColor(SkinColor::Blue)->avatar);
  EXPECT_NE(EquipmentUtil::GetAvatar("Ninja"), nullptr);
  EXPECT_EQ(EquipmentUtil::GetAvatar("Ninja"), SkinData::GetSkinByName("Ninja")->avatar);
  // Ninja is of the Blue family but shows its own picture, not the family's.
  EXPECT_NE(EquipmentUtil::GetAvatar("Ninja"), EquipmentUtil::GetAvatar("Blue"));
  EXPECT_EQ(EquipmentUtil::GetAvatar("Nobody"), nullptr);
}

}  // namespace
}  // namespace tb
