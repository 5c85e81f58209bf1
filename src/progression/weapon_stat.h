#pragma once
// WeaponStat: one weapon of the wardrobe and of the match: its pickup kind, stats, the
// suffix of its animation names and the skeleton skin that draws it. WeaponStats is the
// catalogue ("data/weapons.json"), in its authored order.

#include <map>
#include <string>
#include <string_view>

#include "progression/catalogue_types.h"

namespace tb {

class Sprite;

class WeaponStat {
 public:
  std::string id;  // unique; suffix of the weapon's profile keys
  std::string name;
  std::string spPath;
  const Sprite* sp = nullptr;  // icon
  int hp = 0, atk = 0;
  int price = 0, ads = 0;
  OtherWay otherWay = OtherWay::None;
  bool defaultSword = false;  // bare hands: owned and worn from the start, no weapon skin
  ItemType itemType = ItemType::None;
  std::string SkinName;  // the weapon's skeleton skin

  // Suffix of the weapon's animation names ("_sword"), "" for bare hands.
  const std::string& prevAnimName() const { return idleAnim; }

  bool Unlocked();
  void SetUnlocked(bool value);
  int CurrentAd() const;
  void SetCurrentAd(int value);
  // Picked. With nothing saved, the first default weapon asked claims the profile key.
  bool Picked();
  void SetPicked(bool value);

 private:
  friend class CatalogueLoader;
  std::string idleAnim;
  bool unlock = false;
  bool picked = false;
};

struct WeaponStats {
  // Keyed by catalogue position (1, 2, ...), so iteration is the catalogue order.
  std::map<int, WeaponStat> data;
};

}  // namespace tb
