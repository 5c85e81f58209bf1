/*
 * Keeps the skin catalogue as one vector, loaded on first use, and answers lookups by linear
 * search. The pointers handed out lead into that vector, so they last only until it is unloaded or
 * resized. Ownership, the advertisement count and the worn set live in the profile: the getters
 * read it again on each call, and the unlock and picked members just hold the latest result.
 */
#include "progression/skin_data.h"

#include <optional>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/storage/player_prefs.h"
#include "progression/catalogue_loader.h"
#include "progression/equipment_util.h"
#include "progression/game_data.h"
#include "progression/hat_data.h"
#include "progression/owned_item.h"
#include "progression/string_define.h"
#include "progression/profile_values.h"

namespace tb {
namespace {

std::optional<std::vector<SkinData>>& SkinCatalogue() {
  static std::optional<std::vector<SkinData>> catalogue;
  return catalogue;
}

// Hands the predicate non-const records because Unlocked() updates the record it is called on.
template <class Pred>
std::vector<SkinData*> Where(Pred&& pred) {
  std::vector<SkinData*> out;
  for (auto& s : SkinData::All())
    if (pred(s)) out.push_back(&s);
  return out;
}

SkinData* PickOne(const std::vector<SkinData*>& from) {
  if (from.empty()) return nullptr;
  return from[static_cast<size_t>(Random::Range(0, static_cast<int>(from.size())))];
}

}  // namespace

std::vector<SkinData>& SkinData::All() {
  auto& c = SkinCatalogue();
  if (!c) c = CatalogueLoader::LoadSkins();
  return *c;
}

void SkinData::Unload() { SkinCatalogue().reset(); }

bool SkinData::Unlocked() {
  unlock = OwnedItem::Read(StringDefine::Key(StringDefine::UNLOCKED_SKIN, id), price == -1 || defaultHat);
  return unlock;
}

void SkinData::SetUnlocked(bool value) {
  unlock = value;
  OwnedItem::Write(StringDefine::Key(StringDefine::UNLOCKED_SKIN, id), value);
}

int SkinData::CurrentAd() const { return ProfileValues::Get(StringDefine::Key(StringDefine::CURRENT_ADS_SKIN, id)); }
void SkinData::SetCurrentAd(int value) {
  ProfileValues::Set(StringDefine::Key(StringDefine::CURRENT_ADS_SKIN, id), value);
}

bool SkinData::Picked() {
  // With nothing saved, the set named "Red" counts as worn.
  picked = PlayerPrefs::GetString(StringDefine::CURRENT_SKIN, "Red") == name;
  return picked;
}

void SkinData::SetPicked(bool value) {
  std::string weaponId = GameData::instance ? GameData::instance->GetCurWeaponId() : std::string();
  // Must run before CURRENT_SKIN is written: during this call the profile still names the outgoing
  // set, while id is the incoming one.
  EquipmentUtil::CalRankPointFromChangeEquipment(SkinColor::None, id, HatData::CurrentPickedHatId(), weaponId);
  picked = value;
  PlayerPrefs::SetString(StringDefine::CURRENT_SKIN, name);
}

std::string SkinData::CurrentPickedSkinName() {
  const SkinData* s = CurrentPickedSkin();
  return s ? s->name : std::string();
}

SkinData* SkinData::CurrentPickedSkin() {
  for (auto& s : All())
    if (s.Picked()) return &s;
  // Reached when the saved name matches no record. The name and id wrappers turn this null into an
  // empty string and -1.
  return nullptr;
}

int SkinData::CurrentPickedSkinId() {
  const SkinData* s = CurrentPickedSkin();
  return s ? s->id : -1;
}

SkinData* SkinData::GetSkinByName(std::string_view skinName) {
  for (auto& s : All())
    if (s.name == skinName) return &s;
  return nullptr;
}

SkinData* SkinData::GetSkinById(int skinId) {
  for (auto& s : All())
    if (s.id == skinId) return &s;
  return nullptr;
}

SkinData* SkinData::Random(SkinColor color) {
  SkinData* s = PickOne(Where([color](const SkinData& d) { return d.skinColor == color; }));
  if (!s) Log::Error("SkinData: no skin set of colour " + std::string(EnumName(color)));
  return s;
}

SkinData* SkinData::NotUnlocked() {
  // The cheap test comes first for a reason: Unlocked() can write to the profile, so it runs just
  // for win-streak sets.
  return PickOne(Where([](SkinData& d) { return d.otherWay == OtherWay::WinStreak && !d.Unlocked(); }));
}

}  // namespace tb
