#pragma once
// Equipment: one worn item as the upgrade screen shows it.

#include <string>

#include "common/enums.h"

namespace tb {

struct Equipment {
  ItemRewardType type = ItemRewardType::None;  // Skin, Hat or Weapon
  std::string id;  // the set's name, the hat id in decimal, or the weapon id
  int hp = 0, atk = 0;
};

}  // namespace tb
