#pragma once
// UpgradeCanvas: the screen where coins buy upgrade levels, each raising the fighter's base
// attack and health. It shows the current and the next level with their base values, what
// the worn set, hat and weapon add, the totals, the three worn items as small pictures, the
// fighter in its outfit and the price of the next level. Every opening redraws it from the
// saved profile; it keeps no state of its own.
//
// A purchase goes through the coin counter's checked spend, so too few coins change
// nothing even when the button was pressed by other means than a finger.

#include <string>

#include "platform/core/component.h"
#include "progression/equipment.h"

namespace tb {

class Button;
class GameObject;
class HorizontalLayoutGroup;
class Image;
class RectTransform;
class SkeletonGraphic;
class Text;

// One worn item as a small picture: a set on a little fighter, a hat, or a weapon's icon,
// with what it adds to attack and health.
class EquipmentItemView final : public Component {
 public:
  SkeletonGraphic* charAnimGraphic = nullptr;  // the set's picture
  SkeletonGraphic* hatAnimGraphic = nullptr;   // always hidden
  RectTransform* hatListRect = nullptr;        // one child per hat id
  Image* weaponIcon = nullptr;
  Text* atkTxt = nullptr;
  Text* hpTxt = nullptr;

  void Setup(const Equipment& equipment);
};

class UpgradeCanvas final : public Component {
 public:
  static constexpr float kNarrowSpacing = 10;
  static constexpr float kWideSpacing = 15;
  static constexpr int kWidePriceAbove = 9999;

  Text* curLevelTxt = nullptr;
  Text* nextLevelTxt = nullptr;
  Text* curBaseAtkTxt = nullptr;
  Text* nextBaseAtkTxt = nullptr;
  Text* curBaseHpTxt = nullptr;
  Text* nextBaseHpTxt = nullptr;
  Text* atkEquipmentTxt = nullptr;
  Text* hpEquipmentTxt = nullptr;
  Text* curAtkTxt = nullptr;
  Text* curHpTxt = nullptr;
  RectTransform* equipmentContainer = nullptr;  // three children: set, hat, weapon
  RectTransform* charAnimRect = nullptr;        // where the preview stands
  SkeletonGraphic* charAnimGraphic = nullptr;
  SkeletonGraphic* hatAnimGraphic = nullptr;
  Button* upgradeBtn = nullptr;
  Button* closeBtn = nullptr;
  Text* upgradePriceTxt = nullptr;
  HorizontalLayoutGroup* horizontalLayout = nullptr;  // the price row
  GameObject* noEquipmentHint = nullptr;  // shown while nothing worn adds to the stats
  GameObject* shortOfCoins = nullptr;     // shown while the price is more than the purse

  // The price of the level after `level`: 100 x 1.1^level in single precision, truncated;
  // a price past the largest int is the largest int.
  static int Price(int level);

  // Redraws everything from the profile (runs each time the screen is shown).
  void Show();
  void UpgradeBtnClicked();
  void CloseClicked();

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void ShowBaseInfo();
  void ShowPrice();
  void ShowEquipment();
  void ShowPreview();
};

}  // namespace tb
