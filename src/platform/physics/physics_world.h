#pragma once
// PhysicsWorld: the engine system that owns the Box2D world of an engine. Each fixed step
// it moves bodies to transforms scripts changed, steps the world (velocity 8, position 3
// iterations), writes body poses to the transforms, and then delivers the step's trigger
// and collision callbacks. Added to the current engine on first use (the first collider or
// body enabled, the first query), or explicitly with engine.AddSystem<PhysicsWorld>().
//
// Callbacks may destroy, deactivate or move anything: they run after the step, against
// objects that still exist, and a collider that leaves the world during delivery gets no
// more enter or stay calls.

#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/physics/physics_2d.h"

namespace tb {

namespace physics_detail {
class WorldImpl;
}

class PhysicsWorld final : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The world of the current engine, added when it has none.
  static PhysicsWorld& Current();
  static PhysicsWorld* CurrentOrNull();

  // With no body or collider left in it (between scenes), starts a new Box2D world of the
  // same gravity, so what happens next does not depend on the bodies of earlier scenes (the
  // order Box2D meets its pairs in follows their history). False, changing nothing, when
  // anything is still in it.
  bool StartAfresh();

  void OnFixedStep(float fixedDelta) override;
  // One step of `dt` seconds with callbacks, as the engine does it.
  void Step(float dt);
  void SyncTransforms();

  // Every world starts with this gravity; a body feels it times its gravity scale.
  static constexpr float kDefaultGravityY = -9.81f;
  Vector2 gravity() const;
  void SetGravity(Vector2 gravity);
  int velocityIterations = 8;
  int positionIterations = 3;

  int bodyCount() const;     // Rigidbody2D bodies in the world
  int colliderCount() const;
  int contactCount() const;  // touching pairs after the last step

  // The queries behind Physics2D (its rules apply); `out` is cleared first.
  void OverlapCircle(Vector2 center, float radius, int layerMask, std::vector<Collider2D*>& out) const;
  void OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask, std::vector<Collider2D*>& out) const;
  void RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask,
                  std::vector<RaycastHit2D>& out) const;
  // Reused by the single-result and caller-buffer forms, so they allocate nothing.
  std::vector<Collider2D*>& scratchColliders() { return scratchColliders_; }
  std::vector<RaycastHit2D>& scratchHits() { return scratchHits_; }

  physics_detail::WorldImpl& impl() { return *impl_; }

 private:
  std::unique_ptr<physics_detail::WorldImpl> impl_;
  std::vector<Collider2D*> scratchColliders_;
  std::vector<RaycastHit2D> scratchHits_;
};

}  // namespace tb
