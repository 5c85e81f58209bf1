/*
 * Turns a local pose into bone transforms and resolves which attachment a slot shows. The setup
 * pose is built once and copied into the working pose; whoever changes bones there must call
 * UpdateWorldTransform afterwards, because the position and rotation getters read only the stored
 * matrices. The worn skin is a bare pointer, either to a skin owned elsewhere or to the skeleton's
 * own combined skin.
 */
#include "platform/anim/skeleton.h"

#include <cmath>
#include <string>

#include "platform/core/log.h"

namespace tb {

Skeleton::Skeleton(const SkeletonData& data) : data_(&data) {
  setup_.SetToSetup(data);
  pose_ = setup_;
  world_.resize(data.bones().size());
  size_t entries = 0;
  for (const auto& s : data.skins()) entries = std::max(entries, s->size());
  combined_.Reserve(entries * 2);
  UpdateWorldTransform();
}

void Skeleton::SetToSetupPose() { pose_ = setup_; }

void Skeleton::SetBonesToSetupPose() {
  for (size_t i = 0; i < pose_.bones.size(); ++i) pose_.bones[i] = setup_.bones[i];
}

void Skeleton::SetSlotsToSetupPose() {
  for (size_t i = 0; i < pose_.slots.size(); ++i) pose_.slots[i] = setup_.slots[i];
}

bool Skeleton::SetSkin(std::string_view name) {
  const Skin* s = data_->FindSkin(name);
  if (!s) {
    Log::Error("Skeleton '" + data_->name() + "' has no skin '" + std::string(name) + "'");
    return false;
  }
  skin_ = s;
  return true;
}

void Skeleton::SetSkin(const Skin* skin) { skin_ = skin; }

bool Skeleton::SetCombinedSkin(std::string_view name, std::span<const std::string_view> parts) {
  bool all = true;
  int found = 0;
  // Counts the matches before clearing anything: the combined skin may be the one being worn, so a
  // call that finds no part has to leave it intact.
  for (std::string_view part : parts)
    if (data_->FindSkin(part)) ++found;
  if (found == 0) {
    for (std::string_view part : parts)
      Log::Error("Skeleton '" + data_->name() + "' has no skin '" + std::string(part) + "'");
    return false;
  }
  combined_.Clear();
  combined_.SetName(name);
  for (std::string_view part : parts) {
    const Skin* s = data_->FindSkin(part);
    if (!s) {
      Log::Error("Skeleton '" + data_->name() + "' has no skin '" + std::string(part) + "'");
      all = false;
      continue;
    }
    combined_.AddSkin(*s);
  }
  skin_ = &combined_;
  return all;
}

const std::string& Skeleton::skinName() const {
  static const std::string kNone;
  return skin_ ? skin_->name() : kNone;
}

const Attachment* Skeleton::GetAttachment(int slot, int nameId) const {
  if (nameId < 0) return nullptr;
  if (skin_)
    if (const Attachment* a = skin_->GetAttachment(slot, nameId)) return a;
  // The default skin is skipped when it is the worn one, since that search has just failed.
  if (const Skin* d = data_->defaultSkin(); d && d != skin_) return d->GetAttachment(slot, nameId);
  return nullptr;
}

const Attachment* Skeleton::GetAttachment(int slot) const {
  return GetAttachment(slot, pose_.slots[static_cast<size_t>(slot)].attachment);
}

void Skeleton::UpdateWorldTransform() {
  const auto& bones = data_->bones();
  for (size_t i = 0; i < bones.size(); ++i) {
    const BonePose& p = pose_.bones[i];
    Matrix2D local = Matrix2D::TRS({p.x, p.y}, p.rotation, {p.scaleX, p.scaleY});
    int parent = bones[i].parent;
    // Parents come before their children, so the parent's matrix is already fresh in this same
    // pass.
    world_[i] = parent < 0 ? local : world_[static_cast<size_t>(parent)] * local;
  }
}

Vector2 Skeleton::BoneWorldPosition(int bone) const {
  const Matrix2D& m = world_[static_cast<size_t>(bone)];
  return {m.tx, m.ty};
}

float Skeleton::BoneWorldRotation(int bone) const {
  const Matrix2D& m = world_[static_cast<size_t>(bone)];
  // The angle of the bone's x axis: a = 0, b = 1 gives 90 degrees.
  return std::atan2(m.b, m.a) * Mathf::kRad2Deg;
}

}  // namespace tb
