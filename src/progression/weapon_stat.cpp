/*
 * Keeps one weapon's ownership, advertisement count and worn state in the saved profile. Unlocked
 * and Picked ask the profile on each call and refresh the flag held in the object, which is why
 * they are not const. Ownership and the count have one key per weapon, while the worn weapon is a
 * single key holding an id, so picking one weapon unpicks the others without touching them.
 */
#include "progression/weapon_stat.h"

#include "platform/storage/player_prefs.h"
#include "progression/color_data.h"
#include "progression/equipment_util.h"
#include "progression/hat_data.h"
#include "progression/owned_item.h"
#include "progression/skin_data.h"
#include "progression/string_define.h"
#include "progression/profile_values.h"

namespace tb {

bool WeaponStat::Unlocked() {
  unlock = OwnedItem::Read(StringDefine::Key(StringDefine::UNLOCKED_WEAPON, id), price == -1 || defaultSword);
  return unlock;
}

void WeaponStat::SetUnlocked(bool value) {
  unlock = value;
  OwnedItem::Write(StringDefine::Key(StringDefine::UNLOCKED_WEAPON, id), value);
}

int WeaponStat::CurrentAd() const { return ProfileValues::Get(StringDefine::Key(StringDefine::CURRENT_ADS_WEAPON, id)); }
void WeaponStat::SetCurrentAd(int value) {
  ProfileValues::Set(StringDefine::Key(StringDefine::CURRENT_ADS_WEAPON, id), value);
}

bool WeaponStat::Picked() {
  std::string saved = PlayerPrefs::GetString(StringDefine::PICKED_WEAPON, "");
  if (saved.empty()) {
    picked = defaultSword;
    if (defaultSword) PlayerPrefs::SetString(StringDefine::PICKED_WEAPON, id);
  } else {
    picked = saved == id;
  }
  return picked;
}

void WeaponStat::SetPicked(bool value) {
  // Runs before the key is written, while the profile still names the previously worn weapon.
  EquipmentUtil::CalRankPointFromChangeEquipment(ColorData::GetCurSkinColor(), SkinData::CurrentPickedSkinId(),
                                                 HatData::CurrentPickedHatId(), id);
  picked = value;
  PlayerPrefs::SetString(StringDefine::PICKED_WEAPON, id);
}

}  // namespace tb
