/*
 * Places a skeleton in its widget's own space: one matrix built from offset, scale and mirroring
 * serves drawing, mesh preparation and bone lookups.
 */
#include "platform/anim/skeleton_graphic.h"

namespace tb {

Matrix2D SkeletonGraphic::SkeletonToLocal() const {
  return Matrix2D::TRS(offset, 0, {flipX ? -unitsToCanvas : unitsToCanvas, unitsToCanvas});
}

bool SkeletonGraphic::TryGetBoneLocalPosition(std::string_view name, Vector2& out) const {
  int bone = FindBone(name);
  if (bone < 0) return false;
  out = SkeletonToLocal().Apply(skeleton().BoneWorldPosition(bone));
  return true;
}

void SkeletonGraphic::SetUnscaledTime(bool unscaled) {
  // Kept here as well as in the player, so a player created later picks it up through
  // UsesUnscaledTime.
  unscaledTime_ = unscaled;
  if (player()) player()->unscaledTime = unscaled;
}

void SkeletonGraphic::PrepareGraphic(DrawContext& context, const Rect&) { HostPrepare(context, SkeletonToLocal()); }

void SkeletonGraphic::DrawGraphic(DrawContext& context, const Rect& /*rect*/, float alpha) {
  HostDraw(context, SkeletonToLocal(), Effective(alpha));
}

}  // namespace tb
