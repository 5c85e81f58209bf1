// Queries: overlaps and rays filtered by layer, in a fixed order, into caller buffers.

#include <array>
#include <string>
#include <vector>

#include "physics_fixture.h"
#include "platform/physics/composite_collider_2d.h"

namespace tb::test {
namespace {

// Order is kept, so comparing the result with a list checks the order of the colliders as well as
// which ones were found.
std::vector<std::string> Names(const std::vector<Collider2D*>& cs) {
  std::vector<std::string> out;
  for (const Collider2D* c : cs) out.push_back(c->name());
  return out;
}

class QueriesTest : public PhysicsTest {
 protected:
  // Both switches are static and some tests turn them off. Restoring them here also covers a test
  // that stops early at a failed ASSERT.
  void TearDown() override {
    Physics2D::queriesHitTriggers = true;
    Physics2D::queriesStartInColliders = true;
  }
  // These are reused from query to query; the exact comparisons below rely on each call replacing
  // the old contents.
  std::vector<Collider2D*> found;
  std::vector<RaycastHit2D> hits;
};

TEST_F(QueriesTest, OverlapsFilterByLayerAndComeInCreationOrder) {
  // Made out of order on purpose: results follow creation, not position or layer.
  Block("wall", {0.8f, 0}, {0.5f, 0.5f}, PhysicsLayer::kWall);
  Block("ground", {0, -0.8f}, {0.5f, 0.5f}, PhysicsLayer::kGround);
  Body("fighter", {-0.8f, 0}, {0.5f, 0.5f}, PhysicsLayer::kFighter);
  Block("lava", {0, 0.8f}, {0.5f, 0.5f}, PhysicsLayer::kHazard, /*trigger=*/true);
  Block("far", {5, 5}, {0.5f, 0.5f}, PhysicsLayer::kGround);
  struct Case {
    int mask;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {Physics2D::kAllLayers, {"wall", "ground", "fighter", "lava"}},
      {LayerMask::GetMask("Ground", "Wall"), {"wall", "ground"}},
      {LayerMask::GetMask("Fighter"), {"fighter"}},
      {LayerMask::GetMask("Die"), {}},
  };
  // The four near blocks have their closest edge 0.55 from the origin, inside both the circle of
  // radius 1 and the 2 by 2 box, so the two queries must agree. The block at (5, 5) is outside
  // both.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    Physics2D::OverlapCircleAll({0, 0}, 1, c.mask, found);
    EXPECT_EQ(Names(found), c.expected);
    Physics2D::OverlapBoxAll({0, 0}, {2, 2}, 0, c.mask, found);
    EXPECT_EQ(Names(found), c.expected);
    Collider2D* first = Physics2D::OverlapCircle({0, 0}, 1, c.mask);
    // With no match the single-result query returns null, which is compared as an empty name.
    EXPECT_EQ(first ? first->name() : "", c.expected.empty() ? "" : c.expected.front());
  }
  // The lava block is the only trigger in the scene, so it alone drops out of the result.
  Physics2D::queriesHitTriggers = false;
  Physics2D::OverlapCircleAll({0, 0}, 1, Physics2D::kAllLayers, found);
  EXPECT_EQ(Names(found), (std::vector<std::string>{"wall", "ground", "fighter"}));
}

TEST_F(QueriesTest, OverlapIntoABufferStopsAtItsSize) {
  for (int i = 0; i < 7; ++i) Body("f" + std::to_string(i), {0.1f * i, 0}, {0.5f, 0.5f}, PhysicsLayer::kFighter);
  // All seven bodies lie within the circle, but the span offers only five places. The sixth
  // element of the array stays outside the span and serves as a marker for writes past its end.
  std::array<Collider2D*, 6> buffer{};
  buffer.fill(nullptr);
  int n = Physics2D::OverlapCircle({0.3f, 0}, 1, std::span<Collider2D*>(buffer.data(), 5), LayerMask::GetMask("Fighter"));
  ASSERT_EQ(n, 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(buffer[i]->name(), "f" + std::to_string(i));
  EXPECT_EQ(buffer[5], nullptr);  // nothing written past the span
}

TEST_F(QueriesTest, OverlapsUseTheRealShapesNotTheirBoundingBoxes) {
  // The nearest corner of this block is at (1, 1), about 1.41 from the origin: out of reach for
  // radius 1, within reach for 1.5.
  Block("corner", {1.2f, 1.2f}, {0.4f, 0.4f});
  // Bounding boxes overlap, shapes do not: a circle of radius 1 misses the corner block.
  EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 1), nullptr);
  EXPECT_NE(Physics2D::OverlapCircle({0, 0}, 1.5f), nullptr);
  // A thin box misses unrotated and hits along the diagonal.
  EXPECT_EQ(Physics2D::OverlapBox({0, 0}, {3.4f, 0.1f}, 0), nullptr);
  // The angle is in degrees. Half the length is 1.7, so at 45 degrees the tip lies near (1.2,
  // 1.2), the centre of the block; unrotated, the box only reaches y = 0.05.
  EXPECT_NE(Physics2D::OverlapBox({0, 0}, {3.4f, 0.1f}, 45), nullptr);
}

TEST_F(QueriesTest, RaycastAllSortsHitsByDistanceWithPointsAndNormals) {
  Block("mid", {5, 0}, {1, 1}, PhysicsLayer::kGround);
  Block("near", {2, 0}, {1, 1}, PhysicsLayer::kWall);
  Block("far", {8, 0}, {1, 1}, PhysicsLayer::kGround);
  Block("off", {5, 3}, {1, 1}, PhysicsLayer::kGround);
  // The direction has length 2, yet distances are expected in world units, so it must be
  // normalised: the near block's face is at 2 - 0.5 = 1.5.
  Physics2D::RaycastAll({0, 0}, {2, 0}, Mathf::kInfinity, Physics2D::kAllLayers, hits);
  ASSERT_EQ(hits.size(), 3u);
  const char* order[] = {"near", "mid", "far"};
  const float at[] = {1.5f, 4.5f, 7.5f};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(hits[i].collider->name(), order[i]);
    EXPECT_NEAR(hits[i].point.x, at[i], 0.02f);
    EXPECT_NEAR(hits[i].distance, at[i], 0.02f);
    EXPECT_NEAR(hits[i].normal.x, -1, 1e-4f);
  }
  // The first hit, a length limit and a mask.
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider->name(), "near");
  // A length of 5 keeps the faces at 1.5 and 4.5 and drops the one at 7.5.
  Physics2D::RaycastAll({0, 0}, {1, 0}, 5, Physics2D::kAllLayers, hits);
  EXPECT_EQ(hits.size(), 2u);
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, Mathf::kInfinity, LayerMask::GetMask("Ground")).collider->name(), "mid");
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}));
  // A zero direction gives no hit.
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}));
}

TEST_F(QueriesTest, RayStartingInsideAColliderHitsItAtZeroDistance) {
  // A bot on the ground looks down from just under its feet: the tile it stands in counts.
  Block("ground", {0, -0.5f}, {4, 1}, PhysicsLayer::kGround);
  Block("die", {0, -5.5f}, {4, 1}, PhysicsLayer::kDie);
  RaycastHit2D hit = Physics2D::Raycast({0, -0.2f}, {0, -1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->name(), "ground");
  EXPECT_EQ(hit.distance, 0);
  EXPECT_EQ(hit.point, (Vector2{0, -0.2f}));
  // No surface is crossed at the start point, so the normal expected is the reverse of the ray's
  // direction.
  EXPECT_EQ(hit.normal, (Vector2{0, 1}));
  Physics2D::RaycastAll({0, -0.2f}, {0, -1}, Mathf::kInfinity, Physics2D::kAllLayers, hits);
  // The collider around the start does not end the ray; the die block beneath is found too.
  EXPECT_EQ(hits.size(), 2u);

  Physics2D::queriesStartInColliders = false;
  EXPECT_EQ(Physics2D::Raycast({0, -0.2f}, {0, -1}).collider->name(), "die");
}

TEST_F(QueriesTest, CompositeColliderIsReportedOnce) {
  GameObject& map = engine.CreateObject("tiles");
  map.SetLayer(PhysicsLayer::kGround);
  map.transform().SetPosition({10, 0});
  auto& comp = map.AddComponent<CompositeCollider2D>();
  // Each rect is x, y, width, height. With the object at x = 10 they cover world x from 10 to 17,
  // the middle one rising to y = 3.
  comp.SetRects({{0, 0, 2, 1}, {2, 0, 1, 3}, {3, 0, 4, 1}});
  // The box spans x from 9 to 17 and touches all three rects, which still count as one collider.
  Physics2D::OverlapBoxAll({13, 0.5f}, {8, 1}, 0, Physics2D::kAllLayers, found);
  EXPECT_EQ(found.size(), 1u);
  Physics2D::RaycastAll({0, 0.5f}, {1, 0}, Mathf::kInfinity, Physics2D::kAllLayers, hits);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_NEAR(hits[0].point.x, 10, 0.02f);
  // The rects sit in the object's space.
  EXPECT_NE(Physics2D::OverlapPoint({12.5f, 2.5f}), nullptr);
  // This point would be inside the middle rect if the object's position were ignored.
  EXPECT_EQ(Physics2D::OverlapPoint({2.5f, 2.5f}), nullptr);
}

TEST_F(QueriesTest, TouchingLayersReflectsTheLastStep) {
  Block("ground", {0, -0.5f}, {4, 1}, PhysicsLayer::kGround);
  Block("wall", {3, 2}, {1, 4}, PhysicsLayer::kWall);
  Rigidbody2D& rb = Body("fighter", {0, 1}, {1, 1}, PhysicsLayer::kFighter, 1);
  auto* body = rb.GetComponent<BoxCollider2D>();
  // No step has run yet, so there are no contacts to report.
  EXPECT_FALSE(body->IsTouchingLayers());
  Steps(30);
  EXPECT_TRUE(body->IsTouchingLayers(LayerMask::GetMask("Ground")));
  EXPECT_FALSE(body->IsTouchingLayers(LayerMask::GetMask("Wall")));
  // A mask with several layers matches when one of them is touched; the wall is well out of reach.
  EXPECT_TRUE(rb.IsTouchingLayers(LayerMask::GetMask("Ground", "Wall")));
  rb.transform().SetPosition({0, 10});
  EXPECT_TRUE(body->IsTouchingLayers(LayerMask::GetMask("Ground")));  // until the next step
  Steps(1);
  EXPECT_FALSE(body->IsTouchingLayers(LayerMask::GetMask("Ground")));
}

}  // namespace
}  // namespace tb::test
