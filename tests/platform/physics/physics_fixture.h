#pragma once
// A headless engine with a physics world and helpers for small scenes: static blocks,
// dynamic boxes and balls on chosen layers.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"

namespace tb::test {

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() : world(engine.AddSystem<PhysicsWorld>()) { Physics2D::ResetLayerCollisions(); }
  ~PhysicsTest() override { Physics2D::ResetLayerCollisions(); }

  // A static box of `size` centred at `center`.
  BoxCollider2D& Block(std::string name, Vector2 center, Vector2 size, int layer = PhysicsLayer::kGround,
                       bool trigger = false) {
    GameObject& o = engine.CreateObject(std::move(name));
    o.SetLayer(layer);
    o.transform().SetPosition(center);
    auto& box = o.AddComponent<BoxCollider2D>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return box;
  }

  // A dynamic body with a box collider; gravity scale 0 unless given.
  Rigidbody2D& Body(std::string name, Vector2 at, Vector2 size = {1, 1}, int layer = PhysicsLayer::kDefault,
                    float gravityScale = 0, bool trigger = false) {
    GameObject& o = engine.CreateObject(std::move(name));
    o.SetLayer(layer);
    o.transform().SetPosition(at);
    auto& box = o.AddComponent<BoxCollider2D>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    auto& rb = o.AddComponent<Rigidbody2D>();
    rb.SetGravityScale(gravityScale);
    rb.SetFreezeRotation(true);
    return rb;
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step(0.02f);
  }

  Engine engine;
  PhysicsWorld& world;
};

}  // namespace tb::test
