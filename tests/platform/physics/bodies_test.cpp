// Bodies: gravity scale, transforms following bodies and moving them, simulation off,
// colliders on child objects, per-collider friction.

#include <algorithm>
#include <cmath>
#include <vector>

#include "physics_fixture.h"

namespace tb::test {
namespace {

class BodiesTest : public PhysicsTest {};

TEST_F(BodiesTest, GravityScaleMultipliesWorldGravity) {
  struct Case {
    float scale;
    float expectedVy;  // after one second of free fall
  };
  const Case cases[] = {{0, 0}, {1, -9.81f}, {10, -98.1f}, {-0.5f, 4.905f}};
  std::vector<Rigidbody2D*> bodies;
  float x = 0;
  for (const Case& c : cases) bodies.push_back(&Body("b", {x += 3, 0}, {1, 1}, PhysicsLayer::kDefault, c.scale));
  Steps(50);
  for (size_t i = 0; i < bodies.size(); ++i) {
    SCOPED_TRACE(cases[i].scale);
    EXPECT_NEAR(bodies[i]->velocity().y, cases[i].expectedVy, 0.01f * std::fabs(cases[i].expectedVy) + 1e-4f);
    // The transform follows the body: y = v t / 2 for a body falling from rest.
    EXPECT_NEAR(bodies[i]->transform().position().y, cases[i].expectedVy * 0.5f, 0.05f * std::fabs(cases[i].expectedVy) + 1e-3f);
  }
}

TEST_F(BodiesTest, MovingTheTransformMovesTheBodyAndKeepsDepth) {
  Rigidbody2D& rb = Body("mover", {0, 0});
  rb.SetVelocity({1, 0});
  rb.transform().SetPosition({5, 3, 7});
  Steps(1);
  EXPECT_NEAR(rb.position().x, 5.02f, 1e-4f);
  EXPECT_NEAR(rb.position().y, 3, 1e-4f);
  Vector3 p = rb.transform().position();
  EXPECT_NEAR(p.x, 5.02f, 1e-4f);
  EXPECT_EQ(p.z, 7);
  // Values given before the body existed are applied when it is made.
  GameObject& late = engine.CreateObject("late");
  late.SetActive(false);
  auto& lrb = late.AddComponent<Rigidbody2D>();
  lrb.SetVelocity({0, 2});
  lrb.SetGravityScale(0);
  late.SetActive(true);
  Steps(5);
  EXPECT_NEAR(late.transform().position().y, 0.2f, 1e-4f);
}

TEST_F(BodiesTest, UnsimulatedBodyStaysPutAndIsNotQueried) {
  Rigidbody2D& rb = Body("sleeper", {0, 0}, {1, 1}, PhysicsLayer::kDefault, 1);
  rb.SetSimulated(false);
  Steps(10);
  EXPECT_EQ(rb.transform().position().y, 0);
  EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.2f), nullptr);
  rb.SetSimulated(true);
  Steps(10);
  EXPECT_LT(rb.transform().position().y, 0);
  EXPECT_NE(Physics2D::OverlapCircle(rb.position(), 0.2f), nullptr);
}

TEST_F(BodiesTest, ChildCollidersRideTheParentBodyAndMirrorWithItsScale) {
  Rigidbody2D& rb = Body("fighter", {0, 0});
  GameObject& probe = engine.CreateObject("probe", &rb.transform());
  auto& box = probe.AddComponent<BoxCollider2D>();
  box.SetSize({0.5f, 0.5f});
  box.SetOffset({1, 0});
  EXPECT_EQ(box.attachedRigidbody(), &rb);
  EXPECT_NEAR(box.bounds().Center().x, 1, 1e-3f);

  rb.transform().SetLocalScale({-1, 1, 1});  // facing left
  rb.SetVelocity({0, 1});
  Steps(1);
  EXPECT_NEAR(box.bounds().Center().x, -1, 1e-3f);
  EXPECT_NEAR(box.bounds().Center().y, 0.02f, 1e-3f);

  // Without its body the collider stays where it is, static; with it again it rides again.
  rb.SetEnabled(false);
  EXPECT_TRUE(box.inWorld());
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
  rb.SetEnabled(true);
  EXPECT_EQ(box.attachedRigidbody(), &rb);
}

TEST_F(BodiesTest, FrictionlessColliderSlidesDownTheWallItIsPushedInto) {
  // A fighter steering into a wall every step must fall freely when its collider has no
  // friction, and cling to the wall when it has some.
  struct Case {
    float friction;
    bool clings;
  };
  for (Case c : {Case{0.0f, false}, Case{1.0f, true}}) {
    SCOPED_TRACE(c.friction);
    BoxCollider2D& wall = Block("wall", {1.5f, 0}, {1, 20}, PhysicsLayer::kWall);
    Rigidbody2D& rb = Body("fighter", {0.5f, 0}, {1, 1}, PhysicsLayer::kFighter, 1);
    rb.GetComponent<BoxCollider2D>()->SetFriction(c.friction);
    wall.SetFriction(1);
    for (int i = 0; i < 50; ++i) {
      rb.SetVelocity({5, rb.velocity().y});
      Steps(1);
    }
    float fall = -rb.transform().position().y;
    if (c.clings) {
      EXPECT_LT(fall, 2.0f);
    } else {
      EXPECT_NEAR(fall, 4.9f, 0.3f);
    }
    engine.Destroy(wall.gameObject());
    engine.Destroy(rb.gameObject());
    engine.Frame(0);
  }
}

TEST_F(BodiesTest, BodyTypesDecideWhatMovesThem) {
  struct Case {
    RigidbodyType2D type;
    Vector2 expected;  // where a body starting at the origin with velocity (1, 0) is after 1 s
  };
  const Case cases[] = {{RigidbodyType2D::Dynamic, {1, -4.9f}},
                        {RigidbodyType2D::Kinematic, {1, 0}},
                        {RigidbodyType2D::Static, {0, 0}}};
  std::vector<Rigidbody2D*> bodies;
  float y = 0;
  for (const Case& c : cases) {
    Rigidbody2D& rb = Body("b", {0, y -= 10}, {1, 1}, PhysicsLayer::kDefault, 1);
    rb.SetBodyType(c.type);
    rb.SetVelocity({1, 0});
    bodies.push_back(&rb);
  }
  Steps(50);
  for (size_t i = 0; i < bodies.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(bodies[i]->transform().position().x, cases[i].expected.x, 0.01f);
    EXPECT_NEAR(bodies[i]->transform().position().y, -10.0f * (i + 1) + cases[i].expected.y, 0.15f);
  }
}

TEST_F(BodiesTest, CirclesScaleWithTheirObjectAndBounceByTheirBounciness) {
  // Bounciness 1 sends a dropped ball back up near where it started; 0 leaves it lying.
  for (float bounce : {0.0f, 1.0f}) {
    SCOPED_TRACE(bounce);
    BoxCollider2D& ground = Block("ground", {0, -0.5f}, {10, 1});
    GameObject& ball = engine.CreateObject("ball");
    ball.transform().SetPosition({0, 3});
    ball.transform().SetLocalScale({2, 2, 1});
    auto& circle = ball.AddComponent<CircleCollider2D>();
    circle.SetRadius(0.25f);
    circle.SetBounciness(bounce);
    auto& rb = ball.AddComponent<Rigidbody2D>();
    EXPECT_NEAR(circle.bounds().w, 1, 0.01f);  // radius 0.25 at scale 2
    float highest = 0;
    bool landed = false;
    for (int i = 0; i < 150; ++i) {
      Steps(1);
      float y = rb.position().y;
      landed |= y < 0.6f;
      if (landed) highest = std::max(highest, y);
    }
    if (bounce > 0) {
      EXPECT_GT(highest, 2.0f);
    } else {
      EXPECT_LT(highest, 0.6f);
    }
    engine.Destroy(ground.gameObject());
    engine.Destroy(ball);
    engine.Frame(0);
  }
}

TEST_F(BodiesTest, MassOverridesTheCollidersArea) {
  Rigidbody2D& rb = Body("heavy", {0, 0}, {2, 1});
  EXPECT_NEAR(rb.mass(), 2, 1e-4f);
  rb.SetMass(10);
  EXPECT_NEAR(rb.mass(), 10, 1e-4f);
  rb.AddForce({0, 10}, ForceMode2D::Impulse);
  EXPECT_NEAR(rb.velocity().y, 1, 1e-4f);
}

}  // namespace
}  // namespace tb::test
