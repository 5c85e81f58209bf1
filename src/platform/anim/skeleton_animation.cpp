/*
 * Maps a posed skeleton through the object's transform, for drawing and for finding bones in the
 * world, and leaves the rest to the shared host.
 */
#include "platform/anim/skeleton_animation.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace tb {

Matrix2D SkeletonAnimation::SkeletonToWorld() const { return transform().LocalToWorld(); }

Vector3 SkeletonAnimation::BoneWorldPosition(int bone) const {
  // valid() is tested first because skeleton() dereferences the player, which is null until a
  // skeleton is set.
  if (!valid() || bone < 0 || bone >= skeleton().boneCount()) return transform().position();
  Vector2 p = skeleton().BoneWorldPosition(bone);
  return transform().TransformPoint({p.x, p.y, 0});
}

bool SkeletonAnimation::TryGetBoneWorldPosition(std::string_view name, Vector3& out) const {
  int bone = FindBone(name);
  if (bone < 0) return false;
  out = BoneWorldPosition(bone);
  return true;
}

void SkeletonAnimation::Draw(DrawContext& context) { HostDraw(context, SkeletonToWorld(), color); }

void SkeletonAnimation::Prepare(DrawContext& context) { HostPrepare(context, SkeletonToWorld()); }

}  // namespace tb
