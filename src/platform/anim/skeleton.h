#pragma once
// Skeleton: one posed instance of a SkeletonData: the local pose of its bones and slots, the
// bones' transforms in skeleton space, and the skin it wears. Skeleton space has its origin
// at the skeleton's root; the owning component maps it into the world or the interface.

#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "platform/anim/animation.h"
#include "platform/anim/skeleton_data.h"
#include "platform/core/math.h"

namespace tb {

class Skeleton {
 public:
  // The data must outlive the skeleton. Starts in the setup pose, wearing no skin (the
  // "default" skin still serves).
  explicit Skeleton(const SkeletonData& data);
  Skeleton(const Skeleton&) = delete;
  Skeleton& operator=(const Skeleton&) = delete;

  const SkeletonData& data() const { return *data_; }

  // The local pose, written by the animation state each update.
  Pose& pose() { return pose_; }
  const Pose& pose() const { return pose_; }
  const Pose& setupPose() const { return setup_; }
  void SetToSetupPose();
  void SetBonesToSetupPose();
  void SetSlotsToSetupPose();

  // Wears the data's skin of that name; false (skin unchanged, one error line) when absent.
  bool SetSkin(std::string_view name);
  // Wears `skin` (null: none); it must outlive its use here.
  void SetSkin(const Skin* skin);
  // Builds the skeleton's own skin `name` from the data's skins `parts`, in order (a later
  // part wins where two define the same attachment), and wears it. Parts the data lacks are
  // skipped with one error line each and make the result false; when none is found the skin
  // stays as it was. Reuses its storage, so rebuilding for a new weapon does not allocate.
  bool SetCombinedSkin(std::string_view name, std::span<const std::string_view> parts);
  bool SetCombinedSkin(std::string_view name, std::initializer_list<std::string_view> parts) {
    return SetCombinedSkin(name, std::span<const std::string_view>(parts.begin(), parts.size()));
  }
  const Skin* skin() const { return skin_; }
  // The worn skin's name, "" when none.
  const std::string& skinName() const;

  // The attachment a slot shows now: its current attachment name looked up in the worn
  // skin, then in the "default" skin; null when empty.
  const Attachment* GetAttachment(int slot) const;
  const Attachment* GetAttachment(int slot, int nameId) const;

  // Recomputes every bone's skeleton-space transform from the local pose.
  void UpdateWorldTransform();
  int FindBone(std::string_view name) const { return data_->FindBone(name); }
  int boneCount() const { return static_cast<int>(world_.size()); }
  // Skeleton-space transform / position / rotation (degrees) of a bone (a valid index).
  const Matrix2D& boneWorld(int bone) const { return world_[static_cast<size_t>(bone)]; }
  Vector2 BoneWorldPosition(int bone) const;
  float BoneWorldRotation(int bone) const;

 private:
  const SkeletonData* data_;
  Pose setup_;
  Pose pose_;
  std::vector<Matrix2D> world_;
  const Skin* skin_ = nullptr;
  Skin combined_;
};

}  // namespace tb
