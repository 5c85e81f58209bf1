#pragma once
// Rigidbody2D: makes its object (and the colliders on it and its children) move under
// physics. The body is made when the component is enabled on an active object, at the
// object's world position and rotation, and removed when it is disabled, deactivated or
// destroyed. After each step the body's pose is written to the transform; a script that
// sets the transform moves the body at the next step (a teleport).
//
// Values set before the body exists are kept and applied when it is made. World gravity is
// (0, -9.81) times the body's gravity scale. Angles are degrees.

#include "platform/core/component.h"
#include "platform/core/math.h"

class b2Body;

namespace tb {

class Collider2D;
namespace physics_detail {
class WorldImpl;
}

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D final : public Component {
 public:
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return type_; }
  // Changing the type ends the body's contacts (exit callbacks); they begin again at the
  // next step where they still hold.
  void SetBodyType(RigidbodyType2D type);

  Vector2 velocity() const;
  void SetVelocity(Vector2 velocity);
  float angularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degreesPerSecond);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);
  // An unsimulated body stays where it is, meets nothing and is seen by no query; turning
  // simulation off ends its contacts with exit callbacks.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool simulated);
  // Continuous collision against static and dynamic bodies, for fast small objects.
  bool isBullet() const { return bullet_; }
  void SetBullet(bool bullet);
  float drag() const { return drag_; }
  void SetDrag(float drag);
  // The body's mass; until SetMass is called it comes from its colliders' areas.
  float mass() const;
  void SetMass(float mass);

  // Where the body is (the transform's pose until the body exists).
  Vector2 position() const;
  float rotation() const;

  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  bool IsAwake() const;
  void WakeUp();
  void Sleep();
  // Any of the body's colliders touching a collider on these layers, as of the last step.
  bool IsTouchingLayers(int layerMask = -1) const;
  bool inWorld() const { return body_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class physics_detail::WorldImpl;
  friend class Collider2D;

  RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
  Vector2 velocity_;
  float angularVelocity_ = 0;
  float gravityScale_ = 1;
  bool freezeRotation_ = false;
  bool simulated_ = true;
  bool bullet_ = false;
  float drag_ = 0;
  float mass_ = 0;  // 0: from the colliders

  physics_detail::WorldImpl* world_ = nullptr;
  b2Body* body_ = nullptr;
  Vector2 writtenPosition_;  // the transform pose last written or read, to spot script moves
  float writtenRotation_ = 0;
  Vector2 preStepVelocity_;  // for the impact speed collision callbacks report
  int worldIndex_ = -1;
};

}  // namespace tb
