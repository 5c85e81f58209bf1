#pragma once
// SpinUtil: dresses a fighter skeleton (in the world or in the interface) in a body skin and
// a weapon, and starts its idle pose. The body skin and the weapon's skin are combined into
// one skin, "character-combined"; bare hands add no weapon skin.
//
// It works through SkeletonLook, the few operations it needs of a skeleton; the overloads for
// the runtime's SkeletonAnimation (world) and SkeletonPlayer (any skeleton, interface
// pictures included) wrap it.

#include <span>
#include <string_view>

namespace tb {

class SkeletonAnimation;
class SkeletonPlayer;

class SkeletonLook {
 public:
  virtual ~SkeletonLook() = default;
  // Builds the skin `name` from the data's skins `parts`, in order, and wears it.
  virtual void SetCombinedSkin(std::string_view name, std::span<const std::string_view> parts) = 0;
  virtual void SetSlotsToSetupPose() = 0;
  // Plays the animation on track 0.
  virtual void SetAnimation(std::string_view name, bool loop) = 0;
};

class SpinUtil {
 public:
  static constexpr std::string_view kCombinedSkinName = "character-combined";

  // Dresses `look` in `charSkinName` plus the weapon's skin, then plays `animName` looping,
  // or, with a weapon other than bare hands, that weapon's idle ("idle" + its suffix).
  // Nothing happens for an empty skin name; an empty `animName` only dresses.
  static void LoadAnim(SkeletonLook& look, std::string_view charSkinName, std::string_view weaponId,
                       std::string_view animName);
  static void LoadAnim(SkeletonPlayer& player, std::string_view charSkinName, std::string_view weaponId,
                       std::string_view animName);
  // Does nothing while the component has no skeleton.
  static void LoadAnim(SkeletonAnimation& anim, std::string_view charSkinName, std::string_view weaponId,
                       std::string_view animName);

 private:
  static bool Load(SkeletonLook& look, std::string_view charSkinName, std::string_view weaponId);
};

}  // namespace tb
