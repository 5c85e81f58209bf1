#pragma once
// StatUtil: the player's health and attack from the upgrade level, the worn colour (or the
// colour family of the worn set) and the worn set, hat and weapon. One-match trials change
// the look only, never these numbers.

#include <string_view>

#include "common/enums.h"

namespace tb {

class StatUtil {
 public:
  // Base stats at an upgrade level: the worn colour's stats plus 5 HP and 1 ATK a level.
  static int GetHpBase(int level);
  static int GetAtkBase(int level);
  static int GetCurHp();
  static int GetCurAtk();
  static int GetCurHpFromEquipment();
  static int GetCurAtkFromEquipment();
  // Totals for another set, hat and weapon (skin id -1, hat id -1, weapon id "": none). The
  // base part still comes from the worn colour or set; `skinColor` does not enter.
  static int GetTotalHpWithEquipment(SkinColor skinColor, int skinId, int hatId, std::string_view swordId);
  static int GetTotalAtkWithEquipment(SkinColor skinColor, int skinId, int hatId, std::string_view swordId);
  // A bought upgrade level wipes the rank points.
  static void CalRankPointFromUpgrade();

  // Stats of the set, hat and weapon given (the same "none" values as above).
  static int EquipmentHp(int skinId, int hatId, std::string_view weaponId);
  static int EquipmentAtk(int skinId, int hatId, std::string_view weaponId);
};

}  // namespace tb
