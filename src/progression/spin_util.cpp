#include "progression/spin_util.h"

#include <string>

#include "progression/game_data.h"

namespace tb {
namespace {

// The weapon to draw, or null for bare hands and unknown ids.
const WeaponStat* HeldWeapon(std::string_view weaponId) {
  if (!GameData::instance) return nullptr;
  const WeaponStat* weapon = GameData::instance->GetWeapon(weaponId);
  return weapon && !weapon->defaultSword ? weapon : nullptr;
}

}  // namespace

bool SpinUtil::Load(SkeletonLook& look, std::string_view charSkinName, std::string_view weaponId) {
  if (charSkinName.empty()) return false;
  const WeaponStat* weapon = HeldWeapon(weaponId);
  std::string_view parts[2] = {charSkinName, weapon ? std::string_view(weapon->SkinName) : std::string_view()};
  look.SetCombinedSkin(kCombinedSkinName, std::span<const std::string_view>(parts, weapon ? 2 : 1));
  look.SetSlotsToSetupPose();
  return true;
}

void SpinUtil::LoadAnim(SkeletonLook& look, std::string_view charSkinName, std::string_view weaponId,
                        std::string_view animName) {
  if (!Load(look, charSkinName, weaponId) || animName.empty()) return;
  if (const WeaponStat* weapon = HeldWeapon(weaponId)) {
    std::string idle = "idle" + weapon->prevAnimName();
    look.SetAnimation(idle, true);
  } else {
    look.SetAnimation(animName, true);
  }
}

}  // namespace tb
