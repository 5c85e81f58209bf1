// The Box2D side of Collider2D: joining and leaving the world, and what is read straight
// from its fixtures and contacts.

#include "platform/physics/collider_2d.h"

#include "platform/core/game_object.h"
#include "platform/physics/box2d_world.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_world.h"

namespace tb {

using physics_detail::ColliderOf;
using physics_detail::ToB2;

// No exit callbacks from here: they would hand out a collider that is being destroyed.
Collider2D::~Collider2D() {
  if (world_) world_->DetachSilently(*this);
}

void Collider2D::OnEnable() { PhysicsWorld::Current().impl().Attach(*this); }

void Collider2D::OnDisable() {
  if (world_) world_->Detach(*this);
}

// Outside a world there is nothing to rebuild; Attach reads the current shape later.
void Collider2D::ShapeChanged() {
  if (world_) world_->Rebuild(*this);
}

// Changes the fixtures in place. For a pair still touching after the next step, Diff notices the
// new kind and sends an Exit of the old and an Enter of the new.
void Collider2D::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  for (b2Fixture* f : fixtures_) f->SetSensor(trigger);
  if (rigidbody_ && rigidbody_->body_) rigidbody_->body_->SetAwake(true);
}

// The contact list belongs to the body, which colliders can share, so one side must be this
// collider; it may be either. Contacts with triggers count too.
bool Collider2D::IsTouchingLayers(int layerMask) const {
  if (!body_) return false;
  for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next) {
    b2Contact* ct = e->contact;
    if (!ct->IsTouching()) continue;
    const Collider2D* a = ColliderOf(ct->GetFixtureA());
    const Collider2D* b = ColliderOf(ct->GetFixtureB());
    if (a == this && b && LayerMask::Contains(layerMask, b->gameObject().layer())) return true;
    if (b == this && a && LayerMask::Contains(layerMask, a->gameObject().layer())) return true;
  }
  return false;
}

bool Collider2D::IsTouching(const Collider2D& other) const {
  if (!body_) return false;
  for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next) {
    b2Contact* ct = e->contact;
    if (!ct->IsTouching()) continue;
    const Collider2D* a = ColliderOf(ct->GetFixtureA());
    const Collider2D* b = ColliderOf(ct->GetFixtureB());
    if ((a == this && b == &other) || (b == this && a == &other)) return true;
  }
  return false;
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
  for (const b2Fixture* f : fixtures_)
    if (f->TestPoint(ToB2(worldPoint))) return true;
  return false;
}

// Computed from the shapes themselves, not Box2D's enlarged broad-phase boxes. Shapes spanning x 0
// to 1 and 3 to 4 give x = 0, width 4. Without fixtures the result is an empty Rect.
Rect Collider2D::bounds() const {
  if (fixtures_.empty() || !body_) return {};
  b2AABB total;
  bool first = true;
  for (const b2Fixture* f : fixtures_) {
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, body_->GetTransform(), 0);
    if (first)
      total = box;
    else
      total.Combine(box);
    first = false;
  }
  return {total.lowerBound.x, total.lowerBound.y, total.upperBound.x - total.lowerBound.x,
          total.upperBound.y - total.lowerBound.y};
}

}  // namespace tb
