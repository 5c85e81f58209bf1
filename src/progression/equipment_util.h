#pragma once
// EquipmentUtil: what the player wears now (a one-match trial set counts), the portrait for a
// colour or set, hat animation names, and the rank-point check when the outfit changes.

#include <map>
#include <string>
#include <string_view>

#include "common/enums.h"

namespace tb {

class WeaponStat;

class Sprite;

class EquipmentUtil {
 public:
  // The plain colours by name; any other skin name is a set's.
  static const std::map<std::string, SkinColor, std::less<>> colors;

  // The trial set while one is saved, else the worn colour or set name ("Red" by default).
  static std::string GetCurrentPlayerSkinName();
  // The colour of that name, or its set's colour family (None for an unknown set).
  static SkinColor GetCurrentPlayerColor();
  static bool SkinIsColor();
  // The weapon the player's fighter holds: the trial weapon while one is saved and known,
  // else the picked one; null without a catalogue. Stats still come from the picked weapon.
  static WeaponStat* GetCurrentPlayerWeapon();
  // The hat's animation name: its id with a leading 0 below 10 ("07", "12").
  static std::string GetHatId(int hatId);
  // The colour's or the set's portrait; null when there is none.
  static const Sprite* GetAvatar(std::string_view currentSkinName);
  // Before an outfit change is saved: wipes the rank points when the change raises total
  // attack or health.
  static void CalRankPointFromChangeEquipment(SkinColor skinColor, int skinId, int hatId, std::string_view weaponId);
};

}  // namespace tb
