// Skeletons in the engine: combined skins, bone positions in the world (mirrored for facing),
// playback rates, and the animation system's frame step with callbacks that change the
// scene.

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "platform/anim/animation_system.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "tiny_skeleton.h"

namespace tb {
namespace {

class SkeletonTest : public ::testing::Test {
 protected:
  SkeletonAnimation& Make(const char* name, Vector3 position = {}, Vector3 scale = {1, 1, 1}) {
    GameObject& o = engine.CreateObject(name);
    o.transform().SetLocalPosition(position);
    o.transform().SetLocalScale(scale);
    auto& anim = o.AddComponent<SkeletonAnimation>();
    anim.Initialize(*data);
    return anim;
  }
  const Attachment* Shown(const Skeleton& s, const char* slot) { return s.GetAttachment(data->FindSlot(slot)); }

  Engine engine;
  std::unique_ptr<SkeletonData> data = test::LoadTiny();
};

TEST_F(SkeletonTest, CombinedSkinDrawsEveryPartWithLaterPartsWinning) {
  Skeleton s(*data);
  ASSERT_TRUE(s.SetCombinedSkin("character-combined", {"Red", "sword"}));
  EXPECT_EQ(s.skinName(), "character-combined");
  s.pose().slots[static_cast<size_t>(data->FindSlot("weapon"))].attachment = data->FindAttachmentName("blade");
  ASSERT_TRUE(Shown(s, "arm") && Shown(s, "hand") && Shown(s, "weapon"));
  EXPECT_EQ(Shown(s, "arm")->color, Color::FromRgb(0xff0000));   // from Red
  EXPECT_EQ(Shown(s, "hand")->color, Color::FromRgb(0xffffff));  // the default skin fills in
  EXPECT_EQ(Shown(s, "weapon")->name, "blade");                  // from the weapon skin

  // Rebuilt for another body and no weapon: nothing of the old dress remains.
  ASSERT_TRUE(s.SetCombinedSkin("character-combined", {"Blue"}));
  EXPECT_EQ(Shown(s, "arm")->color, Color::FromRgb(0x0000ff));
  EXPECT_EQ(Shown(s, "hand")->color, Color::FromRgb(0x0000ff));
  EXPECT_EQ(Shown(s, "weapon"), nullptr);

  ASSERT_TRUE(s.SetCombinedSkin("character-combined", {"Blue", "Red"}));
  EXPECT_EQ(Shown(s, "arm")->color, Color::FromRgb(0xff0000));
  EXPECT_EQ(Shown(s, "hand")->color, Color::FromRgb(0x0000ff));  // Red has no hand of its own
}

TEST_F(SkeletonTest, MissingSkinsAreReportedAndLeaveTheDressSound) {
  Skeleton s(*data);
  ASSERT_TRUE(s.SetSkin("Red"));
  LogCapture log;
  EXPECT_FALSE(s.SetSkin("Green"));
  EXPECT_EQ(s.skinName(), "Red");
  EXPECT_FALSE(s.SetCombinedSkin("character-combined", {"Green", "Gold"}));  // nothing found
  EXPECT_EQ(s.skinName(), "Red");
  EXPECT_FALSE(s.SetCombinedSkin("character-combined", {"Blue", "Gold"}));  // wears what exists
  EXPECT_EQ(s.skinName(), "character-combined");
  EXPECT_EQ(Shown(s, "arm")->color, Color::FromRgb(0x0000ff));
  EXPECT_EQ(log.CountContaining("has no skin 'Gold'"), 2);
  EXPECT_EQ(log.CountContaining("has no skin 'Green'"), 2);
}

TEST_F(SkeletonTest, BoneWorldPositionFollowsTheTransformIncludingAFlip) {
  // The hand is 2 units along +x in skeleton space.
  struct Case {
    Vector3 position, scale;
    float rotation;
    Vector3 hand;
  } cases[] = {
      {{0, 0, 0}, {1, 1, 1}, 0, {2, 0, 0}},
      {{10, 5, 0}, {-1, 1, 1}, 0, {8, 5, 0}},     // facing the other way
      {{10, 5, 0}, {-0.5f, 2, 1}, 0, {9, 5, 0}},  // mirrored and scaled
      {{0, 0, 0}, {1, 1, 1}, 90, {0, 2, 0}},
  };
  for (const Case& c : cases) {
    SkeletonAnimation& anim = Make("fighter", c.position, c.scale);
    anim.transform().SetLocalRotation(c.rotation);
    Vector3 hand;
    ASSERT_TRUE(anim.TryGetBoneWorldPosition("hand", hand));
    EXPECT_NEAR(hand.x, c.hand.x, 1e-4f);
    EXPECT_NEAR(hand.y, c.hand.y, 1e-4f);
  }
  // Under a mirrored parent (the fighter's visual root), after the arm swings up.
  GameObject& root = engine.CreateObject("root");
  root.transform().SetLocalPosition({3, 1, 0});
  GameObject& childs = engine.CreateObject("childs", &root.transform());
  childs.transform().SetLocalScale({-1, 1, 1});
  auto& anim = childs.AddComponent<SkeletonAnimation>();
  anim.Initialize(*data);
  anim.SetAnimation(0, "hold", true);  // arm at 45 degrees
  engine.Frame(0.02f);
  Vector3 hand = anim.BoneWorldPosition(anim.FindBone("hand"));
  EXPECT_NEAR(hand.x, 3 - (1 + std::sqrt(0.5f)), 1e-4f);
  EXPECT_NEAR(hand.y, 1 + std::sqrt(0.5f), 1e-4f);

  Vector3 untouched{7, 7, 7};
  EXPECT_FALSE(anim.TryGetBoneWorldPosition("hat_tip", untouched));
  EXPECT_EQ(untouched, (Vector3{7, 7, 7}));
  EXPECT_EQ(anim.FindBone("hat_tip"), -1);
}

TEST_F(SkeletonTest, PlaybackRateScalesHowLongAnAnimationTakes) {
  struct Case {
    float rate;
    int frames;  // at 1/60 s until the 1 s swing completes
  } cases[] = {{1, 60}, {2, 30}, {0.25f, 240}};
  for (const Case& c : cases) {
    SkeletonAnimation& anim = Make("fighter");
    anim.SetTimeScale(c.rate);
    int frames = 0;
    bool done = false;
    anim.SetAnimation(0, "swing", false).SetComplete([&](TrackEntry) { done = true; });
    while (!done && frames < 1000) {
      engine.Frame(1.0f / 60);
      ++frames;
    }
    EXPECT_NEAR(frames, c.frames, 1) << "rate " << c.rate;
  }
  // A rate of 0, or a game time scale of 0, holds the pose.
  SkeletonAnimation& held = Make("held");
  held.SetTimeScale(0);
  TrackEntry e = held.SetAnimation(0, "swing", false);
  engine.RunFrames(30);
  EXPECT_EQ(e.trackTime(), 0);
  held.SetTimeScale(1);
  Time::SetTimeScale(0);
  engine.RunFrames(30);
  EXPECT_EQ(e.trackTime(), 0);
  Time::SetTimeScale(1);
  engine.RunFrames(30);
  EXPECT_NEAR(e.trackTime(), 0.5f, 1e-3f);
}

TEST_F(SkeletonTest, CallbacksFireInTheFrameAndMayChangeOtherSkeletons) {
  SkeletonAnimation& a = Make("a");
  SkeletonAnimation& b = Make("b");
  SkeletonAnimation* spawned = nullptr;
  int bMoves = 0;
  // A blow lands at a's first key: it knocks b out of the scene and spawns an effect.
  a.SetAnimation(0, "swing", false).SetEvent([&](TrackEntry, const EventData&) {
    if (spawned) return;
    b.gameObject().SetActive(false);
    spawned = &Make("spark");
    spawned->SetAnimation(0, "walk", true);
  });
  b.SetAnimation(0, "walk", true).SetEvent([&](TrackEntry, const EventData&) { ++bMoves; });
  auto& system = *engine.GetSystem<AnimationSystem>();
  EXPECT_EQ(system.playerCount(), 2);
  engine.RunFrames(12, 1.0f / 60);  // 0.2 s: b steps at 0
  int before = bMoves;
  engine.RunFrames(6, 1.0f / 60);   // past 0.25: a fires
  ASSERT_TRUE(spawned);
  EXPECT_EQ(bMoves, before);
  EXPECT_EQ(system.playerCount(), 2);  // a and the spark
  TrackEntry spark = spawned->GetCurrent();
  engine.RunFrames(6, 1.0f / 60);
  EXPECT_GT(spark.trackTime(), 0.09f);
  b.gameObject().SetActive(true);
  EXPECT_EQ(system.playerCount(), 3);
}

TEST_F(SkeletonTest, WithoutASkeletonEveryCallDoesNothing) {
  GameObject& o = engine.CreateObject("empty");
  auto& anim = o.AddComponent<SkeletonAnimation>();
  EXPECT_FALSE(anim.valid());
  EXPECT_TRUE(anim.SetAnimation(0, "idle", true).empty());
  EXPECT_FALSE(anim.SetSkin("Red"));
  EXPECT_EQ(anim.FindBone("hat_tip"), -1);
  anim.SetToSetupPose();
  engine.RunFrames(3);
}

}  // namespace
}  // namespace tb
