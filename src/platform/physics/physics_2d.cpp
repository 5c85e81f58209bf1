#include "platform/physics/physics_2d.h"

#include <algorithm>

#include "platform/physics/box2d_world.h"
#include "platform/physics/physics_world.h"

namespace tb {
namespace {

physics_detail::WorldImpl& World() { return PhysicsWorld::Current().impl(); }

b2CircleShape Circle(Vector2 center, float radius) {
  b2CircleShape s;
  s.m_p = physics_detail::ToB2(center);
  s.m_radius = std::max(radius, 0.0f);
  return s;
}

b2PolygonShape Box(Vector2 center, Vector2 size, float angle) {
  b2PolygonShape s;
  s.SetAsBox(std::max(size.x * 0.5f, 0.001f), std::max(size.y * 0.5f, 0.001f), physics_detail::ToB2(center),
             angle * Mathf::kDeg2Rad);
  return s;
}

Collider2D* First(const b2Shape& shape, int mask) {
  auto& scratch = World().scratchColliders();
  World().Overlap(shape, mask, scratch);
  return scratch.empty() ? nullptr : scratch.front();
}

int Some(const b2Shape& shape, int mask, std::span<Collider2D*> results) {
  auto& scratch = World().scratchColliders();
  World().Overlap(shape, mask, scratch);
  size_t n = std::min(scratch.size(), results.size());
  std::copy_n(scratch.begin(), n, results.begin());
  return static_cast<int>(n);
}

}  // namespace

Transform* RaycastHit2D::transform() const { return collider ? &collider->transform() : nullptr; }
Rigidbody2D* RaycastHit2D::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

Vector2 Physics2D::gravity() { return PhysicsWorld::Current().gravity(); }
void Physics2D::SetGravity(Vector2 gravity) { PhysicsWorld::Current().SetGravity(gravity); }

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, int layerMask) {
  return First(Circle(center, radius), layerMask);
}

int Physics2D::OverlapCircle(Vector2 center, float radius, std::span<Collider2D*> results, int layerMask) {
  return Some(Circle(center, radius), layerMask, results);
}

void Physics2D::OverlapCircleAll(Vector2 center, float radius, int layerMask, std::vector<Collider2D*>& results) {
  World().Overlap(Circle(center, radius), layerMask, results);
}

Collider2D* Physics2D::OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask) {
  return First(Box(center, size, angle), layerMask);
}

int Physics2D::OverlapBox(Vector2 center, Vector2 size, float angle, std::span<Collider2D*> results, int layerMask) {
  return Some(Box(center, size, angle), layerMask, results);
}

void Physics2D::OverlapBoxAll(Vector2 center, Vector2 size, float angle, int layerMask,
                              std::vector<Collider2D*>& results) {
  World().Overlap(Box(center, size, angle), layerMask, results);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
  // A tiny circle: Box2D's overlap test is what tells "inside" for every shape kind.
  return First(Circle(point, 0.0005f), layerMask);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  auto& hits = World().scratchHits();
  World().RayAll(origin, direction, distance, layerMask, hits);
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

int Physics2D::Raycast(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results, float distance,
                       int layerMask) {
  auto& hits = World().scratchHits();
  World().RayAll(origin, direction, distance, layerMask, hits);
  size_t n = std::min(hits.size(), results.size());
  std::copy_n(hits.begin(), n, results.begin());
  return static_cast<int>(n);
}

void Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask,
                           std::vector<RaycastHit2D>& results) {
  World().RayAll(origin, direction, distance, layerMask, results);
}

void Physics2D::SyncTransforms() { World().SyncTransforms(); }

}  // namespace tb
