/*
 * Forwards the static Physics2D calls to the PhysicsWorld of the current engine. Single-result and
 * caller-buffer queries gather the full result in a scratch list owned by that world, then take
 * its front or copy a prefix; the All forms fill the caller's vector directly. The scratch lists
 * are shared, so each such query replaces what the last one of its kind left there.
 */
#include "platform/physics/physics_2d.h"

#include <algorithm>

#include "platform/core/transform.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world.h"

namespace tb {
namespace {

// The first of a full query's results; the list is the world's, reused.
Collider2D* FirstOf(const std::vector<Collider2D*>& found) { return found.empty() ? nullptr : found.front(); }

template <class T>
int CopyInto(const std::vector<T>& found, std::span<T> results) {
  // Results beyond the buffer are cut off: 5 found with room for 3 copies the first 3 and returns
  // 3, so a return equal to the buffer's size may mean more were found.
  size_t n = std::min(found.size(), results.size());
  std::copy_n(found.begin(), n, results.begin());
  return static_cast<int>(n);
}

}  // namespace

// A miss has no collider, so this gives null instead of dereferencing it.
Transform* RaycastHit2D::transform() const { return collider ? &collider->transform() : nullptr; }
Rigidbody2D* RaycastHit2D::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

Vector2 Physics2D::gravity() { return PhysicsWorld::Current().gravity(); }
void Physics2D::SetGravity(Vector2 gravity) { PhysicsWorld::Current().SetGravity(gravity); }

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, int layerMask) {
  PhysicsWorld& world = PhysicsWorld::Current();
  world.OverlapCircle(center, radius, layerMask, world.scratchColliders());
  // Overlaps come in creation order, so the front is the earliest-created match, not the nearest.
  return FirstOf(world.scratchColliders());
}

int Physics2D::OverlapCircle(Vector2 center, float radius, std::span<Collider2D*> results, int layerMask) {
  PhysicsWorld& world = PhysicsWorld::Current();
  world.OverlapCircle(center, radius, layerMask, world.scratchColliders());
  return CopyInto(world.scratchColliders(), results);
}

void Physics2D::OverlapCircleAll(Vector2 center, float radius, int layerMask, std::vector<Collider2D*>& results) {
  PhysicsWorld::Current().OverlapCircle(center, radius, layerMask, results);
}

Collider2D* Physics2D::OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask) {
  PhysicsWorld& world = PhysicsWorld::Current();
  world.OverlapBox(center, size, angle, layerMask, world.scratchColliders());
  return FirstOf(world.scratchColliders());
}

int Physics2D::OverlapBox(Vector2 center, Vector2 size, float angle, std::span<Collider2D*> results, int layerMask) {
  PhysicsWorld& world = PhysicsWorld::Current();
  world.OverlapBox(center, size, angle, layerMask, world.scratchColliders());
  return CopyInto(world.scratchColliders(), results);
}

void Physics2D::OverlapBoxAll(Vector2 center, Vector2 size, float angle, int layerMask,
                              std::vector<Collider2D*>& results) {
  PhysicsWorld::Current().OverlapBox(center, size, angle, layerMask, results);
}

// The radius acts as a tolerance: a point within 0.0005 units outside an edge also counts.
Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
  // A tiny circle: the physics library's overlap test is what tells "inside" for every shape.
  return OverlapCircle(point, 0.0005f, layerMask);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  PhysicsWorld& world = PhysicsWorld::Current();
  world.RaycastAll(origin, direction, distance, layerMask, world.scratchHits());
  // Hits are sorted by distance, so the front is the nearest; a miss yields a default hit, which
  // tests false.
  return world.scratchHits().empty() ? RaycastHit2D{} : world.scratchHits().front();
}

int Physics2D::Raycast(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results, float distance,
                       int layerMask) {
  PhysicsWorld& world = PhysicsWorld::Current();
  world.RaycastAll(origin, direction, distance, layerMask, world.scratchHits());
  // Copying from the sorted list keeps the nearest hits when the buffer is too small.
  return CopyInto(world.scratchHits(), results);
}

void Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask,
                           std::vector<RaycastHit2D>& results) {
  PhysicsWorld::Current().RaycastAll(origin, direction, distance, layerMask, results);
}

void Physics2D::SyncTransforms() { PhysicsWorld::Current().SyncTransforms(); }

}  // namespace tb
