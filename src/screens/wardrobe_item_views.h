#pragma once
// The wardrobe's list entries, one per catalogue item: a card with the item's picture, a lock
// while it is not owned, a tick and a green edge while it is worn, and its attack and health
// bonus (hidden when both are 0). Setup reads the item's saved state each time, so calling it
// again after a purchase or a pick is all a refresh needs.

#include "platform/core/component.h"

namespace tb {

class Button;
class ColorData;
class GameObject;
class HatData;
class Image;
class SkinData;
class Text;
class WeaponStat;

class WardrobeItemView : public Component {
 public:
  Button* btn = nullptr;
  Image* card = nullptr;    // the entry's face; its edge turns green while worn
  Image* picture = nullptr;  // swatch, hat, set or weapon picture
  GameObject* lockRect = nullptr;
  GameObject* pickedRect = nullptr;  // the tick
  GameObject* statGroup = nullptr;  // parent of atkTxt and hpTxt
  Text* atkTxt = nullptr;
  Text* hpTxt = nullptr;

 protected:
  // Owned / worn marks and the attack-and-health group.
  void ShowState(bool owned, bool inUse, int atk, int hp);
};

class ColorItemView final : public WardrobeItemView {
 public:
  ColorData* mColorData = nullptr;
  Image* mark = nullptr;  // the colour's own mark, as on the plates and avatars
  void Setup(ColorData& color);
};

class HatItemView final : public WardrobeItemView {
 public:
  HatData* hatData = nullptr;
  void Setup(HatData& hat);
};

class SkinItemView final : public WardrobeItemView {
 public:
  SkinData* skinData = nullptr;
  void Setup(SkinData& set);
};

class WeaponItemView final : public WardrobeItemView {
 public:
  WeaponStat* swordStat = nullptr;
  void Setup(WeaponStat& weapon);
};

}  // namespace tb
