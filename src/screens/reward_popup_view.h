#pragma once
// RewardPopupView: the popup that announces a granted reward (coins, a set, a hat or a
// weapon) from the lucky spin or the online reward; the HUD and the menu show it on
// ShowRewardPopup. One display slot per reward kind: the coin picture, the set on a fighter
// picture, one child per hat id, the weapon's icon. The caption is "x{coins}" in the money
// format for coins, else the item's display name. Closed by its own button.

#include <vector>

#include "common/enums.h"
#include "hud/hud_panels.h"
#include "platform/core/component.h"

namespace tb {

class Button;
class Image;
class RectTransform;
class SkeletonGraphic;
class Text;
struct ItemRewardData;

struct ItemReward {
  ItemRewardType itemRewardType = ItemRewardType::None;
  RectTransform* rectTransform = nullptr;
  SkeletonGraphic* skeletonGraphic = nullptr;
  Image* icon = nullptr;  // the weapon slot's picture
};

class RewardPopupView final : public Component, public RewardPopup {
 public:
  Text* amount = nullptr;
  std::vector<ItemReward> itemRewards;
  SkeletonGraphic* skeletonGraphic = nullptr;  // the set's picture
  Button* closeBtn = nullptr;

  GameObject& panelObject() override { return gameObject(); }
  void Show(const ItemRewardData& data) override;

  void Awake() override;
};

}  // namespace tb
