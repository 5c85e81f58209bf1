#pragma once
// CatalogueLoader: reads the wardrobe and match catalogues from the data assets and reports
// every problem as one error line naming the file and the entry: malformed JSON, a missing or
// mistyped field, an unknown enum name (an item type, a colour), a duplicate id or item type,
// a picture that is not there, an unknown field. A record with a wrong or missing value is
// left out and of two duplicates the first is kept; a missing picture, an unknown field or a
// set whose colour family has no colour record are reported and the record kept.
// docs/data-assets.md describes the files.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "progression/color_data.h"
#include "progression/data_ai.h"
#include "progression/game_data.h"
#include "progression/hat_data.h"
#include "progression/item_sprite.h"
#include "progression/skin_data.h"
#include "progression/weapon_stat.h"

namespace tb {

class CatalogueLoader {
 public:
  // Resource folders of the three wardrobe catalogues and the bot names.
  static constexpr std::string_view kColorFolder = "data/Color";
  static constexpr std::string_view kHatFolder = "data/Hat";
  static constexpr std::string_view kSkinFolder = "data/Skin";
  static constexpr std::string_view kFlagFolder = "flags";
  static constexpr std::string_view kNamesFile = "data/names.txt";
  static constexpr std::string_view kWeaponsFile = "data/weapons.json";
  static constexpr std::string_view kItemsFile = "data/items.json";
  static constexpr std::string_view kBotsFile = "data/bots.json";
  static constexpr std::string_view kSkillsFile = "data/skills.json";
  static constexpr std::string_view kCountryFlagsFile = "data/country_flags.json";

  static std::vector<ColorData> LoadColors();
  static std::vector<HatData> LoadHats();
  static std::vector<SkinData> LoadSkins();
  static WeaponStats LoadWeapons();
  static std::vector<ItemSprite> LoadItems();
  static std::vector<SkillSprite> LoadSkills();
  // Also reports levels missing from the file.
  static DataAIBots LoadBots();
  // Country code to flag name; flags without a picture under kFlagFolder are reported.
  static std::map<std::string, std::string, std::less<>> LoadCountryFlags();

  // Files directly under a resource folder whose names end in `extension`, as resource
  // paths, sorted by name (the stable catalogue order).
  static std::vector<std::string> ListFiles(std::string_view folder, std::string_view extension);
};

}  // namespace tb
