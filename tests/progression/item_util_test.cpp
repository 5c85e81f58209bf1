/*
 * Pins how the item type predicates sort each kind into health items and weapons, weapons into
 * swords, guns and gloves, and some of those into normal or legend. The predicates depend on the
 * type alone, so a table with one row per type covers them.
 */
#include "progression/item_util.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

TEST(ItemUtilTest, EveryKindIsClassifiedAsTheGameExpects) {
  struct Row {
    ItemType type;
    bool health, weapon, sword, gun, punch, normal, legend;
  };
  using T = ItemType;
  // Normal and legend exclude each other, and a weapon may be neither, as the Ad types and the
  // extra swords are.
  const Row rows[] = {
      {T::None, 0, 0, 0, 0, 0, 0, 0},       {T::Sword, 0, 1, 1, 0, 0, 1, 0},
      {T::Gun, 0, 1, 0, 1, 0, 1, 0},        {T::Apple, 1, 0, 0, 0, 0, 0, 0},
      {T::GoldendApple, 1, 0, 0, 0, 0, 0, 0}, {T::Coin, 0, 0, 0, 0, 0, 0, 0},
      {T::Punch, 0, 1, 0, 0, 1, 1, 0},      {T::Sword2, 0, 1, 1, 0, 0, 0, 1},
      {T::Gun2, 0, 1, 0, 1, 0, 0, 1},       {T::Punch2, 0, 1, 0, 0, 1, 0, 1},
      {T::SwordAd, 0, 1, 1, 0, 0, 0, 0},    {T::GunAd, 0, 1, 0, 1, 0, 0, 0},
      {T::PunchAd, 0, 1, 0, 0, 1, 0, 0},    {T::IronSword, 0, 1, 1, 0, 0, 0, 0},
      {T::WoodSword, 0, 1, 1, 0, 0, 0, 0},  {T::KnifeSword, 0, 1, 1, 0, 0, 0, 0},
      {T::UraSword, 0, 1, 1, 0, 0, 0, 0},   {T::FireSword, 0, 1, 1, 0, 0, 0, 0},
  };
  // A new item type stops the build until it gets a row.
  static_assert(std::size(rows) == EnumValues<ItemType>().size());
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(EnumName(r.type)));
    EXPECT_EQ(ItemUtil::IsHealthItem(r.type), r.health);
    EXPECT_EQ(ItemUtil::IsWeaponItem(r.type), r.weapon);
    EXPECT_EQ(ItemUtil::IsSword(r.type), r.sword);
    EXPECT_EQ(ItemUtil::IsGun(r.type), r.gun);
    EXPECT_EQ(ItemUtil::IsPunch(r.type), r.punch);
    EXPECT_EQ(ItemUtil::IsWeaponNormal(r.type), r.normal);
    // These three need no column, as each holds for exactly one type.
    EXPECT_EQ(ItemUtil::IsSwordNormal(r.type), r.type == T::Sword);
    EXPECT_EQ(ItemUtil::IsGunNormal(r.type), r.type == T::Gun);
    EXPECT_EQ(ItemUtil::IsPunchNormal(r.type), r.type == T::Punch);
    EXPECT_EQ(ItemUtil::IsLegendWeapon(r.type), r.legend);
  }
  // The comparison covers the order as well as the members.
  const std::vector<T> falling = {T::Punch, T::Sword, T::IronSword, T::WoodSword, T::FireSword, T::UraSword};
  EXPECT_EQ(ItemUtil::canFallingWeapons, falling);
}

}  // namespace
}  // namespace tb
