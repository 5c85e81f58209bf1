#pragma once
// HatData: one hat of the wardrobe. Ownership, the worn hat and advertisement progress live
// in the profile; the properties below read and write it each time (the private fields only
// remember the last read).
//
// The catalogue is every record under "data/Hat", read on first use, in file-name order then
// record order; searches go in that order and stop at the first match.

#include <string>
#include <vector>

#include "progression/catalogue_types.h"

namespace tb {

class Sprite;

class HatData {
 public:
  int id = 0;  // also names the hat's animation ("07")
  std::string name, des;
  int price = 0;  // coins; -1: owned from the start; 0: not sold for coins
  int ads = 0;    // advertisements that unlock it
  bool trial = false;
  int atk = 0, hp = 0, pow = 0;
  bool defaultHat = false;  // owned from the start, worn when nothing is saved
  Condition condition = Condition::None;
  OtherWay otherWay = OtherWay::None;
  std::string iconPath;
  const Sprite* icon = nullptr;

  // Owned. Reading can claim ownership for a hat owned from the start.
  bool Unlocked();
  void SetUnlocked(bool value);
  int CurrentAd() const;
  void SetCurrentAd(int value);
  // Worn. With nothing saved, the first default hat asked claims the profile key.
  bool Picked();
  // Wears this hat (whatever `value` says), after recomputing rank points for the change.
  void SetPicked(bool value);

  static std::vector<HatData>& All();
  static void Unload();
  static int CurrentPickedHatId();
  static HatData* CurrentPickedHat();
  // By id, despite the name.
  static HatData* GetHatByName(int id);
  // A random chest prize not yet owned, or null.
  static HatData* NotUnlocked();

 private:
  bool unlock = false;
  bool picked = false;
};

}  // namespace tb
