#include "platform/physics/box2d_world.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_world.h"

namespace tb {
namespace physics_detail {
namespace {

// Box2D needs boxes a little thicker than its contact slop.
constexpr float kMinHalfExtent = 0.005f;
// Rounds of exit calls made by exit calls before we stop (a guard against ping-pong).
constexpr int kMaxFlushRounds = 32;

bool SameMatrix(const Matrix2D& x, const Matrix2D& y) {
  return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

bool PairLess(const TouchingPair& x, const TouchingPair& y) {
  return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB;
}

int ComparePairs(const TouchingPair& x, const TouchingPair& y) {
  if (x.idA != y.idA) return x.idA < y.idA ? -1 : 1;
  if (x.idB != y.idB) return x.idB < y.idB ? -1 : 1;
  return 0;
}

b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Dynamic: return b2_dynamicBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
  }
  return b2_dynamicBody;
}

template <class F>
void Guarded(const Component& c, const char* what, F&& f) {
  CallGuarded(c, what, std::forward<F>(f));
}

}  // namespace

bool LayerFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  const Collider2D* ca = ColliderOf(a);
  const Collider2D* cb = ColliderOf(b);
  if (!ca || !cb) return false;
  int la = ca->gameObject().layer(), lb = cb->gameObject().layer();
  if (la < 0 || la >= PhysicsLayer::kCount || lb < 0 || lb >= PhysicsLayer::kCount) return false;
  return (CollisionRows()[la] & (1u << lb)) != 0;
}

WorldImpl::WorldImpl() : world(b2Vec2(0, PhysicsWorld::kDefaultGravityY)) {
  world.SetContactFilter(&filter_);
  matrixVersion_ = CollisionVersion();
  bodies_.reserve(64);
  colliders_.reserve(256);
  pairs_.reserve(256);
  next_.reserve(256);
  events_.reserve(256);
  deferred_.reserve(64);
  flushing_.reserve(64);
  moving_.reserve(16);
  scratchColliders_.reserve(64);
  scratchHits_.reserve(64);
}

WorldImpl::~WorldImpl() {
  // The components outlive us only when the system is removed first: cut them loose.
  for (Collider2D* c : colliders_) {
    c->world_ = nullptr;
    c->body_ = nullptr;
    c->ownsBody_ = false;
    c->rigidbody_ = nullptr;
    c->fixtures_.clear();
    c->worldIndex_ = -1;
  }
  for (Rigidbody2D* rb : bodies_) {
    rb->world_ = nullptr;
    rb->body_ = nullptr;
    rb->worldIndex_ = -1;
  }
}

// ---- colliders and bodies --------------------------------------------------------------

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
  const GameObject& bodyObject = c.rigidbody_ ? c.rigidbody_->gameObject() : c.gameObject();
  Matrix2D chain;
  const Transform* t = &c.transform();
  while (t && &t->gameObject() != &bodyObject) {
    chain = t->LocalMatrix() * chain;
    t = t->parent();
  }
  if (!t) {
    // Moved out from under its body: go through world space.
    const Transform& bt = bodyObject.transform();
    Vector3 p = bt.position();
    Matrix2D frame = Matrix2D::TRS(p.xy(), bt.rotation(), {1, 1});
    return frame.Inverse() * c.transform().LocalToWorld();
  }
  Vector3 s = bodyObject.transform().lossyScale();
  Matrix2D scale{s.x, 0, 0, s.y, 0, 0};
  return scale * chain;
}

void WorldImpl::MakeFixtures(Collider2D& c) {
  const Matrix2D m = ShapeMatrix(c);
  c.builtMatrix_ = m;
  c.builtLayer_ = c.gameObject().layer();
  const float scaleX = std::sqrt(m.a * m.a + m.b * m.b);
  const float scaleY = std::sqrt(m.c * m.c + m.d * m.d);
  const bool axisAligned = m.b == 0 && m.c == 0;

  b2FixtureDef def;
  def.friction = c.friction_;
  def.restitution = c.bounciness_;
  def.isSensor = c.isTrigger_;
  def.density = 1;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);

  const int n = c.shapeCount();
  for (int i = 0; i < n; ++i) {
    ColliderShape s = c.shape(i);
    if (s.kind == ColliderShape::Kind::Circle) {
      if (!(s.radius > 0)) continue;
      b2CircleShape circle;
      circle.m_p = ToB2(m.Apply(s.center));
      circle.m_radius = std::max(s.radius * std::max(scaleX, scaleY), kMinHalfExtent);
      def.shape = &circle;
      c.fixtures_.push_back(c.body_->CreateFixture(&def));
      continue;
    }
    if (!(s.size.x > 0) || !(s.size.y > 0)) continue;
    b2PolygonShape poly;
    if (axisAligned) {
      float hx = std::max(std::fabs(m.a) * s.size.x * 0.5f, kMinHalfExtent);
      float hy = std::max(std::fabs(m.d) * s.size.y * 0.5f, kMinHalfExtent);
      poly.SetAsBox(hx, hy, ToB2(m.Apply(s.center)), 0);
    } else {
      Vector2 h = s.size * 0.5f;
      b2Vec2 v[4] = {ToB2(m.Apply(s.center + Vector2{-h.x, -h.y})), ToB2(m.Apply(s.center + Vector2{h.x, -h.y})),
                     ToB2(m.Apply(s.center + Vector2{h.x, h.y})), ToB2(m.Apply(s.center + Vector2{-h.x, h.y}))};
      float area = std::fabs(b2Cross(v[1] - v[0], v[3] - v[0]));
      if (area < 4 * kMinHalfExtent * kMinHalfExtent) continue;
      poly.Set(v, 4);
    }
    def.shape = &poly;
    c.fixtures_.push_back(c.body_->CreateFixture(&def));
  }
}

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
    if (ColliderOf(ct->GetFixtureA()) == &c || ColliderOf(ct->GetFixtureB()) == &c) e->other->SetAwake(true);
  }
}

void WorldImpl::RemoveFromList(Collider2D& c) {
  int i = c.worldIndex_;
  if (i < 0 || i >= static_cast<int>(colliders_.size()) || colliders_[i] != &c) return;
  colliders_[i] = colliders_.back();
  colliders_[i]->worldIndex_ = i;
  colliders_.pop_back();
  c.worldIndex_ = -1;
}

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
    ApplyMass(*rb);
    rb->body_->SetAwake(true);
  }
  c.worldIndex_ = static_cast<int>(colliders_.size());
  colliders_.push_back(&c);
}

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

void WorldImpl::Rebuild(Collider2D& c) {
  if (c.world_ != this || !c.body_) return;
  WakeTouching(c);
  if (c.ownsBody_) {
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
  rb.body_ = world.CreateBody(&def);
  rb.world_ = this;
  rb.worldIndex_ = static_cast<int>(bodies_.size());
  bodies_.push_back(&rb);

  // Colliders already in the world that belong to this body now move onto it.
  ++batchDepth_;
  moving_.clear();
  for (Collider2D* c : colliders_)
    if (c->rigidbody_ != &rb && FindBodyFor(*c) == &rb) moving_.push_back(c);
  for (size_t i = 0; i < moving_.size(); ++i) {
    Collider2D* c = moving_[i];
    Detach(*c);
    Attach(*c);
  }
  moving_.clear();
  ApplyMass(rb);
  --batchDepth_;
  FlushIfIdle();
}

void WorldImpl::RemoveBody(Rigidbody2D& rb) {
  if (!rb.body_ || rb.world_ != this) return;
  rb.velocity_ = FromB2(rb.body_->GetLinearVelocity());
  rb.angularVelocity_ = rb.body_->GetAngularVelocity() * Mathf::kRad2Deg;
  ++batchDepth_;
  moving_.clear();
  for (Collider2D* c : colliders_)
    if (c->rigidbody_ == &rb) moving_.push_back(c);
  // Detach reorders colliders_, not moving_.
  for (Collider2D* c : moving_) Detach(*c);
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
  // Colliders whose object stays active carry on, on a parent's body or as static ones.
  for (Collider2D* c : moving_)
    if (c->isActiveAndEnabled() && c->gameObject().activeInHierarchy()) Attach(*c);
  moving_.clear();
  --batchDepth_;
  FlushIfIdle();
}

void WorldImpl::RemoveBodySilently(Rigidbody2D& rb) {
  if (!rb.body_ || rb.world_ != this) return;
  moving_.clear();
  for (Collider2D* c : colliders_)
    if (c->rigidbody_ == &rb) moving_.push_back(c);
  for (Collider2D* c : moving_) DetachSilently(*c);
  moving_.clear();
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

void WorldImpl::EndBodyContacts(Rigidbody2D& rb) {
  ++batchDepth_;
  for (Collider2D* c : colliders_)
    if (c->rigidbody_ == &rb) EndContactsOf(*c);
  --batchDepth_;
  FlushIfIdle();
}

// ---- the step --------------------------------------------------------------------------

void WorldImpl::SyncTransforms() {
  for (Rigidbody2D* rb : bodies_) {
    const Transform& t = rb->transform();
    Vector2 p = t.position().xy();
    float r = t.rotation();
    if (p == rb->writtenPosition_ && r == rb->writtenRotation_) continue;
    rb->writtenPosition_ = p;
    rb->writtenRotation_ = r;
    rb->body_->SetTransform(ToB2(p), r * Mathf::kDeg2Rad);
    rb->body_->SetAwake(true);
  }
  const bool refilterAll = matrixVersion_ != CollisionVersion();
  matrixVersion_ = CollisionVersion();
  // Rebuild cannot add or remove colliders, so indexing stays valid.
  for (size_t i = 0; i < colliders_.size(); ++i) {
    Collider2D& c = *colliders_[i];
    if (c.ownsBody_ && c.body_) {
      const Transform& t = c.transform();
      Vector2 p = t.position().xy();
      float r = t.rotation();
      if (p != c.bodyPosition_ || r != c.bodyRotation_) {
        c.bodyPosition_ = p;
        c.bodyRotation_ = r;
        c.body_->SetTransform(ToB2(p), r * Mathf::kDeg2Rad);
      }
    }
    if (!SameMatrix(ShapeMatrix(c), c.builtMatrix_)) Rebuild(c);
    int layer = c.gameObject().layer();
    if (refilterAll || layer != c.builtLayer_) {
      c.builtLayer_ = layer;
      for (b2Fixture* f : c.fixtures_) f->Refilter();
    }
  }
}

void WorldImpl::WriteBack() {
  for (Rigidbody2D* rb : bodies_) {
    b2Body* body = rb->body_;
    if (body->GetType() == b2_staticBody || !body->IsEnabled()) continue;
    Transform& t = rb->transform();
    const b2Vec2& p = body->GetPosition();
    if (p.x != rb->writtenPosition_.x || p.y != rb->writtenPosition_.y) {
      t.SetPosition({p.x, p.y, t.position().z});
      rb->writtenPosition_ = t.position().xy();
    }
    if (!body->IsFixedRotation()) {
      float deg = body->GetAngle() * Mathf::kRad2Deg;
      if (deg != rb->writtenRotation_) {
        t.SetRotation(deg);
        rb->writtenRotation_ = t.rotation();
      }
    }
  }
}

void WorldImpl::CollectPairs() {
  next_.clear();
  for (b2Contact* ct = world.GetContactList(); ct; ct = ct->GetNext()) {
    if (!ct->IsTouching()) continue;
    b2Fixture* fa = ct->GetFixtureA();
    b2Fixture* fb = ct->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b || a == b) continue;
    TouchingPair p;
    p.trigger = fa->IsSensor() || fb->IsSensor();
    bool swap = a->GetInstanceID() > b->GetInstanceID();
    if (!p.trigger) {
      b2WorldManifold wm;
      ct->GetWorldManifold(&wm);
      p.pointCount = std::min(ct->GetManifold()->pointCount, 2);
      for (int i = 0; i < p.pointCount; ++i) {
        p.points[i] = wm.points[i];
        p.separations[i] = wm.separations[i];
      }
      p.normal = swap ? -wm.normal : wm.normal;
    }
    if (swap) std::swap(a, b);
    p.a = a;
    p.b = b;
    p.idA = a->GetInstanceID();
    p.idB = b->GetInstanceID();
    next_.push_back(p);
  }
  std::sort(next_.begin(), next_.end(), PairLess);
  // A collider of several shapes makes one pair per shape: fold them.
  size_t out = 0;
  for (size_t i = 0; i < next_.size(); ++i) {
    if (out > 0 && ComparePairs(next_[out - 1], next_[i]) == 0) {
      TouchingPair& kept = next_[out - 1];
      kept.trigger = kept.trigger || next_[i].trigger;
      for (int k = 0; k < next_[i].pointCount && kept.pointCount < 2; ++k) {
        kept.points[kept.pointCount] = next_[i].points[k];
        kept.separations[kept.pointCount] = next_[i].separations[k];
        ++kept.pointCount;
      }
      continue;
    }
    next_[out++] = next_[i];
  }
  next_.resize(out);
}

void WorldImpl::Diff() {
  events_.clear();
  size_t i = 0, j = 0;
  while (i < pairs_.size() || j < next_.size()) {
    int cmp = i == pairs_.size() ? 1 : j == next_.size() ? -1 : ComparePairs(pairs_[i], next_[j]);
    if (cmp < 0) {
      if (pairs_[i].announced) events_.push_back({ContactKind::Exit, pairs_[i]});
      ++i;
    } else if (cmp > 0) {
      next_[j].announced = false;
      events_.push_back({ContactKind::Enter, next_[j]});
      ++j;
    } else {
      if (pairs_[i].trigger != next_[j].trigger) {
        if (pairs_[i].announced) events_.push_back({ContactKind::Exit, pairs_[i]});
        next_[j].announced = false;
        events_.push_back({ContactKind::Enter, next_[j]});
      } else {
        next_[j].announced = pairs_[i].announced;
        events_.push_back({pairs_[i].announced ? ContactKind::Stay : ContactKind::Enter, next_[j]});
      }
      ++i;
      ++j;
    }
  }
  pairs_.swap(next_);
}

TouchingPair* WorldImpl::FindPair(int idA, int idB) {
  TouchingPair key;
  key.idA = idA;
  key.idB = idB;
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key, PairLess);
  if (it == pairs_.end() || it->idA != idA || it->idB != idB) return nullptr;
  return &*it;
}

void WorldImpl::EndContactsOf(const Collider2D& c) {
  for (const TouchingPair& p : pairs_)
    if ((p.a == &c || p.b == &c) && p.announced) {
      ContactEvent e{ContactKind::Exit, p};
      e.pair.pointCount = 0;
      deferred_.push_back(e);
    }
  std::erase_if(pairs_, [&](const TouchingPair& p) { return p.a == &c || p.b == &c; });
}

void WorldImpl::FlushIfIdle() {
  if (batchDepth_ > 0 || delivering_) return;
  delivering_ = true;
  for (int round = 0; round < kMaxFlushRounds && !deferred_.empty(); ++round) {
    flushing_.swap(deferred_);
    for (const ContactEvent& e : flushing_) Deliver(e);
    flushing_.clear();
  }
  if (!deferred_.empty()) {
    Log::Error("Physics: exit callbacks kept causing more exits; dropped " + std::to_string(deferred_.size()));
    deferred_.clear();
  }
  delivering_ = false;
}

void WorldImpl::DeliverStep() {
  delivering_ = true;
  for (size_t k = 0; k < events_.size(); ++k) {
    const ContactEvent& e = events_[k];
    if (e.kind != ContactKind::Exit) {
      // Skip pairs that ended while earlier callbacks ran.
      TouchingPair* live = FindPair(e.pair.idA, e.pair.idB);
      if (!live || live->a != e.pair.a || live->b != e.pair.b) continue;
      if (e.kind == ContactKind::Enter) live->announced = true;
    }
    Deliver(e);
  }
  events_.clear();
  delivering_ = false;
  FlushIfIdle();
}

void WorldImpl::Deliver(const ContactEvent& e) {
  SendTo(*e.pair.a, *e.pair.b, e, true);
  if (e.kind != ContactKind::Exit) {
    TouchingPair* live = FindPair(e.pair.idA, e.pair.idB);
    if (!live || live->a != e.pair.a || live->b != e.pair.b) return;
  }
  SendTo(*e.pair.b, *e.pair.a, e, false);
}

void WorldImpl::SendTo(Collider2D& self, Collider2D& other, const ContactEvent& e, bool selfIsA) {
  GameObject& obj = self.gameObject();
  if (!obj.activeInHierarchy()) return;
  const bool trigger = e.pair.trigger;
  Collision2D col;
  if (!trigger) {
    col.collider = &other;
    col.otherCollider = &self;
    col.rigidbody = other.attachedRigidbody();
    // The step has already resolved the impact: report the speeds the bodies came in with.
    auto speed = [&](const Collider2D& c) {
      const Rigidbody2D* rb = c.rigidbody_;
      if (!rb || !rb->body_) return Vector2{};
      return inStep_ ? rb->preStepVelocity_ : FromB2(rb->body_->GetLinearVelocity());
    };
    col.relativeVelocity = speed(other) - speed(self);
    col.contactCount = e.kind == ContactKind::Exit ? 0 : e.pair.pointCount;
    // The pair's normal runs from a to b; ours points from the other collider into us.
    Vector2 n = FromB2(e.pair.normal);
    if (selfIsA) n = -n;
    for (int i = 0; i < col.contactCount; ++i)
      col.contacts[i] = {FromB2(e.pair.points[i]), n, e.pair.separations[i]};
  }
  const auto& comps = obj.components();
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (!c->isActiveAndEnabled() || c->isDestroying()) continue;
    switch (e.kind) {
      case ContactKind::Enter:
        if (trigger)
          Guarded(*c, "OnTriggerEnter2D", [&] { c->OnTriggerEnter2D(other); });
        else
          Guarded(*c, "OnCollisionEnter2D", [&] { c->OnCollisionEnter2D(col); });
        break;
      case ContactKind::Stay:
        if (trigger)
          Guarded(*c, "OnTriggerStay2D", [&] { c->OnTriggerStay2D(other); });
        else
          Guarded(*c, "OnCollisionStay2D", [&] { c->OnCollisionStay2D(col); });
        break;
      case ContactKind::Exit:
        if (trigger)
          Guarded(*c, "OnTriggerExit2D", [&] { c->OnTriggerExit2D(other); });
        else
          Guarded(*c, "OnCollisionExit2D", [&] { c->OnCollisionExit2D(col); });
        break;
    }
    if (!obj.activeInHierarchy()) return;
  }
}

void WorldImpl::Step(float dt, int velocityIterations, int positionIterations) {
  SyncTransforms();
  for (Rigidbody2D* rb : bodies_) rb->preStepVelocity_ = FromB2(rb->body_->GetLinearVelocity());
  world.Step(dt, velocityIterations, positionIterations);
  WriteBack();
  CollectPairs();
  Diff();
  inStep_ = true;
  DeliverStep();
  inStep_ = false;
}

// ---- queries ---------------------------------------------------------------------------

namespace {

bool Accepts(const b2Fixture* f, int layerMask) {
  const Collider2D* c = ColliderOf(f);
  if (!c) return false;
  if (!Physics2D::queriesHitTriggers && f->IsSensor()) return false;
  return LayerMask::Contains(layerMask, c->gameObject().layer());
}

bool IdLess(const Collider2D* x, const Collider2D* y) { return x->GetInstanceID() < y->GetInstanceID(); }

class OverlapQuery final : public b2QueryCallback {
 public:
  OverlapQuery(const b2Shape& shape, int mask, std::vector<Collider2D*>& out) : shape_(shape), mask_(mask), out_(out) {
    identity_.SetIdentity();
  }
  bool ReportFixture(b2Fixture* f) override {
    if (!Accepts(f, mask_)) return true;
    if (b2TestOverlap(&shape_, 0, f->GetShape(), 0, identity_, f->GetBody()->GetTransform()))
      out_.push_back(ColliderOf(f));
    return true;
  }

 private:
  const b2Shape& shape_;
  int mask_;
  std::vector<Collider2D*>& out_;
  b2Transform identity_;
};

class RayQuery final : public b2RayCastCallback {
 public:
  RayQuery(int mask, float length, std::vector<RaycastHit2D>& out) : mask_(mask), length_(length), out_(out) {}
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    if (!Accepts(f, mask_)) return -1;
    RaycastHit2D hit;
    hit.collider = ColliderOf(f);
    hit.point = FromB2(point);
    hit.normal = FromB2(normal);
    hit.fraction = fraction;
    hit.distance = fraction * length_;
    out_.push_back(hit);
    return 1;
  }

 private:
  int mask_;
  float length_;
  std::vector<RaycastHit2D>& out_;
};

class PointQuery final : public b2QueryCallback {
 public:
  PointQuery(b2Vec2 p, Vector2 against, int mask, std::vector<RaycastHit2D>& out)
      : p_(p), against_(against), mask_(mask), out_(out) {}
  bool ReportFixture(b2Fixture* f) override {
    if (!Accepts(f, mask_) || !f->TestPoint(p_)) return true;
    RaycastHit2D hit;
    hit.collider = ColliderOf(f);
    hit.point = FromB2(p_);
    hit.normal = against_;
    out_.push_back(hit);
    return true;
  }

 private:
  b2Vec2 p_;
  Vector2 against_;
  int mask_;
  std::vector<RaycastHit2D>& out_;
};

}  // namespace

void WorldImpl::Overlap(const b2Shape& shape, int layerMask, std::vector<Collider2D*>& out) {
  out.clear();
  b2Transform identity;
  identity.SetIdentity();
  b2AABB box;
  shape.ComputeAABB(&box, identity, 0);
  OverlapQuery query(shape, layerMask, out);
  world.QueryAABB(&query, box);
  std::sort(out.begin(), out.end(), IdLess);
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

void WorldImpl::RayAll(Vector2 origin, Vector2 direction, float distance, int layerMask,
                       std::vector<RaycastHit2D>& out) {
  out.clear();
  Vector2 dir = direction.Normalized();
  if (dir == Vector2{} || !(distance > 0)) return;
  float length = std::isfinite(distance) ? std::min(distance, Physics2D::kMaxRayDistance) : Physics2D::kMaxRayDistance;
  RayQuery ray(layerMask, length, out);
  world.RayCast(&ray, ToB2(origin), ToB2(origin + dir * length));
  if (Physics2D::queriesStartInColliders) {
    PointQuery inside(ToB2(origin), -dir, layerMask, out);
    b2AABB box;
    box.lowerBound = ToB2(origin - Vector2{0.001f, 0.001f});
    box.upperBound = ToB2(origin + Vector2{0.001f, 0.001f});
    world.QueryAABB(&inside, box);
  }
  // Each collider once, at its nearest hit; then nearest first.
  std::sort(out.begin(), out.end(), [](const RaycastHit2D& x, const RaycastHit2D& y) {
    int ix = x.collider->GetInstanceID(), iy = y.collider->GetInstanceID();
    return ix != iy ? ix < iy : x.fraction < y.fraction;
  });
  out.erase(std::unique(out.begin(), out.end(),
                        [](const RaycastHit2D& x, const RaycastHit2D& y) { return x.collider == y.collider; }),
            out.end());
  std::sort(out.begin(), out.end(), [](const RaycastHit2D& x, const RaycastHit2D& y) {
    if (x.fraction != y.fraction) return x.fraction < y.fraction;
    return x.collider->GetInstanceID() < y.collider->GetInstanceID();
  });
}

}  // namespace physics_detail

// ---- PhysicsWorld ----------------------------------------------------------------------

namespace {
Engine* cachedEngine = nullptr;
PhysicsWorld* cachedWorld = nullptr;
}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<physics_detail::WorldImpl>()) {}

PhysicsWorld::~PhysicsWorld() {
  if (cachedWorld == this) {
    cachedWorld = nullptr;
    cachedEngine = nullptr;
  }
}

PhysicsWorld* PhysicsWorld::CurrentOrNull() {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return nullptr;
  if (engine == cachedEngine && cachedWorld) return cachedWorld;
  PhysicsWorld* w = engine->GetSystem<PhysicsWorld>();
  if (w) {
    cachedEngine = engine;
    cachedWorld = w;
  }
  return w;
}

PhysicsWorld& PhysicsWorld::Current() {
  if (PhysicsWorld* w = CurrentOrNull()) return *w;
  PhysicsWorld& w = Engine::Current().AddSystem<PhysicsWorld>();
  cachedEngine = &Engine::Current();
  cachedWorld = &w;
  return w;
}

void PhysicsWorld::OnFixedStep(float fixedDelta) { Step(fixedDelta); }

void PhysicsWorld::Step(float dt) { impl_->Step(dt, velocityIterations, positionIterations); }

void PhysicsWorld::SyncTransforms() { impl_->SyncTransforms(); }

Vector2 PhysicsWorld::gravity() const { return physics_detail::FromB2(impl_->world.GetGravity()); }

void PhysicsWorld::SetGravity(Vector2 g) { impl_->world.SetGravity(physics_detail::ToB2(g)); }

int PhysicsWorld::bodyCount() const { return impl_->bodyCount(); }
int PhysicsWorld::colliderCount() const { return impl_->colliderCount(); }
int PhysicsWorld::contactCount() const { return impl_->pairCount(); }

}  // namespace tb
