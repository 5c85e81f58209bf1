#pragma once
// Transform: where a game object is. Local position, rotation about z (degrees) and scale,
// relative to the parent; a negative x scale mirrors the object and its children (facing).
// Accessors named like fields (position(), localScale()) read; Set... operations write.

#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace tb {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) { localPosition_ = p; }
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) { localRotation_ = degrees; }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) { localScale_ = s; }

  // World space. z adds up along the parents (it orders drawing, it is not a depth).
  Vector3 position() const;
  void SetPosition(Vector3 world);
  float rotation() const;
  void SetRotation(float worldDegrees);
  Vector3 lossyScale() const;
  void Translate(Vector3 delta) { SetPosition(position() + delta); }

  Matrix2D LocalMatrix() const;
  Matrix2D LocalToWorld() const;
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  Transform* parent() const { return parent_; }
  Transform* root();
  // Reparents; with worldPositionStays the world position is kept, else the local values.
  // A parent inside this object's own subtree is refused.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  // Direct child by name, or a path "a/b/c" of child names; null when absent.
  Transform* Find(std::string_view nameOrPath) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(1u << 30)); }
  bool IsChildOf(const Transform& other) const;  // self counts

 private:
  friend class GameObject;
  friend class Engine;
  void DetachFromParent();

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{};
  float localRotation_ = 0;
  Vector3 localScale_{1, 1, 1};
};

}  // namespace tb
