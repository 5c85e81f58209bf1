/*
 * Works out the fighter's look and weapon from profile keys read anew at each call, with nothing
 * cached, and measures what an outfit change does to the stats. The name lookup feeds both the
 * colour lookup and the colour-or-set check, so a saved trial set shows through in both. Portraits
 * go by a name the caller passes in, while the stat comparison hands its differences to
 * PlayerData.
 */
#include "progression/equipment_util.h"

#include "platform/storage/player_prefs.h"
#include "progression/color_data.h"
#include "progression/game_data.h"
#include "progression/player_data.h"
#include "progression/skin_data.h"
#include "progression/stat_util.h"
#include "progression/string_define.h"

namespace tb {

const std::map<std::string, SkinColor, std::less<>> EquipmentUtil::colors = {
    {"Red", SkinColor::Red}, {"Blue", SkinColor::Blue}, {"Yellow", SkinColor::Yellow}, {"Purple", SkinColor::Purple}};

std::string EquipmentUtil::GetCurrentPlayerSkinName() {
  std::string trial = PlayerPrefs::GetString(StringDefine::TRIAL_SKIN_NAME, "");
  if (!trial.empty()) return trial;
  return PlayerPrefs::GetString(StringDefine::CURRENT_SKIN, "Red");
}

SkinColor EquipmentUtil::GetCurrentPlayerColor() {
  std::string name = GetCurrentPlayerSkinName();
  // Plain colours are looked up before sets, so a set that shared a colour's name would not be
  // reached here.
  if (auto it = colors.find(name); it != colors.end()) return it->second;
  const SkinData* set = SkinData::GetSkinByName(name);
  return set ? set->skinColor : SkinColor::None;
}

bool EquipmentUtil::SkinIsColor() { return colors.contains(GetCurrentPlayerSkinName()); }

WeaponStat* EquipmentUtil::GetCurrentPlayerWeapon() {
  if (!GameData::instance) return nullptr;
  // A trial id the catalogue does not know falls through to the picked weapon, so a stale key does
  // not hide the player's own choice.
  const std::string trial = PlayerPrefs::GetString(StringDefine::TRIAL_WEAPON_ID, "");
  if (!trial.empty())
    if (WeaponStat* w = GameData::instance->GetWeapon(trial)) return w;
  return GameData::instance->GetCurSwordStat();
}

std::string EquipmentUtil::GetHatId(int hatId) {
  std::string text = std::to_string(hatId);
  return hatId <= 9 ? "0" + text : text;
}

const Sprite* EquipmentUtil::GetAvatar(std::string_view currentSkinName) {
  if (auto it = colors.find(currentSkinName); it != colors.end()) {
    const ColorData* c = ColorData::GetSkinColor(it->second);
    return c ? c->avatar : nullptr;
  }
  const SkinData* set = SkinData::GetSkinByName(currentSkinName);
  return set ? set->avatar : nullptr;
}

void EquipmentUtil::CalRankPointFromChangeEquipment(SkinColor skinColor, int skinId, int hatId,
                                                    std::string_view weaponId) {
  // Differences are new minus old: attack going from 40 to 55 and health from 100 to 90 pass on 15
  // and -10.
  int atk = StatUtil::GetCurAtk();
  int hp = StatUtil::GetCurHp();
  int atkAfter = StatUtil::GetTotalAtkWithEquipment(skinColor, skinId, hatId, weaponId);
  int hpAfter = StatUtil::GetTotalHpWithEquipment(skinColor, skinId, hatId, weaponId);
  PlayerData::instance().CalculateRankPointFromEquipSkin(atkAfter - atk, hpAfter - hp);
}

}  // namespace tb
