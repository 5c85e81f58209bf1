/*
 * Dresses a skeleton and starts its looping animation. The overloads narrow down to one path: the
 * component yields its player, the player is wrapped in a PlayerLook, and the SkeletonLook version
 * does the work. Load puts on the skin first, and the animation follows only if that succeeded.
 */
#include "progression/spin_util.h"

#include <string>

#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skeleton_player.h"
#include "progression/game_data.h"

namespace tb {
namespace {

// The weapon to draw, or null for bare hands and unknown ids.
const WeaponStat* HeldWeapon(std::string_view weaponId) {
  // Without GameData no weapon can be looked up, so the fighter is drawn with bare hands.
  if (!GameData::instance) return nullptr;
  const WeaponStat* weapon = GameData::instance->GetWeapon(weaponId);
  return weapon && !weapon->defaultSword ? weapon : nullptr;
}

// The runtime's skeleton as SpinUtil sees it.
class PlayerLook final : public SkeletonLook {
 public:
  explicit PlayerLook(SkeletonPlayer& player) : player_(player) {}
  void SetCombinedSkin(std::string_view name, std::span<const std::string_view> parts) override {
    player_.skeleton.SetCombinedSkin(name, parts);
  }
  void SetSlotsToSetupPose() override { player_.skeleton.SetSlotsToSetupPose(); }
  void SetAnimation(std::string_view name, bool loop) override { player_.state.SetAnimation(0, name, loop); }

 private:
  // A borrowed reference: the adapter must not outlive the player, which holds here because it
  // lives only for one LoadAnim call.
  SkeletonPlayer& player_;
};

}  // namespace

void SpinUtil::LoadAnim(SkeletonPlayer& player, std::string_view charSkinName, std::string_view weaponId,
                        std::string_view animName) {
  PlayerLook look(player);
  LoadAnim(look, charSkinName, weaponId, animName);
}

void SpinUtil::LoadAnim(SkeletonAnimation& anim, std::string_view charSkinName, std::string_view weaponId,
                        std::string_view animName) {
  if (SkeletonPlayer* player = anim.player()) LoadAnim(*player, charSkinName, weaponId, animName);
}

bool SpinUtil::Load(SkeletonLook& look, std::string_view charSkinName, std::string_view weaponId) {
  if (charSkinName.empty()) return false;
  const WeaponStat* weapon = HeldWeapon(weaponId);
  std::string_view parts[2] = {charSkinName, weapon ? std::string_view(weapon->SkinName) : std::string_view()};
  // The span's length hides the empty second entry: 2 parts with a weapon, 1 without.
  look.SetCombinedSkin(kCombinedSkinName, std::span<const std::string_view>(parts, weapon ? 2 : 1));
  // Slots can keep attachments of the previous skin until they are reset, so this has to follow
  // the skin change.
  look.SetSlotsToSetupPose();
  return true;
}

void SpinUtil::LoadAnim(SkeletonLook& look, std::string_view charSkinName, std::string_view weaponId,
                        std::string_view animName) {
  // Load stands first in the condition so that an empty animName still dresses the skeleton.
  if (!Load(look, charSkinName, weaponId) || animName.empty()) return;
  // A drawn weapon overrides the caller's animName, which then only decides whether anything
  // plays.
  if (const WeaponStat* weapon = HeldWeapon(weaponId)) {
    std::string idle = "idle" + weapon->prevAnimName();
    look.SetAnimation(idle, true);
  } else {
    look.SetAnimation(animName, true);
  }
}

}  // namespace tb
