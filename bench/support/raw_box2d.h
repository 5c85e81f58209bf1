#pragma once
// The raw-Box2D side of the benchmarks that report a ratio beside the library: shapes built
// with the game's layer filters, and a listener that counts contacts as the wrapper does.

#include <box2d/box2d.h>

#include "platform/core/math.h"
#include "platform/physics/physics_2d.h"

namespace tb::bench {

class CountingListener final : public b2ContactListener {
 public:
  void BeginContact(b2Contact*) override { ++count; }
  void EndContact(b2Contact*) override { ++count; }
  long count = 0;
};

// The game's collision filter of `layer`.
inline b2Filter LayerFilter(int layer) {
  b2Filter f;
  f.categoryBits = static_cast<uint16>(1u << layer);
  f.maskBits = static_cast<uint16>(Physics2D::GetLayerCollisionMask(layer) & 0xffff);
  return f;
}

inline void AddBox(b2Body* body, Vector2 center, Vector2 size, int layer, bool sensor, float friction) {
  b2PolygonShape box;
  box.SetAsBox(size.x / 2, size.y / 2, b2Vec2(center.x, center.y), 0);
  b2FixtureDef def;
  def.shape = &box;
  def.density = 1;
  def.friction = friction;
  def.isSensor = sensor;
  def.filter = LayerFilter(layer);
  body->CreateFixture(&def);
}

}  // namespace tb::bench
