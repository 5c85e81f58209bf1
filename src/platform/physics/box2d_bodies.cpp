// The bodies and fixtures of the Box2D world: colliders joining and leaving it, bodies made
// and removed, shapes rebuilt, and the mass a body carries.

#include "platform/physics/box2d_world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"

namespace tb::physics_detail {
namespace {

// Box2D needs boxes a little thicker than its contact slop.
constexpr float kMinHalfExtent = 0.005f;

}  // namespace

// Climbs from the collider's own object towards the root and returns the nearest enabled body that
// already has a Box2D body in this world. Disabled bodies are passed over, so a body further up
// can take the collider. Null means it will be static.
Rigidbody2D* WorldImpl::FindBodyFor(const Collider2D& c) const {
  for (const Transform* t = &c.transform(); t; t = t->parent()) {
    for (const auto& comp : t->gameObject().components()) {
      auto* rb = dynamic_cast<Rigidbody2D*>(comp.get());
      if (rb && rb->body_ && rb->world_ == this && rb->isActiveAndEnabled()) return rb;
    }
  }
  return nullptr;
}

// Collider space to body space: the local transforms between the collider and the body's
// object, then the body object's scale (its position and rotation are the body's own).
Matrix2D WorldImpl::ShapeMatrix(const Collider2D& c) const {
  // Without a rigidbody the collider's own object is the body object, the loop ends at once and
  // only its scale is left.
  const GameObject& bodyObject = c.rigidbody_ ? c.rigidbody_->gameObject() : c.gameObject();
  Matrix2D chain;
  const Transform* t = &c.transform();
  while (t && &t->gameObject() != &bodyObject) {
    // Parents go on the left, because their transform is applied after the child's.
    chain = t->LocalMatrix() * chain;
    t = t->parent();
  }
  if (!t) {
    // Moved out from under its body: go through world space.
    const Transform& bt = bodyObject.transform();
    Vector3 p = bt.position();
    // The frame has scale 1 because a Box2D body has none; all scale must end up in the shape.
    Matrix2D frame = Matrix2D::TRS(p.xy(), bt.rotation(), {1, 1});
    return frame.Inverse() * c.transform().LocalToWorld();
  }
  // Example: with a body object scaled (2, 1) and a child at local (3, 0), the child's origin
  // lands at (6, 0) in body space.
  Vector3 s = bodyObject.transform().lossyScale();
  Matrix2D scale{s.x, 0, 0, s.y, 0, 0};
  return scale * chain;
}

// Adds one fixture per usable shape to c.body_, which must exist, and appends them to c.fixtures_,
// which should be empty. The matrix and layer used are stored on the collider. Shapes without a
// positive size, NaN included, are skipped, so a collider can end up with no fixtures.
void WorldImpl::MakeFixtures(Collider2D& c) {
  const Matrix2D m = ShapeMatrix(c);
  c.builtMatrix_ = m;
  c.builtLayer_ = c.gameObject().layer();
  // The lengths of the transformed x and y axes, so rotation does not change them: a = 0, b = 2
  // still gives 2.
  const float scaleX = std::sqrt(m.a * m.a + m.b * m.b);
  const float scaleY = std::sqrt(m.c * m.c + m.d * m.d);
  const bool axisAligned = m.b == 0 && m.c == 0;

  b2FixtureDef def;
  def.friction = c.friction_;
  def.restitution = c.bounciness_;
  def.isSensor = c.isTrigger_;
  // Gives the shapes a mass to start from; ApplyMass then scales the total to the body's own mass
  // when one is set.
  def.density = 1;
  // Leads from a fixture back to its collider, so the fixtures must be gone before the collider
  // is.
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);

  const int n = c.shapeCount();
  for (int i = 0; i < n; ++i) {
    ColliderShape s = c.shape(i);
    if (s.kind == ColliderShape::Kind::Circle) {
      if (!(s.radius > 0)) continue;
      b2CircleShape circle;
      circle.m_p = ToB2(m.Apply(s.center));
      // A Box2D circle cannot be an ellipse, so the larger scale wins: radius 0.5 under scale (2,
      // 3) becomes 1.5.
      circle.m_radius = std::max(s.radius * std::max(scaleX, scaleY), kMinHalfExtent);
      def.shape = &circle;
      c.fixtures_.push_back(c.body_->CreateFixture(&def));
      continue;
    }
    if (!(s.size.x > 0) || !(s.size.y > 0)) continue;
    b2PolygonShape poly;
    if (axisAligned) {
      // Mirrored objects have a negative a or d, hence the absolute values.
      float hx = std::max(std::fabs(m.a) * s.size.x * 0.5f, kMinHalfExtent);
      float hy = std::max(std::fabs(m.d) * s.size.y * 0.5f, kMinHalfExtent);
      poly.SetAsBox(hx, hy, ToB2(m.Apply(s.center)), 0);
    } else {
      // A rotated or sheared box is built from its four transformed corners, as SetAsBox cannot
      // express shear.
      Vector2 h = s.size * 0.5f;
      b2Vec2 v[4] = {ToB2(m.Apply(s.center + Vector2{-h.x, -h.y})), ToB2(m.Apply(s.center + Vector2{h.x, -h.y})),
                     ToB2(m.Apply(s.center + Vector2{h.x, h.y})), ToB2(m.Apply(s.center + Vector2{-h.x, h.y}))};
      // The cross product of two adjacent edges is the area. Anything under 4 * 0.005 * 0.005 =
      // 0.0001, the smallest box allowed above, is too thin to make a polygon from.
      float area = std::fabs(b2Cross(v[1] - v[0], v[3] - v[0]));
      if (area < 4 * kMinHalfExtent * kMinHalfExtent) continue;
      poly.Set(v, 4);
    }
    def.shape = &poly;
    c.fixtures_.push_back(c.body_->CreateFixture(&def));
  }
}

// Destroying an owned body takes its fixtures with it and clears body_. On a shared body only this
// collider's fixtures go, and body_ stays set.
void WorldImpl::DestroyFixtures(Collider2D& c) {
  if (c.ownsBody_) {
    if (c.body_) world.DestroyBody(c.body_);
    c.body_ = nullptr;
  } else if (c.body_) {
    for (b2Fixture* f : c.fixtures_) c.body_->DestroyFixture(f);
  }
  c.fixtures_.clear();
}

// Box2D leaves bodies resting on a removed fixture asleep in mid-air; wake them.
void WorldImpl::WakeTouching(const Collider2D& c) {
  if (!c.body_) return;
  for (b2ContactEdge* e = c.body_->GetContactList(); e; e = e->next) {
    b2Contact* ct = e->contact;
    if (!ct->IsTouching()) continue;
    // The body may carry other colliders, so only contacts that involve this one count.
    if (ColliderOf(ct->GetFixtureA()) == &c || ColliderOf(ct->GetFixtureB()) == &c) e->other->SetAwake(true);
  }
}

// Constant-time removal: the last entry moves into the gap. Removing A from [A, B, C] leaves [C,
// B] with C at index 0. The order changes, so code looping over colliders_ must not detach as it
// goes.
void WorldImpl::RemoveFromList(Collider2D& c) {
  int i = c.worldIndex_;
  if (i < 0 || i >= static_cast<int>(colliders_.size()) || colliders_[i] != &c) return;
  colliders_[i] = colliders_.back();
  colliders_[i]->worldIndex_ = i;
  colliders_.pop_back();
  c.worldIndex_ = -1;
}

// Puts a collider into the world, on the nearest body above it or on a static body of its own
// placed at its transform. Does nothing if it is already in one.
void WorldImpl::Attach(Collider2D& c) {
  if (c.world_) return;
  Rigidbody2D* rb = FindBodyFor(c);
  c.world_ = this;
  c.rigidbody_ = rb;
  if (rb) {
    c.body_ = rb->body_;
    c.ownsBody_ = false;
  } else {
    const Transform& t = c.transform();
    b2BodyDef def;
    def.type = b2_staticBody;
    c.bodyPosition_ = t.position().xy();
    c.bodyRotation_ = t.rotation();
    def.position = ToB2(c.bodyPosition_);
    def.angle = c.bodyRotation_ * Mathf::kDeg2Rad;
    c.body_ = world.CreateBody(&def);
    c.ownsBody_ = true;
  }
  MakeFixtures(c);
  if (rb) {
    // Box2D recomputes the mass from density when a fixture is added, so the configured mass has
    // to be set again.
    ApplyMass(*rb);
    rb->body_->SetAwake(true);
  }
  c.worldIndex_ = static_cast<int>(colliders_.size());
  colliders_.push_back(&c);
}

// The order matters: waking reads the contacts that go away with the fixtures, and the fields are
// cleared before exit callbacks can run, so callbacks see a collider that has already left.
void WorldImpl::Detach(Collider2D& c) {
  if (c.world_ != this) return;
  Rigidbody2D* rb = c.rigidbody_;
  WakeTouching(c);
  DestroyFixtures(c);
  RemoveFromList(c);
  c.world_ = nullptr;
  c.body_ = nullptr;
  c.rigidbody_ = nullptr;
  c.ownsBody_ = false;
  if (rb && rb->body_) ApplyMass(*rb);
  EndContactsOf(c);
  FlushIfIdle();
}

// Like Detach but without callbacks, wake-ups or mass update. Touching pairs and queued exits
// naming the collider are erased instead of reported.
void WorldImpl::DetachSilently(Collider2D& c) {
  if (c.world_ != this) return;
  DestroyFixtures(c);
  RemoveFromList(c);
  c.world_ = nullptr;
  c.body_ = nullptr;
  c.rigidbody_ = nullptr;
  c.ownsBody_ = false;
  std::erase_if(pairs_, [&](const TouchingPair& p) { return p.a == &c || p.b == &c; });
  std::erase_if(deferred_, [&](const ContactEvent& e) { return e.pair.a == &c || e.pair.b == &c; });
}

// Makes the fixtures anew without touching pairs_, so a collider that still touches the same
// things after the next step gets Stay, not Exit and Enter.
void WorldImpl::Rebuild(Collider2D& c) {
  if (c.world_ != this || !c.body_) return;
  WakeTouching(c);
  if (c.ownsBody_) {
    // DestroyFixtures would destroy an owned body too, and MakeFixtures needs it, so only the
    // fixtures are removed.
    for (b2Fixture* f : c.fixtures_) c.body_->DestroyFixture(f);
    c.fixtures_.clear();
  } else {
    DestroyFixtures(c);
  }
  MakeFixtures(c);
  if (c.rigidbody_) {
    ApplyMass(*c.rigidbody_);
    c.rigidbody_->body_->SetAwake(true);
  }
}

// Starts from the mass Box2D derives from the shapes. A mass that is not positive keeps that
// result, or uses 1 when there are no shapes.
void WorldImpl::ApplyMass(Rigidbody2D& rb) {
  if (!rb.body_ || rb.type_ != RigidbodyType2D::Dynamic) return;
  rb.body_->ResetMassData();
  b2MassData md;
  rb.body_->GetMassData(&md);
  if (!(rb.mass_ > 0)) {
    // Box2D leaves a body without shapes massless, and a massless body ignores gravity.
    if (md.mass > 0) return;
    md.mass = 1;
    md.I = 0;
    rb.body_->SetMassData(&md);
    return;
  }
  float c2 = b2Dot(md.center, md.center);
  float ratio = md.mass > 0 ? rb.mass_ / md.mass : 1;
  float centralI = std::max(md.I - md.mass * c2, 0.0f) * ratio;
  md.mass = rb.mass_;
  md.I = centralI + rb.mass_ * c2;
  rb.body_->SetMassData(&md);
}

// Creates the Box2D body from the component's settings and transform, including the velocity
// RemoveBody saved. Angles are degrees on our side and radians in Box2D.
void WorldImpl::AddBody(Rigidbody2D& rb) {
  if (rb.body_) return;
  const Transform& t = rb.transform();
  b2BodyDef def;
  def.type = ToB2(rb.type_);
  rb.writtenPosition_ = t.position().xy();
  rb.writtenRotation_ = t.rotation();
  def.position = ToB2(rb.writtenPosition_);
  def.angle = rb.writtenRotation_ * Mathf::kDeg2Rad;
  def.linearVelocity = ToB2(rb.velocity_);
  def.angularVelocity = rb.angularVelocity_ * Mathf::kDeg2Rad;
  def.gravityScale = rb.gravityScale_;
  def.fixedRotation = rb.freezeRotation_;
  def.bullet = rb.bullet_;
  def.enabled = rb.simulated_;
  def.linearDamping = rb.drag_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  // body_ and world_ must be set before the search below, since FindBodyFor accepts only bodies
  // that have both.
  rb.body_ = world.CreateBody(&def);
  rb.world_ = this;
  rb.worldIndex_ = static_cast<int>(bodies_.size());
  bodies_.push_back(&rb);

  // Colliders already in the world that belong to this body now move onto it.
  ++batchDepth_;
  // The raised batch depth holds exit callbacks back until the move is complete, so none runs
  // while moving_ is in use.
  moving_.clear();
  for (Collider2D* c : colliders_)
    if (c->rigidbody_ != &rb && FindBodyFor(*c) == &rb) moving_.push_back(c);
  for (size_t i = 0; i < moving_.size(); ++i) {
    Collider2D* c = moving_[i];
    // Leaving ends the collider's touching pairs, so contacts that persist are reported as Exit
    // now and Enter after the next step.
    Detach(*c);
    Attach(*c);
  }
  moving_.clear();
  // Needed for a body that received no colliders, as Attach never set its mass.
  ApplyMass(rb);
  --batchDepth_;
  FlushIfIdle();
}

void WorldImpl::RemoveBody(Rigidbody2D& rb) {
  if (!rb.body_ || rb.world_ != this) return;
  // Saved so that a later AddBody carries on at the same speed.
  rb.velocity_ = FromB2(rb.body_->GetLinearVelocity());
  rb.angularVelocity_ = rb.body_->GetAngularVelocity() * Mathf::kRad2Deg;
  ++batchDepth_;
  moving_.clear();
  for (Collider2D* c : colliders_)
    if (c->rigidbody_ == &rb) moving_.push_back(c);
  // Detach reorders colliders_, not moving_.
  for (Collider2D* c : moving_) Detach(*c);
  // Must come after the detaching, which uses the body, and before the attaching, where
  // FindBodyFor would otherwise find this body again.
  DestroyBodyOf(rb);
  // Colliders whose object stays active carry on, on a parent's body or as static ones.
  for (Collider2D* c : moving_)
    if (c->isActiveAndEnabled() && c->gameObject().activeInHierarchy()) Attach(*c);
  moving_.clear();
  --batchDepth_;
  FlushIfIdle();
}

// Destroys the Box2D body and drops the body from the world's list (swap with the last).
void WorldImpl::DestroyBodyOf(Rigidbody2D& rb) {
  // Both callers detach the colliders first, because Box2D destroys remaining fixtures along with
  // the body.
  world.DestroyBody(rb.body_);
  rb.body_ = nullptr;
  rb.world_ = nullptr;
  int i = rb.worldIndex_;
  if (i >= 0 && i < static_cast<int>(bodies_.size()) && bodies_[i] == &rb) {
    bodies_[i] = bodies_.back();
    bodies_[i]->worldIndex_ = i;
    bodies_.pop_back();
  }
  rb.worldIndex_ = -1;
}

// Takes the body and its colliders out without callbacks; velocities are not saved and the
// colliders are not attached elsewhere.
void WorldImpl::RemoveBodySilently(Rigidbody2D& rb) {
  if (!rb.body_ || rb.world_ != this) return;
  moving_.clear();
  for (Collider2D* c : colliders_)
    if (c->rigidbody_ == &rb) moving_.push_back(c);
  for (Collider2D* c : moving_) DetachSilently(*c);
  moving_.clear();
  DestroyBodyOf(rb);
}

// Reports exits for the body's colliders while body and fixtures stay. Batching keeps callbacks
// from changing colliders_ during the loop.
void WorldImpl::EndBodyContacts(Rigidbody2D& rb) {
  ++batchDepth_;
  for (Collider2D* c : colliders_)
    if (c->rigidbody_ == &rb) EndContactsOf(*c);
  --batchDepth_;
  FlushIfIdle();
}

}  // namespace tb::physics_detail
