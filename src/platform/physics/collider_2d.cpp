/*
 * Stores collider settings and describes each collider's geometry as local-space shapes. The
 * setters call ShapeChanged after storing a value, and shape() builds its answer from the current
 * fields on each call, so no description is kept that could go stale.
 */
#include "platform/physics/collider_2d.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/composite_collider_2d.h"

namespace tb {

GameObject& Collision2D::gameObject() const { return collider->gameObject(); }
Transform& Collision2D::transform() const { return collider->transform(); }

void Collider2D::SetOffset(Vector2 offset) {
  if (offset_ == offset) return;
  offset_ = offset;
  ShapeChanged();
}

void Collider2D::SetFriction(float friction) {
  // Clamping before the comparison means that setting -1 on a friction of 0 counts as no change.
  friction = std::max(friction, 0.0f);
  if (friction_ == friction) return;
  friction_ = friction;
  ShapeChanged();
}

void Collider2D::SetBounciness(float bounciness) {
  bounciness = std::clamp(bounciness, 0.0f, 1.0f);
  if (bounciness_ == bounciness) return;
  bounciness_ = bounciness;
  ShapeChanged();
}

// ---- shapes ----------------------------------------------------------------------------

void BoxCollider2D::SetSize(Vector2 size) {
  if (size_ == size) return;
  size_ = size;
  ShapeChanged();
}

ColliderShape BoxCollider2D::shape(int) const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = offset();
  s.size = size_;
  return s;
}

void CircleCollider2D::SetRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  ShapeChanged();
}

ColliderShape CircleCollider2D::shape(int) const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Circle;
  s.center = offset();
  s.radius = radius_;
  return s;
}

void CompositeCollider2D::SetRects(std::vector<Rect> rects) {
  rects_ = std::move(rects);
  // There is no comparison with the old rects, so every call reports a change, even with equal
  // ones.
  ShapeChanged();
}

ColliderShape CompositeCollider2D::shape(int index) const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  // An index out of range yields a default box rather than reading past rects_.
  if (index < 0 || index >= shapeCount()) return s;
  const Rect& r = rects_[index];
  s.center = offset() + r.Center();
  s.size = {r.w, r.h};
  return s;
}

}  // namespace tb
