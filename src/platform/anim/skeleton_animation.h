#pragma once
// SkeletonAnimation: a skeleton in the world. The component's transform places the
// skeleton's origin; a negative x scale mirrors it (the art faces left at positive scale).
// The AnimationSystem advances it every frame by the game delta times its time scale.
//
// Before a skeleton is set (Initialize, or skeletonPath at Awake) every call is a harmless
// no-op: lookups give -1 or empty entries, as the game expects of a missing asset.

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/anim/skeleton_player.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tb {

class SkeletonAnimation final : public Component {
 public:
  // Editor data, read at Awake when no skeleton was set before: the asset, the skin it
  // starts in, and the animation it starts playing ("" for none).
  std::string skeletonPath;
  std::string initialSkin;
  std::string initialAnimation;
  bool initialLoop = true;
  // Multiplies every colour the skeleton draws.
  Color color = Color::White();

  // Loads (through the process cache) and sets the skeleton; false when it cannot be loaded.
  bool Initialize(std::string_view path);
  // Sets the skeleton; the data must outlive the component.
  void Initialize(const SkeletonData& data);
  bool valid() const { return player_ != nullptr; }

  SkeletonPlayer* player() const { return player_.get(); }
  // Valid only when valid().
  Skeleton& skeleton() const { return player_->skeleton; }
  AnimationState& state() const { return player_->state; }

  TrackEntry SetAnimation(int track, std::string_view name, bool loop);
  TrackEntry GetCurrent(int track = 0) const;
  void ClearTrack(int track = 0);
  bool SetSkin(std::string_view name);
  bool SetCombinedSkin(std::string_view name, std::span<const std::string_view> parts);
  // Bones and slots back to the setup pose at once (the animation, if any, poses them
  // again at the next update).
  void SetToSetupPose();

  // Playback rate (1 normal, 0.25 a quarter, 2 double).
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale);

  // Bone index by name, -1 when missing.
  int FindBone(std::string_view name) const;
  // World position of a bone through this object's transform (z: the object's z).
  Vector3 BoneWorldPosition(int bone) const;
  // False (out untouched) when there is no skeleton or no such bone.
  bool TryGetBoneWorldPosition(std::string_view name, Vector3& out) const;
  // Skeleton space to world.
  Matrix2D SkeletonToWorld() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Register();
  void Unregister();

  std::unique_ptr<SkeletonPlayer> player_;
  float timeScale_ = 1;
  bool registered_ = false;
};

}  // namespace tb
