/*
 * Keeps the colour catalogue in a function-local optional that the first All() fills, and tells
 * which colour is worn by comparing each colour's name with the profile's CURRENT_SKIN string. The
 * records carry no worn flag, so writing that one key both wears a colour and takes off the
 * previous one. Lookups return pointers into the catalogue, which Unload() invalidates.
 */
#include "progression/color_data.h"

#include <optional>

#include "platform/core/log.h"
#include "platform/storage/player_prefs.h"
#include "progression/catalogue_loader.h"
#include "progression/equipment_util.h"
#include "progression/game_data.h"
#include "progression/hat_data.h"
#include "progression/string_define.h"

namespace tb {
namespace {

std::optional<std::vector<ColorData>>& ColorCatalogue() {
  static std::optional<std::vector<ColorData>> catalogue;
  return catalogue;
}

}  // namespace

std::vector<ColorData>& ColorData::All() {
  auto& c = ColorCatalogue();
  if (!c) c = CatalogueLoader::LoadColors();
  return *c;
}

void ColorData::Unload() { ColorCatalogue().reset(); }

bool ColorData::Selected() const {
  return PlayerPrefs::GetString(StringDefine::CURRENT_SKIN, "Red") == EnumName(skinColor);
}

void ColorData::SetSelected(bool /*value*/) {
  std::string weaponId = GameData::instance ? GameData::instance->GetCurWeaponId() : std::string();
  // Has to come before CURRENT_SKIN is written, while the profile still describes the old outfit;
  // -1 means no set, since a plain colour replaces it.
  EquipmentUtil::CalRankPointFromChangeEquipment(skinColor, -1, HatData::CurrentPickedHatId(), weaponId);
  std::string name(EnumName(skinColor));
  PlayerPrefs::SetString(StringDefine::CURRENT_SKIN, name);
  Log::Debug("ColorData:" + name);
}

ColorData* ColorData::GetSkinColor(SkinColor color) {
  for (auto& c : All())
    if (c.skinColor == color) return &c;
  return nullptr;
}

ColorData* ColorData::GetCurSkinColorData() {
  for (auto& c : All())
    if (c.Selected()) return &c;
  return nullptr;
}

SkinColor ColorData::GetCurSkinColor() {
  const ColorData* c = GetCurSkinColorData();
  return c ? c->skinColor : SkinColor::None;
}

}  // namespace tb
