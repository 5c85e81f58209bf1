/*
 * Keeps the hat catalogue in memory and the player's state in the profile, joining the two by hat
 * id. The list is loaded on first use and the static searches walk it, so pointers they return die
 * with Unload. Asking whether a hat is worn may itself write the profile, which makes the searches
 * for the current hat more than plain reads.
 */
#include "progression/hat_data.h"

#include <optional>

#include "platform/core/random.h"
#include "platform/storage/player_prefs.h"
#include "progression/catalogue_loader.h"
#include "progression/color_data.h"
#include "progression/equipment_util.h"
#include "progression/game_data.h"
#include "progression/owned_item.h"
#include "progression/skin_data.h"
#include "progression/string_define.h"
#include "progression/profile_values.h"

namespace tb {
namespace {

constexpr int kNothingSaved = -100;

// The optional tells "not read yet" from "read but empty", so an empty catalogue is not loaded
// again on each use.
std::optional<std::vector<HatData>>& HatCatalogue() {
  static std::optional<std::vector<HatData>> catalogue;
  return catalogue;
}

}  // namespace

std::vector<HatData>& HatData::All() {
  auto& c = HatCatalogue();
  if (!c) c = CatalogueLoader::LoadHats();
  return *c;
}

void HatData::Unload() { HatCatalogue().reset(); }

bool HatData::Unlocked() {
  unlock = OwnedItem::Read(StringDefine::Key(StringDefine::UNLOCKED_HAT, id), price == -1 || defaultHat);
  return unlock;
}

void HatData::SetUnlocked(bool value) {
  unlock = value;
  OwnedItem::Write(StringDefine::Key(StringDefine::UNLOCKED_HAT, id), value);
}

int HatData::CurrentAd() const { return ProfileValues::Get(StringDefine::Key(StringDefine::CURRENT_ADS_HAT, id)); }
void HatData::SetCurrentAd(int value) { ProfileValues::Set(StringDefine::Key(StringDefine::CURRENT_ADS_HAT, id), value); }

bool HatData::Picked() {
  int saved = ProfileValues::Get(StringDefine::PICKED_HAT);
  if (saved == kNothingSaved) {
    picked = defaultHat;
    if (defaultHat) PlayerPrefs::SetInt(StringDefine::PICKED_HAT, id);
  } else {
    // A saved id decides alone, default hat or not: once 7 is stored, hat 7 answers true, and an
    // id that no hat has leaves none worn.
    picked = saved == id;
  }
  return picked;
}

void HatData::SetPicked(bool /*value*/) {
  // The comparison runs while the profile still names the old hat; saving the new id first would
  // lose the "before" side of it.
  std::string weaponId = GameData::instance ? GameData::instance->GetCurWeaponId() : std::string();
  EquipmentUtil::CalRankPointFromChangeEquipment(ColorData::GetCurSkinColor(), SkinData::CurrentPickedSkinId(), id,
                                                 weaponId);
  picked = true;
  PlayerPrefs::SetInt(StringDefine::PICKED_HAT, id);
}

int HatData::CurrentPickedHatId() {
  const HatData* hat = CurrentPickedHat();
  return hat ? hat->id : -1;
}

HatData* HatData::CurrentPickedHat() {
  for (auto& h : All())
    if (h.Picked()) return &h;
  return nullptr;
}

HatData* HatData::GetHatByName(int hatId) {
  for (auto& h : All())
    if (h.id == hatId) return &h;
  return nullptr;
}

HatData* HatData::NotUnlocked() {
  std::vector<HatData*> prizes;
  for (auto& h : All())
    if (h.otherWay == OtherWay::WinStreak && !h.Unlocked()) prizes.push_back(&h);
  if (prizes.empty()) return nullptr;
  // With three prizes the index runs from 0 to 2; the empty check above means there is at least
  // one to draw.
  return prizes[static_cast<size_t>(Random::Range(0, static_cast<int>(prizes.size())))];
}

}  // namespace tb
