/*
 * Keeps a rigid body component and its Box2D body in agreement. Setters store the value in the
 * component and pass it on to the body if there is one; getters prefer the live body and otherwise
 * fall back to the stored value or the transform. OnEnable hands the component to the current
 * world and OnDisable takes it out again. Angles are degrees here and radians in Box2D.
 */
#include "platform/physics/rigidbody_2d.h"

#include "platform/core/game_object.h"
#include "platform/physics/box2d_world.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_world.h"

namespace tb {

using physics_detail::ColliderOf;
using physics_detail::FromB2;
using physics_detail::ToB2;

// WorldImpl's destructor clears world_, so a component that outlives the world skips this call.
Rigidbody2D::~Rigidbody2D() {
  if (world_) world_->RemoveBodySilently(*this);
}

void Rigidbody2D::OnEnable() { PhysicsWorld::Current().impl().AddBody(*this); }

void Rigidbody2D::OnDisable() {
  if (world_) world_->RemoveBody(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type_ == type) return;
  type_ = type;
  if (!body_) return;
  body_->SetType(ToB2(type));
  // SetType makes Box2D recompute the mass from the fixtures, so ApplyMass has to come after it.
  world_->ApplyMass(*this);
  world_->EndBodyContacts(*this);
}

Vector2 Rigidbody2D::velocity() const { return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_; }

void Rigidbody2D::SetVelocity(Vector2 velocity) {
  velocity_ = velocity;
  if (body_) body_->SetLinearVelocity(ToB2(velocity));
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * Mathf::kRad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = degreesPerSecond;
  if (body_) body_->SetAngularVelocity(degreesPerSecond * Mathf::kDeg2Rad);
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (!body_) return;
  body_->SetGravityScale(scale);
  // A resting body told to fall again must wake up to do it.
  if (scale != 0) body_->SetAwake(true);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  if (body_) body_->SetFixedRotation(freeze);
}

void Rigidbody2D::SetSimulated(bool simulated) {
  if (simulated_ == simulated) return;
  simulated_ = simulated;
  if (!body_) return;
  body_->SetEnabled(simulated);
  if (!simulated) world_->EndBodyContacts(*this);
}

void Rigidbody2D::SetBullet(bool bullet) {
  bullet_ = bullet;
  if (body_) body_->SetBullet(bullet);
}

void Rigidbody2D::SetDrag(float drag) {
  drag_ = drag < 0 ? 0 : drag;
  if (body_) body_->SetLinearDamping(drag_);
}

float Rigidbody2D::mass() const {
  // Box2D keeps a mass of 0 for static and kinematic bodies, so this can differ from the stored
  // mass_.
  if (body_) return body_->GetMass();
  return mass_;
}

void Rigidbody2D::SetMass(float mass) {
  mass_ = mass > 0 ? mass : 0;
  if (world_) world_->ApplyMass(*this);
}

Vector2 Rigidbody2D::position() const {
  return body_ ? FromB2(body_->GetPosition()) : transform().position().xy();
}

float Rigidbody2D::rotation() const {
  return body_ ? body_->GetAngle() * Mathf::kRad2Deg : transform().rotation();
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  if (!body_) return;
  // An impulse changes the velocity at once, by impulse over mass: 6 on a mass of 2 adds 3. A
  // force acts over the next step instead. Both calls wake the body.
  if (mode == ForceMode2D::Impulse)
    body_->ApplyLinearImpulseToCenter(ToB2(force), true);
  else
    body_->ApplyForceToCenter(ToB2(force), true);
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
  if (body_) body_->SetAwake(true);
}

void Rigidbody2D::Sleep() {
  if (body_) body_->SetAwake(false);
}

bool Rigidbody2D::IsTouchingLayers(int layerMask) const {
  if (!body_) return false;
  for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next) {
    b2Contact* ct = e->contact;
    // Box2D lists a contact as soon as the fixtures' padded boxes overlap, so the shapes
    // themselves may still be apart. Trigger contacts count here too.
    if (!ct->IsTouching()) continue;
    // The edge's other side is the fixture not on this body.
    const b2Fixture* other = ct->GetFixtureA()->GetBody() == body_ ? ct->GetFixtureB() : ct->GetFixtureA();
    const Collider2D* c = ColliderOf(other);
    if (c && LayerMask::Contains(layerMask, c->gameObject().layer())) return true;
  }
  return false;
}

}  // namespace tb
