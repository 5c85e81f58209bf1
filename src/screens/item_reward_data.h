#pragma once
// ItemRewardData: what a reward announcement carries (the payload of ShowRewardPopup): the
// kind, the coins of a coin reward, and which item (a set's name, a hat id in decimal, a
// weapon id; empty for coins).

#include <string>

#include "common/enums.h"

namespace tb {

struct ItemRewardData {
  ItemRewardType itemRewardType = ItemRewardType::None;
  int amount = 0;  // coins; for an item whatever the sender keeps there (not shown)
  std::string name;
};

}  // namespace tb
