#pragma once
// ItemUtil: what kind of thing an ItemType is. Sword, gun and punch kinds are told by their
// enum names, so a new "...Sword" kind is a sword without touching this table.

#include <vector>

#include "common/enums.h"

namespace tb {

class ItemUtil {
 public:
  // The weapons a bot may start with and that drops fall back to.
  static const std::vector<ItemType> canFallingWeapons;

  static bool IsHealthItem(ItemType type);
  static bool IsWeaponItem(ItemType type);
  static bool IsSword(ItemType type);
  static bool IsGun(ItemType type);
  static bool IsPunch(ItemType type);
  static bool IsSwordNormal(ItemType type) { return type == ItemType::Sword; }
  static bool IsGunNormal(ItemType type) { return type == ItemType::Gun; }
  static bool IsPunchNormal(ItemType type) { return type == ItemType::Punch; }
  static bool IsWeaponNormal(ItemType type);
  static bool IsLegendWeapon(ItemType type);
  // The weapons offered for watching an advertisement (SwordAd, GunAd, PunchAd).
  static bool IsWeaponAd(ItemType type) {
    return type == ItemType::SwordAd || type == ItemType::GunAd || type == ItemType::PunchAd;
  }
};

}  // namespace tb
