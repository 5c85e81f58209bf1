/*
 * Fills the shared catalogue at start-up and answers lookups from it afterwards. Awake first
 * settles which holder survives, then loads the records, tops up the flag and name pools in
 * Config, makes the skill grant and builds the weapon indexes last. Those indexes hold pointers
 * into weaponStats, so replacing its contents calls for indexing again before the next lookup.
 * Lookups of a single record give null or an empty string when nothing matches, which callers have
 * to check.
 */
#include "progression/game_data.h"

#include <climits>
#include <filesystem>

#include "common/config.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/render/sprite.h"
#include "platform/storage/player_prefs.h"
#include "progression/catalogue_loader.h"
#include "progression/color_data.h"
#include "progression/hat_data.h"
#include "progression/skin_data.h"
#include "progression/string_define.h"
#include "platform/core/run_singleton.h"
#include "progression/profile_values.h"

namespace tb {

void GameData::Awake() {
  // A second holder stops here, before it can load anything or touch the pools.
  if (!KeepFirstForRun(*this, instance)) return;

  weaponStats = CatalogueLoader::LoadWeapons();
  itemInfoes = CatalogueLoader::LoadItems();
  dataAIBots = CatalogueLoader::LoadBots();
  skillSprites = CatalogueLoader::LoadSkills();
  countryFlags_ = CatalogueLoader::LoadCountryFlags();
  // The wardrobe catalogues load here too, so their problems show at start-up.
  ColorData::All();
  HatData::All();
  SkinData::All();

  LoadFlags();
  if (Config::CharNames.empty()) LoadNames();
  InitPlayerSkills();
  IndexWeapons();
}

void GameData::OnDestroy() {
  // Only the registered holder clears the pointer; a duplicate being destroyed must leave the
  // first one reachable.
  if (instance == this) instance = nullptr;
}

void GameData::LoadFlags() {
  for (const std::string& path : CatalogueLoader::ListFiles(CatalogueLoader::kFlagFolder, ".png")) {
    // The key is the file name without folder or extension, so "vn.png" is stored as "vn".
    std::string name = std::filesystem::path(path).stem().string();
    if (Config::NameFlagSprirePair.contains(name)) continue;  // already loaded this run
    if (const Sprite* sprite = Sprites::Load(path)) Config::NameFlagSprirePair.emplace(name, sprite);
  }
  if (Config::NameFlagSprirePair.size() < 4)
    Log::Error("GameData: " + std::string(CatalogueLoader::kFlagFolder) +
               " holds fewer than 4 flags; a match needs one for each fighter");
}

void GameData::LoadNames() {
  std::string error;
  auto text = Resources::ReadText(CatalogueLoader::kNamesFile, &error);
  if (!text) {
    Log::Error(std::string(CatalogueLoader::kNamesFile) + ": cannot be read (" + error + ")");
    return;
  }
  // Names are separated by commas; blanks and line breaks around them are not part of a name.
  size_t start = 0;
  // For "Ann,, Bob" the pieces are "Ann", "" and " Bob": the blank one is skipped and the last is
  // trimmed. When no comma is left, end is the text's size, so start moves past it and the loop
  // stops.
  while (start <= text->size()) {
    size_t end = text->find(',', start);
    if (end == std::string::npos) end = text->size();
    std::string piece = text->substr(start, end - start);
    size_t first = piece.find_first_not_of(" \t\r\n");
    size_t last = piece.find_last_not_of(" \t\r\n");
    if (first != std::string::npos) {
      piece = piece.substr(first, last - first + 1);
      Config::CharNames.emplace(piece, piece);
    }
    start = end + 1;
  }
  if (Config::CharNames.size() < 4)
    Log::Error(std::string(CatalogueLoader::kNamesFile) + ": fewer than 4 names; a match needs three bot names");
}

void GameData::InitPlayerSkills() {
  // The charges are set to 3 rather than added, so without this flag each start would refill what
  // the player has spent.
  if (ProfileValues::Get(StringDefine::INITED_PLAYER_SKILL) != 0) return;
  PlayerPrefs::SetInt(StringDefine::INITED_PLAYER_SKILL, 1);
  for (CharacterSkill skill : EnumValues<CharacterSkill>())
    if (skill != CharacterSkill::None) PlayerPrefs::SetInt(StringDefine::Key(StringDefine::PLAYER_SKILL, ToInt(skill)), 3);
}

void GameData::IndexWeapons() {
  weaponIdDict.clear();
  weaponTypeDict.clear();
  // emplace keeps the entry already there, so when two weapons share an id or an itemType, the
  // first in catalogue order is the one found.
  for (auto& [key, weapon] : weaponStats.data) weaponIdDict.emplace(weapon.id, &weapon);
  for (auto& [key, weapon] : weaponStats.data) weaponTypeDict.emplace(weapon.itemType, &weapon);
}

const Sprite* GameData::GetSkillSprite(CharacterSkill skill) const {
  for (const auto& s : skillSprites)
    if (s.characterSkill == skill) return s.sp;
  return nullptr;
}

const ItemSprite* GameData::GetItemInfo(ItemType type) const {
  for (const auto& item : itemInfoes)
    if (item.itemType == type) return &item;
  return nullptr;
}

const DataAI* GameData::GetDatAI(BotAIType level) const {
  // The result points into dataAIBots, so it is good only while that entry stays in the map.
  auto it = dataAIBots.data.find(level);
  return it == dataAIBots.data.end() ? nullptr : &it->second;
}

WeaponStat* GameData::GetCurSwordStat() {
  for (auto& [key, weapon] : weaponStats.data)
    if (weapon.Picked()) return &weapon;
  return nullptr;
}

std::string GameData::GetCurWeaponId() {
  const WeaponStat* weapon = GetCurSwordStat();
  return weapon ? weapon->id : std::string();
}

WeaponStat* GameData::GetWeapon(std::string_view id) {
  auto it = weaponIdDict.find(id);
  return it == weaponIdDict.end() ? nullptr : it->second;
}

WeaponStat* GameData::GetWeapon(ItemType type) {
  auto it = weaponTypeDict.find(type);
  return it == weaponTypeDict.end() ? nullptr : it->second;
}

std::vector<ItemType> GameData::GetAtkBetterWeapon(int atk) const {
  std::vector<ItemType> better;
  // The comparison is strict: for an atk of 20, weapons of 15, 20 and 30 yield just the last.
  for (const auto& [key, weapon] : weaponStats.data)
    if (weapon.itemType != ItemType::None && weapon.atk > atk) better.push_back(weapon.itemType);
  return better;
}

WeaponStat* GameData::WeaponNotUnlocked() {
  // Catalogue order decides which prize comes first, unlike HatData::NotUnlocked, which draws one
  // at random.
  for (auto& [key, weapon] : weaponStats.data)
    if (weapon.otherWay == OtherWay::WinStreak && !weapon.Unlocked()) return &weapon;
  return nullptr;
}

std::string GameData::FlagNameForCountry(std::string_view countryCode) const {
  auto it = countryFlags_.find(countryCode);
  return it == countryFlags_.end() ? std::string() : it->second;
}

}  // namespace tb
