/*
 * Ties a player's lifetime to its component and forwards calls to it. Initialize builds the
 * player, enabling hands it to the AnimationSystem and disabling takes it back; registered_
 * records which of these holds, so repeated calls do nothing. Awake goes through the same
 * Initialize, then applies the starting skin and animation. Bone positions come out in skeleton
 * space and pass through the object's transform.
 */
#include "platform/anim/skeleton_animation.h"

#include "platform/anim/animation_system.h"
#include "platform/anim/skeleton_loader.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace tb {

bool SkeletonAnimation::Initialize(std::string_view path) {
  const SkeletonData* data = Skeletons::Load(path);
  if (!data) return false;
  skeletonPath.assign(path);
  Initialize(*data);
  return true;
}

void SkeletonAnimation::Initialize(const SkeletonData& data) {
  // The system holds a raw pointer to the old player, so it has to let go before the assignment
  // below destroys it.
  Unregister();
  player_ = std::make_unique<SkeletonPlayer>(data);
  // The rate is kept in the component too, so one set before Initialize, or with an earlier
  // skeleton, carries over.
  player_->timeScale = timeScale_;
  player_->state.SetOwnerName(name());
  if (isActiveAndEnabled()) Register();
}

void SkeletonAnimation::Awake() {
  // A skeleton set from code before Awake wins; the starting skin and animation are then ignored
  // as well.
  if (player_ || skeletonPath.empty()) return;
  if (!Initialize(skeletonPath)) return;
  if (!initialSkin.empty()) SetSkin(initialSkin);
  if (!initialAnimation.empty()) SetAnimation(0, initialAnimation, initialLoop);
  player_->Pose();
}

void SkeletonAnimation::OnEnable() { Register(); }
void SkeletonAnimation::OnDisable() { Unregister(); }

void SkeletonAnimation::Register() {
  if (!player_ || registered_) return;
  AnimationSystem::Of(engine()).Register(*player_);
  registered_ = true;
}

void SkeletonAnimation::Unregister() {
  if (!player_ || !registered_) return;
  if (auto* sys = engine().GetSystem<AnimationSystem>()) sys->Unregister(*player_);
  registered_ = false;
}

TrackEntry SkeletonAnimation::SetAnimation(int track, std::string_view name, bool loop) {
  if (!player_) return {};
  return player_->state.SetAnimation(track, name, loop);
}

TrackEntry SkeletonAnimation::GetCurrent(int track) const {
  if (!player_) return {};
  return player_->state.GetCurrent(track);
}

void SkeletonAnimation::ClearTrack(int track) {
  if (player_) player_->state.ClearTrack(track);
}

bool SkeletonAnimation::SetSkin(std::string_view name) { return player_ && player_->skeleton.SetSkin(name); }

bool SkeletonAnimation::SetCombinedSkin(std::string_view name, std::span<const std::string_view> parts) {
  return player_ && player_->skeleton.SetCombinedSkin(name, parts);
}

void SkeletonAnimation::SetToSetupPose() {
  if (!player_) return;
  player_->skeleton.SetToSetupPose();
  player_->skeleton.UpdateWorldTransform();
}

void SkeletonAnimation::SetTimeScale(float scale) {
  timeScale_ = scale;
  if (player_) player_->timeScale = scale;
}

int SkeletonAnimation::FindBone(std::string_view name) const {
  return player_ ? player_->skeleton.FindBone(name) : -1;
}

Matrix2D SkeletonAnimation::SkeletonToWorld() const { return transform().LocalToWorld(); }

Vector3 SkeletonAnimation::BoneWorldPosition(int bone) const {
  // A bad index yields the object's own position; TryGetBoneWorldPosition reports an unknown name
  // instead.
  if (!player_ || bone < 0 || bone >= player_->skeleton.boneCount()) return transform().position();
  Vector2 p = player_->skeleton.BoneWorldPosition(bone);
  return transform().TransformPoint({p.x, p.y, 0});
}

bool SkeletonAnimation::TryGetBoneWorldPosition(std::string_view name, Vector3& out) const {
  int bone = FindBone(name);
  if (bone < 0) return false;
  out = BoneWorldPosition(bone);
  return true;
}

}  // namespace tb
