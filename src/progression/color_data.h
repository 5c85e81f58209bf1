#pragma once
// ColorData: one plain fighter colour of the wardrobe, with its swatch, portrait and stat
// bonus. Whether it is worn lives in the profile (StringDefine::CURRENT_SKIN holds the
// colour's name, or a set's name when a set is worn instead).
//
// The catalogue is every record under "data/Color", read on first use and kept for the
// process in file-name order, then record order.

#include <string>
#include <vector>

#include "common/enums.h"

namespace tb {

class Sprite;

class ColorData {
 public:
  SkinColor skinColor = SkinColor::None;
  std::string spritePath, avatarPath;  // under assets
  const Sprite* sprite = nullptr;      // swatch
  const Sprite* avatar = nullptr;      // portrait
  int atk = 0, hp = 0, pow = 0;

  // Worn: the profile's current skin is this colour's name.
  bool Selected() const;
  // Wears this colour (replacing a worn set), after recomputing rank points for the change.
  void SetSelected(bool value);

  static std::vector<ColorData>& All();
  // Forgets the catalogue; the next use reads it again (tests, a data reload).
  static void Unload();
  static ColorData* GetSkinColor(SkinColor color);
  static ColorData* GetCurSkinColorData();
  // The worn colour, or None while a set is worn.
  static SkinColor GetCurSkinColor();
};

}  // namespace tb
