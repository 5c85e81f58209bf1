/*
 * Steps the Box2D world, keeps it matched with the object transforms, and finds or creates the
 * world of the current engine. A step carries script-made transform changes into Box2D, simulates,
 * copies the resulting poses back, then compares touching pairs and delivers callbacks. Both
 * copies share a remembered pose for each body: a transform that differs from it at the next sync
 * was moved by something other than the simulation.
 */
#include "platform/physics/box2d_world.h"

#include "platform/core/game_object.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_world.h"

namespace tb {
namespace physics_detail {
namespace {

bool SameMatrix(const Matrix2D& x, const Matrix2D& y) {
  return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

}  // namespace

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
}

WorldImpl::~WorldImpl() {
  // The components outlive us only when the system is removed first: cut them loose.
  for (Collider2D* c : colliders_) {
    // The fixtures are freed with the world member once this destructor body ends, so the handles
    // are only dropped here. Cleared pointers keep a surviving component from reaching into freed
    // Box2D memory.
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

// ---- the step --------------------------------------------------------------------------

void WorldImpl::SyncTransforms() {
  for (Rigidbody2D* rb : bodies_) {
    const Transform& t = rb->transform();
    Vector2 p = t.position().xy();
    float r = t.rotation();
    // Skipping an untouched pose matters: SetTransform and SetAwake on every body each step would
    // stop resting bodies from ever sleeping.
    if (p == rb->writtenPosition_ && r == rb->writtenRotation_) continue;
    rb->writtenPosition_ = p;
    rb->writtenRotation_ = r;
    rb->body_->SetTransform(ToB2(p), r * Mathf::kDeg2Rad);
    rb->body_->SetAwake(true);
  }
  // Compared before the stored version is overwritten, so one matrix change refilters every
  // collider exactly once.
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
    // Comes before the layer check, so that Refilter below runs on the fixtures that remain after
    // a rebuild.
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
      // Reads the position back instead of storing p: any rounding in the transform is then part
      // of the remembered value and does not look like a script move at the next sync.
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

void WorldImpl::Step(float dt, int velocityIterations, int positionIterations) {
  SyncTransforms();
  // Must precede world.Step, because the solver changes velocities on impact: a body landing at
  // -10 may already read 0 afterwards.
  for (Rigidbody2D* rb : bodies_) rb->preStepVelocity_ = FromB2(rb->body_->GetLinearVelocity());
  world.Step(dt, velocityIterations, positionIterations);
  WriteBack();
  CollectPairs();
  Diff();
  // Set only around delivery, when world.Step has returned and Box2D is no longer locked against
  // changes.
  inStep_ = true;
  DeliverStep();
  inStep_ = false;
}

}  // namespace physics_detail

// ---- PhysicsWorld ----------------------------------------------------------------------

namespace {
Engine* cachedEngine = nullptr;
PhysicsWorld* cachedWorld = nullptr;
}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<physics_detail::WorldImpl>()) {
  scratchColliders_.reserve(64);
  scratchHits_.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
  if (cachedWorld == this) {
    cachedWorld = nullptr;
    cachedEngine = nullptr;
  }
}

PhysicsWorld* PhysicsWorld::CurrentOrNull() {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return nullptr;
  // Only a found world is cached, so an engine without one is asked again on each call and a world
  // added later is noticed.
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

bool PhysicsWorld::StartAfresh() {
  if (impl_->bodyCount() > 0 || impl_->colliderCount() > 0) return false;
  // Saved before the swap, since a new WorldImpl starts at the default: a gravity of -20 would
  // otherwise return to -9.81.
  const Vector2 g = gravity();
  impl_ = std::make_unique<physics_detail::WorldImpl>();
  SetGravity(g);
  return true;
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
