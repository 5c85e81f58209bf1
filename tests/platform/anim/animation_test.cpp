// Sampling animations: values at keys and between them for each curve, offsets from the
// setup pose, slot attachments and colours, and the bone transforms that follow.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/skeleton.h"
#include "tiny_skeleton.h"

namespace tb {
namespace {

class Sampling : public ::testing::Test {
 protected:
  void Pose(const char* animation, float time) {
    skeleton.SetToSetupPose();
    data->FindAnimation(animation)->Apply(skeleton.setupPose(), skeleton.pose(), time);
    skeleton.UpdateWorldTransform();
  }
  const BonePose& Bone(const char* name) { return skeleton.pose().bones[static_cast<size_t>(data->FindBone(name))]; }

  std::unique_ptr<SkeletonData> data = test::LoadTiny();
  Skeleton skeleton{*data};
};

// The eased fraction of a CSS-style cubic Bezier at x, found by bisection.
float BezierY(float x, float x1, float y1, float x2, float y2) {
  auto at = [](float s, float p1, float p2) {
    float is = 1 - s;
    return 3 * is * is * s * p1 + 3 * is * s * s * p2 + s * s * s;
  };
  float lo = 0, hi = 1;
  for (int i = 0; i < 60; ++i) {
    float mid = (lo + hi) / 2;
    (at(mid, x1, x2) < x ? lo : hi) = mid;
  }
  return at((lo + hi) / 2, y1, y2);
}

TEST_F(Sampling, RotationAtKeysBetweenAndOutside) {
  struct Case {
    float time, rotation;
  } cases[] = {{-1, 0}, {0, 0}, {0.25f, 22.5f}, {0.5f, 45}, {1, 90}, {3, 90}};
  for (const Case& c : cases) {
    Pose("swing", c.time);
    EXPECT_NEAR(Bone("arm").rotation, c.rotation, 1e-4f) << "t=" << c.time;
  }
}

TEST_F(Sampling, TranslateAddsToSetupScaleMultipliesAndSteppedHolds) {
  struct Case {
    float time, x, y, handScaleX;
  } cases[] = {
      {0, 1, 0, 1},          // setup x 1 plus offset 0
      {0.25f, 2, 0.5f, 1.5f},  // halfway to the stepped key, linear
      {0.5f, 3, 1, 2},       // on the stepped key
      {0.75f, 3, 1, 2.5f},   // the stepped key holds until the next
      {1, 5, 0, 3},
  };
  for (const Case& c : cases) {
    Pose("walk", c.time);
    EXPECT_NEAR(Bone("arm").x, c.x, 1e-4f) << "t=" << c.time;
    EXPECT_NEAR(Bone("arm").y, c.y, 1e-4f) << "t=" << c.time;
    EXPECT_NEAR(Bone("hand").scaleX, c.handScaleX, 1e-4f) << "t=" << c.time;
  }
}

TEST_F(Sampling, BezierCurveEasesBetweenKeys) {
  for (float t : {0.1f, 0.25f, 0.5f, 0.8f}) {
    Pose("ease", t);
    EXPECT_NEAR(Bone("arm").rotation, 100 * BezierY(t, 0.42f, 0, 0.58f, 1), 0.3f) << "t=" << t;
  }
  Pose("ease", 0.25f);
  EXPECT_LT(Bone("arm").rotation, 20);  // eased in: slower than linear at first
}

TEST_F(Sampling, SlotAttachmentAndColourKeys) {
  const int weapon = data->FindSlot("weapon"), arm = data->FindSlot("arm");
  const int blade = data->FindAttachmentName("blade");
  struct Case {
    float time;
    int attachment;
    float alpha;
  } cases[] = {{0.1f, -1, 0.9f}, {0.2f, blade, 0.8f}, {0.5f, blade, 0.5f}, {0.6f, -1, 0.4f}, {1, -1, 0}};
  for (const Case& c : cases) {
    Pose("draw", c.time);
    EXPECT_EQ(skeleton.pose().slots[static_cast<size_t>(weapon)].attachment, c.attachment) << "t=" << c.time;
    EXPECT_NEAR(skeleton.pose().slots[static_cast<size_t>(arm)].color.a, c.alpha, 1e-4f) << "t=" << c.time;
  }
  skeleton.SetSkin("sword");
  Pose("draw", 0.3f);
  ASSERT_TRUE(skeleton.GetAttachment(weapon));
  EXPECT_EQ(skeleton.GetAttachment(weapon)->name, "blade");
}

TEST_F(Sampling, ChildBonesFollowTheirParentsTransform) {
  Pose("swing", 1);  // arm turned 90 degrees: the hand, one unit along the arm, is above it
  Vector2 hand = skeleton.BoneWorldPosition(data->FindBone("hand"));
  EXPECT_NEAR(hand.x, 1, 1e-4f);
  EXPECT_NEAR(hand.y, 1, 1e-4f);
  EXPECT_NEAR(skeleton.BoneWorldRotation(data->FindBone("hand")), 90, 1e-3f);
}

}  // namespace
}  // namespace tb
