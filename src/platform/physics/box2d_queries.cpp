// Queries against the Box2D world: overlaps and rays, filtered by layer and trigger rules,
// in a deterministic order.

#include "platform/physics/box2d_world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_world.h"

namespace tb {
namespace physics_detail {
namespace {

// The common gate for the query callbacks below. A fixture whose user data holds no collider is
// skipped, sensors pass only while queriesHitTriggers is on, and the layer is read live from the
// game object.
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
    // QueryAABB reports fixtures whose broad-phase boxes overlap, and those boxes are padded, so
    // the real shapes are tested here. shape_ is already in world coordinates, hence the identity
    // transform on its side.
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
  // The return value steers Box2D's ray: -1 ignores the fixture, and 1 keeps the ray at full
  // length so that farther fixtures are still reported. Hits arrive in no set order, which is why
  // RaycastAll sorts them.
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

// Finds colliders that contain the ray's origin, since Box2D's ray cast reports no hit for a
// circle or polygon it starts inside. There is no surface point to take a normal from, so against_
// is used, and fraction and distance stay at their defaults.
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

// Colliders overlapping `shape` (placed in world space), creation order, each once.
void OverlapShape(const b2World& world, const b2Shape& shape, int layerMask, std::vector<Collider2D*>& out) {
  out.clear();
  b2Transform identity;
  identity.SetIdentity();
  b2AABB box;
  shape.ComputeAABB(&box, identity, 0);
  OverlapQuery query(shape, layerMask, out);
  world.QueryAABB(&query, box);
  std::sort(out.begin(), out.end(), IdLess);
  // unique drops only neighbouring repeats, so it relies on the sort. A collider with several
  // fixtures can be reported more than once: ids 7, 3, 7 sort to 3, 7, 7 and end as 3, 7.
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

}  // namespace
}  // namespace physics_detail

using physics_detail::ToB2;

void PhysicsWorld::OverlapCircle(Vector2 center, float radius, int layerMask, std::vector<Collider2D*>& out) const {
  b2CircleShape circle;
  circle.m_p = ToB2(center);
  circle.m_radius = std::max(radius, 0.0f);
  physics_detail::OverlapShape(impl_->world, circle, layerMask, out);
}

void PhysicsWorld::OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask,
                              std::vector<Collider2D*>& out) const {
  b2PolygonShape box;
  // SetAsBox takes half extents and radians. The floor of 0.001 keeps a flat box from becoming a
  // degenerate polygon: size (2, 0) gives half extents 1 and 0.001.
  box.SetAsBox(std::max(size.x * 0.5f, 0.001f), std::max(size.y * 0.5f, 0.001f), ToB2(center),
               angle * Mathf::kDeg2Rad);
  physics_detail::OverlapShape(impl_->world, box, layerMask, out);
}

void PhysicsWorld::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask,
                              std::vector<RaycastHit2D>& out) const {
  using physics_detail::PointQuery;
  using physics_detail::RayQuery;
  out.clear();
  Vector2 dir = direction.Normalized();
  // The negated test also rejects a NaN distance, along with zero and negative ones; out is
  // already empty by then.
  if (dir == Vector2{} || !(distance > 0)) return;
  float length = std::isfinite(distance) ? std::min(distance, Physics2D::kMaxRayDistance) : Physics2D::kMaxRayDistance;
  const b2World& world = impl_->world;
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
    // With the smallest fraction first within each id, unique keeps the nearest hit. Collider 5 at
    // 0.6 and 0.2 and collider 3 at 0.4 become 3 at 0.4 and 5 at 0.2; the last sort then puts 5
    // first.
    return ix != iy ? ix < iy : x.fraction < y.fraction;
  });
  out.erase(std::unique(out.begin(), out.end(),
                        [](const RaycastHit2D& x, const RaycastHit2D& y) { return x.collider == y.collider; }),
            out.end());
  std::sort(out.begin(), out.end(), [](const RaycastHit2D& x, const RaycastHit2D& y) {
    if (x.fraction != y.fraction) return x.fraction < y.fraction;
    // Equal fractions fall back to the id, because std::sort does not keep the order of ties.
    return x.collider->GetInstanceID() < y.collider->GetInstanceID();
  });
}

}  // namespace tb
