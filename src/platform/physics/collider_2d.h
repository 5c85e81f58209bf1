#pragma once
// Collider2D: the shape of an object for contacts and queries. A collider hangs on the
// nearest enabled Rigidbody2D of its object or its parents; without one it is static where
// its object stands. It joins the world when enabled on an active object and leaves it when
// disabled, deactivated or destroyed; leaving ends its contacts with exit callbacks to the
// objects still in the world (at once, not at the next step).
//
// Contacts are reported after each physics step to the components of the collider's own
// object (not to a parent holding the body): OnTriggerEnter2D/Stay2D/Exit2D when either
// collider is a trigger, OnCollisionEnter2D/Stay2D/Exit2D otherwise. Shapes follow the
// object's transform (position, rotation and scale; a negative x scale mirrors the offset).
// A kinematic body's colliders meet dynamic bodies only; static colliders never meet
// each other.

#include <array>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

class b2Body;
class b2Fixture;

namespace tb {

class Rigidbody2D;
class Collider2D;
namespace physics_detail {
class WorldImpl;
}

struct ContactPoint2D {
  Vector2 point;
  // Points away from the other collider, into this one.
  Vector2 normal;
  // Negative when the shapes overlap.
  float separation = 0;
};

// What a collision callback receives: the other collider, this object's collider, and the
// contact as it stood after the step (no points on exit).
struct Collision2D {
  Collider2D* collider = nullptr;       // the other object's collider
  Collider2D* otherCollider = nullptr;  // this object's collider
  Rigidbody2D* rigidbody = nullptr;     // the other collider's body, null when static
  Vector2 relativeVelocity;             // the other body's velocity minus this one's
  int contactCount = 0;
  std::array<ContactPoint2D, 2> contacts{};

  GameObject& gameObject() const;  // the other object
  Transform& transform() const;
};

// One shape of a collider, in its object's local space (the offset already applied).
struct ColliderShape {
  enum class Kind { Box, Circle };
  Kind kind = Kind::Box;
  Vector2 center;
  Vector2 size;       // boxes
  float radius = 0;   // circles
};

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 offset);
  // Mixed with the other collider's as sqrt(a * b): one frictionless side is enough.
  float friction() const { return friction_; }
  void SetFriction(float friction);
  // 0 = no bounce, 1 = full bounce; the larger of the two wins.
  float bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);

  // The body this collider moves with, or null when static (or not in the world).
  Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
  bool inWorld() const { return !fixtures_.empty(); }

  // Touching as of the last step (triggers included).
  bool IsTouchingLayers(int layerMask = -1) const;
  bool IsTouching(const Collider2D& other) const;
  bool OverlapPoint(Vector2 worldPoint) const;
  // World bounding box of the shapes; zero size when not in the world.
  Rect bounds() const;

  virtual int shapeCount() const = 0;
  virtual ColliderShape shape(int index) const = 0;

  void OnEnable() final;
  void OnDisable() final;

 protected:
  Collider2D() = default;
  // A subclass calls this when its geometry changed.
  void ShapeChanged();

 private:
  friend class physics_detail::WorldImpl;
  friend class Rigidbody2D;

  bool isTrigger_ = false;
  Vector2 offset_;
  float friction_ = 0.4f;
  float bounciness_ = 0;

  physics_detail::WorldImpl* world_ = nullptr;
  b2Body* body_ = nullptr;   // the rigidbody's body, or our own static one
  bool ownsBody_ = false;
  Rigidbody2D* rigidbody_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
  Matrix2D builtMatrix_;     // local space to body space when the fixtures were made
  int builtLayer_ = -1;
  int worldIndex_ = -1;
  Vector2 bodyPosition_;     // pose of an own static body, to spot script moves
  float bodyRotation_ = 0;
};

}  // namespace tb
