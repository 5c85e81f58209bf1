/*
 * Checks how positions pass through a chain of parents, how reparenting treats the local values,
 * and how children are looked up by path. Each test builds a small tree in its own Engine, changes
 * a transform and reads the result straight away, without running a frame. Changes to a parent
 * must therefore show in its children at once.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"

namespace tb {
namespace {

// Compares with a tolerance because rotation and scale leave small rounding errors.
void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, WorldPositionThroughFlippedScaledRotatedParents) {
  Engine engine;
  GameObject& body = engine.CreateObject("body");
  body.transform().SetLocalPosition({10, 5, 0});
  GameObject& visual = engine.CreateObject("visual", &body.transform());
  GameObject& hand = engine.CreateObject("hand", &visual.transform());
  hand.transform().SetLocalPosition({2, 1, 0});

  ExpectNear(hand.transform().position(), {12, 6, 0});
  visual.transform().SetLocalScale({-1, 1, 1});  // facing the other way mirrors the hand
  ExpectNear(hand.transform().position(), {8, 6, 0});
  // Scale applies before the parent's offset: (2, 1) becomes (-4, 2), and adding (10, 5) gives (6,
  // 7).
  visual.transform().SetLocalScale({-2, 2, 1});
  ExpectNear(hand.transform().position(), {6, 7, 0});
  visual.transform().SetLocalScale({1, 1, 1});
  // A quarter turn counterclockwise takes (2, 1) to (-1, 2), so the hand lands at (9, 7).
  body.transform().SetLocalRotation(90);
  ExpectNear(hand.transform().position(), {9, 7, 0});
  ExpectNear(hand.transform().InverseTransformPoint(hand.transform().position()), {0, 0, 0});
}

TEST(Transform, SetPositionAndReparentKeepWorldPlace) {
  Engine engine;
  GameObject& parent = engine.CreateObject("p");
  parent.transform().SetLocalPosition({3, 3, 0});
  parent.transform().SetLocalScale({2, 2, 1});
  GameObject& child = engine.CreateObject("c", &parent.transform());
  // The world position is turned back into local terms: (7 - 3) / 2 = 2 and (1 - 3) / 2 = -1.
  child.transform().SetPosition({7, 1, 0});
  ExpectNear(child.transform().localPosition(), {2, -1, 0});

  // Detaching folds the parent's scale of 2 into the child's own, so its size in the world stays
  // the same too.
  child.transform().SetParent(nullptr);
  ExpectNear(child.transform().position(), {7, 1, 0});
  EXPECT_NEAR(child.transform().localScale().x, 2.0f, 1e-5f);
  // Passing false keeps the local values instead, so the child's world position moves to (17, 5).
  child.transform().SetParent(&parent.transform(), false);
  ExpectNear(child.transform().localPosition(), {7, 1, 0});
  // A parent inside one's own subtree is refused.
  parent.transform().SetParent(&child.transform());
  EXPECT_EQ(parent.transform().parent(), nullptr);
}

TEST(Transform, FindByNameAndPath) {
  Engine engine;
  GameObject& root = engine.CreateObject("root");
  GameObject& a = engine.CreateObject("CharGenPoint", &root.transform());
  GameObject& b = engine.CreateObject("left", &a.transform());
  EXPECT_EQ(root.transform().Find("CharGenPoint"), &a.transform());
  EXPECT_EQ(root.transform().Find("CharGenPoint/left"), &b.transform());
  // Each path step searches direct children, so a grandchild is not found by its bare name.
  EXPECT_EQ(root.transform().Find("left"), nullptr);
  EXPECT_EQ(root.transform().Find("CharGenPoint/right"), nullptr);
}

}  // namespace
}  // namespace tb
