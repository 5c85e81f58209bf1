#pragma once
// SkinData: one skin set of the wardrobe: a look drawn by the fighter skeleton's skin of the
// same `name`, in a colour family whose base stats it also takes. Worn when the profile's
// current skin (StringDefine::CURRENT_SKIN) is the set's name.
//
// The catalogue is every record under "data/Skin", read on first use, in file-name order
// then record order.

#include <string>
#include <string_view>
#include <vector>

#include "progression/catalogue_types.h"

namespace tb {

class Sprite;

class SkinData {
 public:
  int id = 0;
  std::string name, des;  // name: also the skeleton skin's name
  int price = 0, ads = 0;
  bool trial = false;
  int atk = 0, hp = 0, pow = 0;
  bool defaultHat = false;  // owned from the start (the field keeps the hats' name)
  Condition condition = Condition::None;
  OtherWay otherWay = OtherWay::None;
  SkinType skinType = SkinType::None;
  SkinColor skinColor = SkinColor::None;  // colour family
  bool headgear = false;  // the set draws its own headgear, so its wearer gets no hat on top
  std::string avatarPath, iconPath;
  const Sprite* avatar = nullptr;
  const Sprite* icon = nullptr;

  bool Unlocked();
  void SetUnlocked(bool value);
  int CurrentAd() const;
  void SetCurrentAd(int value);
  bool Picked();
  // Wears this set (replacing a worn colour), after recomputing rank points for the change.
  void SetPicked(bool value);

  static std::vector<SkinData>& All();
  static void Unload();
  static std::string CurrentPickedSkinName();
  static SkinData* CurrentPickedSkin();
  static int CurrentPickedSkinId();
  static SkinData* GetSkinByName(std::string_view name);
  static SkinData* GetSkinById(int id);
  // A random set of the family; null, with an error line, when the family has none.
  static SkinData* Random(SkinColor color);
  static SkinData* NotUnlocked();

 private:
  bool unlock = false;
  bool picked = false;
};

}  // namespace tb
