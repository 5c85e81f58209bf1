#pragma once
// SkeletonHost: what the world skeleton (SkeletonAnimation) and the interface skeleton
// (SkeletonGraphic) share: the skeleton and its animation state, skins, bones and playback
// rate, and the registration with the AnimationSystem while the component is enabled.
//
// Before a skeleton is set every call is a harmless no-op: lookups give -1 or empty
// entries, as the game expects of a missing asset.

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/anim/skeleton_mesh.h"
#include "platform/anim/skeleton_player.h"

namespace tb {

class Component;
class DrawContext;
class Engine;

class SkeletonHost {
 public:
  // Editor data, read when the component awakes with no skeleton set yet: the asset, the
  // skin it starts in, and the animation it starts playing ("" for none).
  std::string skeletonPath;
  std::string initialSkin;
  std::string initialAnimation;
  bool initialLoop = true;

  bool valid() const { return player_ != nullptr; }
  SkeletonPlayer* player() const { return player_.get(); }
  const SkeletonData* skeletonData() const { return player_ ? &player_->skeleton.data() : nullptr; }
  // Valid only when valid().
  Skeleton& skeleton() const { return player_->skeleton; }
  AnimationState& state() const { return player_->state; }

  // Track 0 only; see AnimationState.
  TrackEntry SetAnimation(int track, std::string_view name, bool loop);
  TrackEntry GetCurrent(int track = 0) const;
  void ClearTrack(int track = 0);
  bool SetSkin(std::string_view name);
  // Builds and wears the skin `name` from the data's skins `parts` (see Skeleton).
  bool SetCombinedSkin(std::string_view name, std::span<const std::string_view> parts);
  // Back to the setup pose at once (the animation, if any, poses it again next update).
  void SetToSetupPose();
  void SetSlotsToSetupPose();

  // Playback rate (1 normal, 0.25 a quarter, 2 double).
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale);

  // Bone index by name, -1 when missing.
  int FindBone(std::string_view name) const;

 protected:
  SkeletonHost() = default;
  ~SkeletonHost();

  bool HostInitialize(Component& self, std::string_view path);
  void HostInitialize(Component& self, const SkeletonData& data);
  // At Awake: the editor data, when nothing was set before.
  void HostAwake(Component& self);
  void HostEnable(Component& self);
  void HostDisable(Component& self);
  // Draws the posed skeleton; `toSpace` maps skeleton space into the context's current space.
  void HostDraw(DrawContext& context, const Matrix2D& toSpace, Color tint);
  // Builds the mesh of the pose now and makes room for larger ones (see Drawable::Prepare).
  void HostPrepare(DrawContext& context, const Matrix2D& toSpace);
  virtual bool UsesUnscaledTime() const { return false; }

 private:
  std::unique_ptr<SkeletonPlayer> player_;
  SkeletonMesh mesh_;
  Engine* engine_ = nullptr;
  float timeScale_ = 1;
  bool registered_ = false;
};

}  // namespace tb
