/*
 * Launches a pooled shot, carries out its hit and retires it. Setup arms the bullet and has
 * AimProjectile give its body a velocity, which needs the body that Awake found; from there
 * physics moves it. Touching a fighter other than the shooter spends isLive, deals the damage and
 * leads to Exploside, where ground, wall and die contacts go directly. Release ends the flight, so
 * Setup has to run again before each reuse.
 */
#include "fighters/bullet.h"

#include <cmath>

#include "common/object_pool.h"
#include "fighters/character.h"
#include "fighters/shot_trail.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/core/engine.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"

namespace tb {

void AimProjectile(Transform& t, Rigidbody2D* rb, Vector3 target, float speed) {
  Vector3 p = t.position();
  float s = p.x < target.x ? -1.0f : 1.0f;
  t.SetRotation(std::atan2(s * (target.y - p.y), s * (target.x - p.x)) * Mathf::kRad2Deg);
  Vector3 d = target - p;
  float len = d.Magnitude();
  // A target at the projectile's own position gives zero velocity instead of a division by zero.
  // An offset of (3, 4, 0) has length 5, so speed 10 gives (6, 8).
  Vector3 v = len > 0 ? d / len * speed : Vector3{};
  if (rb) rb->SetVelocity({v.x, v.y});
}

void Bullet::Awake() { rb_ = GetComponent<Rigidbody2D>(); }

void Bullet::Setup(Vector3 _target, int _instanceId, int _damage, Character* _owner) {
  target = _target;
  owner = _owner;
  instanceId = _instanceId;
  damage = _damage;
  isLive = true;
  if (anim) anim->SetAnimation(0, "gun_shoot_2", true);
  isFaceRight = transform().position().x < target.x;
  AimProjectile(transform(), rb_, target, speed);
  if (ShotTrail* trail = GetComponent<ShotTrail>()) {
    Vector3 d = target - transform().position();
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    trail->Fire(len > 0 ? Vector2{d.x / len, d.y / len} : Vector2{isFaceRight ? 1.0f : -1.0f, 0});
  }
}

void Bullet::Update() {
  Vector3 p = transform().position();
  if ((isLive && p.x < -50) || p.x > 50 || p.y > 50 || p.y < -50) {
    isLive = false;
    Release();
  }
}

void Bullet::OnTriggerEnter2D(Collider2D& other) {
  GameObject& o = other.gameObject();
  if (o.CompareTag("Player") && isLive) {
    Character* victim = o.GetComponent<Character>();
    if (!victim || victim->gameObject().GetInstanceID() == instanceId) return;
    // Cleared before the explosion starts, so a second fighter touched while it plays is not hurt.
    isLive = false;
    victim->AddHp(isFaceRight, -damage, false, owner.Get());
    victim->AttackedNormal(isFaceRight, 1, owner.Get(), false);
    Exploside();
  } else if (o.CompareTag("Ground") || o.CompareTag("Die") || o.CompareTag("Wall")) {
    Exploside();
  }
}

void Bullet::Exploside() {
  if (rb_) rb_->SetVelocity({0, 0});
  if (!anim) {
    Release();
    return;
  }
  TrackEntry e = anim->SetAnimation(0, "gun_shoot_3", false);
  // An empty entry has no completion to wait for, so the bullet goes back at once.
  if (e.empty()) {
    Release();
    return;
  }
  e.SetComplete([this](TrackEntry) { Release(); });
}

void Bullet::Release() {
  if (ObjectPool::Instance)
    ObjectPool::Instance->ReleaseObject(gameObject());
  else
    gameObject().SetActive(false);
}

}  // namespace tb
