/*
 * Sums the player's health and attack from three parts: the worn look's colour, a set, hat and
 * weapon, and the upgrade level. The stat functions come in pairs, one per stat, and each pair
 * runs the same sums and keeps one half. The current and total functions both add an equipment
 * part to the base part; they differ in whether the equipment is read from the profile or passed
 * in. Nothing is cached here, so a call reflects what is worn at that moment.
 */
#include "progression/stat_util.h"

#include <algorithm>
#include <climits>

#include "progression/color_data.h"
#include "progression/game_data.h"
#include "progression/hat_data.h"
#include "progression/player_data.h"
#include "progression/skin_data.h"

namespace tb {
namespace {

struct Stats {
  int hp = 0, atk = 0;
};

// The worn colour's stats, plus those of the worn set's colour family.
Stats ColourStats() {
  Stats s;
  if (const ColorData* c = ColorData::GetSkinColor(ColorData::GetCurSkinColor()); c && c->skinColor != SkinColor::None) {
    s.hp += c->hp;
    s.atk += c->atk;
  }
  // The family's stats come on top of whatever the first step gave; a set whose colour is not
  // found adds nothing.
  if (const SkinData* set = SkinData::CurrentPickedSkin()) {
    if (const ColorData* family = ColorData::GetSkinColor(set->skinColor)) {
      s.hp += family->hp;
      s.atk += family->atk;
    }
  }
  return s;
}

// An id with no catalogue entry adds zero, just like the "none" values, so a stale id lowers the
// total instead of failing.
Stats Equipment(int skinId, int hatId, std::string_view weaponId) {
  Stats s;
  if (skinId != -1)
    if (const SkinData* set = SkinData::GetSkinById(skinId)) {
      s.hp += set->hp;
      s.atk += set->atk;
    }
  if (hatId != -1)
    if (const HatData* hat = HatData::GetHatByName(hatId)) {
      s.hp += hat->hp;
      s.atk += hat->atk;
    }
  if (!weaponId.empty() && GameData::instance)
    if (const WeaponStat* weapon = GameData::instance->GetWeapon(weaponId)) {
      s.hp += weapon->hp;
      s.atk += weapon->atk;
    }
  return s;
}

// Empty while there is no GameData, which Equipment counts as no weapon.
std::string CurrentWeaponId() { return GameData::instance ? GameData::instance->GetCurWeaponId() : std::string(); }

}  // namespace

namespace {
// The sum in a wider type, stopped at the int's ends (the upgrade screen shows any level).
int Saturated(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }
}  // namespace

// Level 1 adds nothing (5 * 1 - 5 = 0); level 4 adds 15 HP and 3 attack. The 64-bit 5LL keeps a
// huge level from overflowing before Saturated clamps the sum.
int StatUtil::GetHpBase(int level) { return Saturated(ColourStats().hp + 5LL * level - 5); }
int StatUtil::GetAtkBase(int level) { return Saturated(ColourStats().atk + static_cast<long long>(level) - 1); }

int StatUtil::EquipmentHp(int skinId, int hatId, std::string_view weaponId) {
  return Equipment(skinId, hatId, weaponId).hp;
}
int StatUtil::EquipmentAtk(int skinId, int hatId, std::string_view weaponId) {
  return Equipment(skinId, hatId, weaponId).atk;
}

int StatUtil::GetCurHpFromEquipment() {
  return EquipmentHp(SkinData::CurrentPickedSkinId(), HatData::CurrentPickedHatId(), CurrentWeaponId());
}
int StatUtil::GetCurAtkFromEquipment() {
  return EquipmentAtk(SkinData::CurrentPickedSkinId(), HatData::CurrentPickedHatId(), CurrentWeaponId());
}

int StatUtil::GetCurHp() { return GetCurHpFromEquipment() + GetHpBase(PlayerData::instance().UpgradeLevel()); }
int StatUtil::GetCurAtk() { return GetCurAtkFromEquipment() + GetAtkBase(PlayerData::instance().UpgradeLevel()); }

int StatUtil::GetTotalHpWithEquipment(SkinColor /*skinColor*/, int skinId, int hatId, std::string_view swordId) {
  return EquipmentHp(skinId, hatId, swordId) + GetHpBase(PlayerData::instance().UpgradeLevel());
}
int StatUtil::GetTotalAtkWithEquipment(SkinColor /*skinColor*/, int skinId, int hatId, std::string_view swordId) {
  return EquipmentAtk(skinId, hatId, swordId) + GetAtkBase(PlayerData::instance().UpgradeLevel());
}

void StatUtil::CalRankPointFromUpgrade() { PlayerData::instance().CalculateRankPointFromEquipSkin(1, 1); }

}  // namespace tb
