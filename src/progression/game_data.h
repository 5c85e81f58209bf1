#pragma once
// GameData: the catalogue holder that lives for the whole run (GameData::instance): the
// weapon catalogue, the pickup records, the bot levels and the skill icons, with lookups.
// When created it loads them from the data assets, fills the flag and bot-name pools of
// Config, makes the first-start-up skill grant, indexes the weapons and checks the data
// (one error line per problem, naming the file and entry). A second GameData destroys itself.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/enums.h"
#include "platform/core/component.h"
#include "progression/data_ai.h"
#include "progression/item_sprite.h"
#include "progression/weapon_stat.h"

namespace tb {

class Sprite;

struct SkillSprite {
  CharacterSkill characterSkill = CharacterSkill::None;
  std::string spPath;
  const Sprite* sp = nullptr;
};

class GameData final : public Component {
 public:
  static inline GameData* instance = nullptr;

  std::vector<ItemSprite> itemInfoes;
  DataAIBots dataAIBots;
  WeaponStats weaponStats;

  void Awake() override;
  void OnDestroy() override;

  const Sprite* GetSkillSprite(CharacterSkill skill) const;
  const ItemSprite* GetItemInfo(ItemType type) const;
  // Null for a level missing from the data.
  const DataAI* GetDatAI(BotAIType level) const;
  // The picked weapon, or null.
  WeaponStat* GetCurSwordStat();
  // Its id, or "" when none.
  std::string GetCurWeaponId();
  WeaponStat* GetWeapon(std::string_view id);
  WeaponStat* GetWeapon(ItemType type);
  // Kinds of the weapons stronger than `atk`, in catalogue order, bare hands left out.
  std::vector<ItemType> GetAtkBetterWeapon(int atk) const;
  // The first chest-prize weapon not yet owned, or null.
  WeaponStat* WeaponNotUnlocked();
  // The flag name for a two-letter country code (lower case), "" when there is none.
  std::string FlagNameForCountry(std::string_view countryCode) const;
  const std::map<std::string, std::string, std::less<>>& countryFlags() const { return countryFlags_; }

  // The first-start-up grant: 3 charges of each special skill, once per profile.
  static void InitPlayerSkills();

 private:
  void LoadFlags();
  void LoadNames();
  void IndexWeapons();

  std::vector<SkillSprite> skillSprites;
  std::map<std::string, WeaponStat*, std::less<>> weaponIdDict;
  std::map<ItemType, WeaponStat*> weaponTypeDict;
  std::map<std::string, std::string, std::less<>> countryFlags_;
};

}  // namespace tb
