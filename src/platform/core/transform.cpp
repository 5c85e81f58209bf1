/*
 * Derives world placement from local values on each call by walking the parent links; no world
 * value is stored, so a changed parent shows up in its children at once. Reads go from the object
 * up to the root, and the world setters run the same walk backwards to find the local value to
 * store. SetParent ties the two together: it reads the world values, relinks, then writes them
 * back. The parent link and the parent's child list must change together, and the owning game
 * objects are told of it.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace tb {

Matrix2D Transform::LocalMatrix() const {
  return Matrix2D::TRS(localPosition_.xy(), localRotation_, {localScale_.x, localScale_.y});
}

Matrix2D Transform::LocalToWorld() const {
  Matrix2D m = LocalMatrix();
  // Each parent goes on the left, so a point passes through the child's own matrix first and the
  // root's last.
  for (const Transform* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
  return m;
}

Vector3 Transform::position() const {
  if (!parent_) return localPosition_;
  Vector2 p = parent_->LocalToWorld().Apply(localPosition_.xy());
  float z = localPosition_.z;
  // z skips the matrices and is a plain sum, untouched by scale: a child at z 1 under a parent at
  // z 2 reads 3.
  for (const Transform* t = parent_; t; t = t->parent_) z += t->localPosition_.z;
  return {p.x, p.y, z};
}

void Transform::SetPosition(Vector3 world) {
  if (!parent_) {
    localPosition_ = world;
    return;
  }
  Vector2 local = parent_->LocalToWorld().Inverse().Apply(world.xy());
  float z = world.z;
  for (const Transform* t = parent_; t; t = t->parent_) z -= t->localPosition_.z;
  localPosition_ = {local.x, local.y, z};
}

float Transform::rotation() const {
  float r = localRotation_;
  for (const Transform* p = parent_; p; p = p->parent_) r += p->localRotation_;
  return r;
}

void Transform::SetRotation(float worldDegrees) {
  localRotation_ = worldDegrees - (parent_ ? parent_->rotation() : 0.0f);
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) {
    s.x *= p->localScale_.x;
    s.y *= p->localScale_.y;
    s.z *= p->localScale_.z;
  }
  return s;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector2 p = LocalToWorld().Apply(local.xy());
  return {p.x, p.y, position().z + local.z};
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector2 p = LocalToWorld().Inverse().Apply(world.xy());
  return {p.x, p.y, world.z - position().z};
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  owner_->StructureChanged();
  parent_->owner_->StructureChanged();
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(*this)) return;
  // The world values must be read before the detach, because they depend on the old parent chain.
  Vector3 worldPos = position();
  float worldRot = rotation();
  Vector3 worldScale = lossyScale();
  DetachFromParent();
  parent_ = newParent;
  if (newParent) {
    newParent->children_.push_back(this);
    newParent->owner_->StructureChanged();
  }
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vector3 ps = newParent ? newParent->lossyScale() : Vector3{1, 1, 1};
    // A local scale is world over parent: 6 under a parent of 2 gives 3. Under a parent scale of 0
    // the world value is kept instead of dividing.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
  }
  owner_->OnParentChanged();
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index];
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : t->children_) {
      if (c->gameObject().name() == part) {
        next = c;
        // The first child of that name is followed with no backtracking to a later namesake.
        break;
      }
    }
    if (!next) return nullptr;
    t = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return t == this ? nullptr : const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) {
    owner_->SetRootOrder(index);
    return;
  }
  parent_->owner_->StructureChanged();
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  // The range is that after removal: in [a, b, c], moving a to 2 goes through [b, c] to [b, c, a].
  // SetAsLastSibling relies on this clamp.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

}  // namespace tb
