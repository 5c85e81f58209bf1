#pragma once
// Bullet: a gun's shot. Pooled (the shooter's bulletPf); flies straight at `speed`, hurts the
// first other fighter it touches, and explodes on fighters, ground, walls and the die layer.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tb {

class Character;
class Rigidbody2D;
class SkeletonAnimation;

class Bullet final : public Component {
 public:
  SkeletonAnimation* anim = nullptr;  // "gun_shoot_2" flying, "gun_shoot_3" exploding
  Vector3 target;
  float speed = 10;
  bool isFaceRight = false;
  bool isLive = false;
  int instanceId = 0;  // the shooter's object: never hit by its own bullet
  int damage = 0;
  Ref<Character> owner;

  void Setup(Vector3 _target, int _instanceId, int _damage, Character* _owner);
  void Exploside();

  void Awake() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;

 private:
  void Release();
  Rigidbody2D* rb_ = nullptr;
};

// Rotation (degrees) and velocity of a projectile launched from `from` toward `target`: it
// faces the way it flies, whichever side that is.
void AimProjectile(Transform& t, Rigidbody2D* rb, Vector3 target, float speed);

}  // namespace tb
