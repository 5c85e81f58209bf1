// The animation state: completion once or per loop, events over big steps and loop
// boundaries, their order, handlers that change the animation, entries kept across frames,
// and fading between animations.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/skeleton_player.h"
#include "platform/core/log.h"
#include "tiny_skeleton.h"

namespace tb {
namespace {

// "swing" (1 s): shoot at 0.25 and 0.5, step at 0.75. "walk" (1 s): step at 0 and 0.5.
class StateTest : public ::testing::Test {
 protected:
  // Plays an animation with handlers that log "<event>@<anim>" and "done@<anim>".
  TrackEntry Play(const char* name, bool loop) {
    TrackEntry e = player.state.SetAnimation(0, name, loop);
    e.SetEvent([this](TrackEntry en, const EventData& ev) { log.push_back(ev.name + "@" + en.animationName()); });
    e.SetComplete([this](TrackEntry en) { log.push_back("done@" + en.animationName()); });
    return e;
  }
  int Count(const std::string& what) const {
    int n = 0;
    for (const auto& s : log) n += s == what;
    return n;
  }

  std::unique_ptr<SkeletonData> data = test::LoadTiny();
  SkeletonPlayer player{*data};
  std::vector<std::string> log;
};

TEST_F(StateTest, OneShotCompletesOnceAndHoldsItsLastPoseLoopCompletesEveryPass) {
  struct Case {
    bool loop;
    int completions;
  } cases[] = {{false, 1}, {true, 2}};
  for (const Case& c : cases) {
    log.clear();
    TrackEntry e = Play("swing", c.loop);
    for (int i = 0; i < 10; ++i) player.Advance(0.25f);  // 2.5 s
    EXPECT_EQ(Count("done@swing"), c.completions) << "loop " << c.loop;
    EXPECT_TRUE(e.IsCurrent());
  }
  // The one-shot stays on its end pose.
  Play("swing", false);
  player.Advance(5);
  EXPECT_NEAR(player.skeleton.pose().bones[1].rotation, 90, 1e-4f);
}

TEST_F(StateTest, ABigStepFiresEveryKeyItJumpsInTimeOrderBeforeTheCompletion) {
  Play("swing", true);
  player.Advance(0.8f);  // over all three keys at once
  EXPECT_EQ(log, (std::vector<std::string>{"shoot@swing", "shoot@swing", "step@swing"}));

  log.clear();
  player.Advance(0.5f);  // 1.3: end of the pass, then into the next one
  EXPECT_EQ(log, (std::vector<std::string>{"done@swing", "shoot@swing"}));

  log.clear();
  player.Advance(2.0f);  // 3.3: the rest of pass two, all of pass three, the start of four
  EXPECT_EQ(log, (std::vector<std::string>{"shoot@swing", "step@swing", "done@swing",       //
                                           "shoot@swing", "shoot@swing", "step@swing", "done@swing",  //
                                           "shoot@swing"}));

  log.clear();
  Play("swing", false);
  player.Advance(7);  // a one-shot: one pass only, events then completion
  EXPECT_EQ(log, (std::vector<std::string>{"shoot@swing", "shoot@swing", "step@swing", "done@swing"}));
  log.clear();
  player.Advance(1);
  EXPECT_TRUE(log.empty());
}

TEST_F(StateTest, EveryKeyFiresOncePerPassWhateverTheStepSize) {
  struct Case {
    float delta;
    int steps;
  } cases[] = {{0.01f, 460}, {1.0f / 60, 276}, {0.1f, 46}, {0.3f, 16}, {0.7f, 7}, {2.3f, 2}};
  for (const Case& c : cases) {
    for (const char* anim : {"swing", "walk"}) {
      log.clear();
      Play(anim, true);
      for (int i = 0; i < c.steps; ++i) player.Advance(c.delta);
      double total = static_cast<double>(c.delta) * c.steps;
      int passes = static_cast<int>(total);
      double frac = total - passes;
      std::string a = anim;
      EXPECT_EQ(Count("done@" + a), passes) << a << " delta " << c.delta;
      if (a == "swing") {
        EXPECT_EQ(Count("shoot@swing"), 2 * passes + (frac > 0.5 ? 2 : frac > 0.25 ? 1 : 0)) << c.delta;
        EXPECT_EQ(Count("step@swing"), passes + (frac > 0.75 ? 1 : 0)) << c.delta;
      } else {
        EXPECT_EQ(Count("step@walk"), 2 * passes + 1 + (frac > 0.5 ? 1 : 0)) << c.delta;
      }
    }
  }
}

TEST_F(StateTest, AnEventHandlerThatSetsANewAnimationDropsTheOldKeys) {
  TrackEntry swing = player.state.SetAnimation(0, "swing", false);
  TrackEntry walk;
  swing.SetEvent([&](TrackEntry e, const EventData& ev) {
    log.push_back(ev.name + "@" + e.animationName());
    walk = Play("walk", true);
  });
  swing.SetComplete([&](TrackEntry) { log.push_back("done@swing"); });
  player.Advance(2);  // would reach every key of swing and its end
  EXPECT_EQ(log, (std::vector<std::string>{"shoot@swing"}));
  EXPECT_FALSE(swing.IsCurrent());
  EXPECT_EQ(swing.animationName(), "swing");  // still tells what it was
  EXPECT_TRUE(walk.IsCurrent());
  EXPECT_EQ(player.state.GetCurrent().animationName(), "walk");

  log.clear();
  player.Advance(0.1f);  // the new entry starts from its own beginning
  EXPECT_EQ(log, (std::vector<std::string>{"step@walk"}));
}

TEST_F(StateTest, ACompletionHandlerMayReplaceItsEntryTwiceAndKeepsItsOwnCaptures) {
  // The handler owns heap state; replacing its own entry must not destroy it while it runs.
  std::string label(64, 'x');
  TrackEntry first = player.state.SetAnimation(0, "hold", false);
  first.SetComplete([&, label](TrackEntry e) {
    player.state.SetAnimation(0, "walk", true);
    TrackEntry last = Play("swing", false);
    log.push_back(label.substr(0, 3) + e.animationName());
    EXPECT_TRUE(last.IsCurrent());
    EXPECT_FALSE(e.IsCurrent());
  });
  player.Advance(0.6f);
  EXPECT_EQ(log, (std::vector<std::string>{"xxxhold"}));
  player.Advance(1.0f);
  EXPECT_EQ(log.back(), "done@swing");
  EXPECT_EQ(Count("step@walk"), 0);  // the entry replaced inside the handler never ran
}

TEST_F(StateTest, StaleEntriesAreSafeToKeepAndToUse) {
  TrackEntry old = Play("swing", true);
  TrackEntry now = Play("hold", true);
  EXPECT_FALSE(old.IsCurrent());
  EXPECT_FALSE(old == now);
  EXPECT_EQ(old.trackTime(), 0);
  bool called = false;
  old.SetComplete([&](TrackEntry) { called = true; });  // ignored
  player.Advance(3);
  EXPECT_FALSE(called);
  EXPECT_TRUE(now == player.state.GetCurrent());

  TrackEntry orphan;
  {
    SkeletonPlayer gone(*data);
    orphan = gone.state.SetAnimation(0, "walk", true);
    EXPECT_TRUE(orphan.IsCurrent());
  }
  EXPECT_FALSE(orphan.IsCurrent());
  orphan.SetEvent([](TrackEntry, const EventData&) {});
  EXPECT_EQ(orphan.animationName(), "walk");
}

TEST_F(StateTest, UnknownAnimationKeepsTheCurrentOneAndIsReportedOnce) {
  Play("walk", true);
  LogCapture capture;
  for (int i = 0; i < 3; ++i) {
    TrackEntry e = player.state.SetAnimation(0, "attack_9", false);
    EXPECT_TRUE(e.empty());
    EXPECT_EQ(e.animationName(), "");
  }
  EXPECT_EQ(player.state.GetCurrent().animationName(), "walk");
  EXPECT_EQ(capture.CountContaining("has no animation 'attack_9'"), 1);
}

TEST_F(StateTest, AThrowingHandlerIsLoggedAndTheUpdateGoesOn) {
  TrackEntry e = player.state.SetAnimation(0, "swing", false);
  e.SetEvent([](TrackEntry, const EventData&) { throw std::runtime_error("boom"); });
  bool done = false;
  e.SetComplete([&](TrackEntry) { done = true; });
  LogCapture capture;
  player.Advance(2);
  EXPECT_TRUE(done);
  EXPECT_EQ(capture.CountContaining("boom"), 3);
}

TEST_F(StateTest, StateWideListenersHearEveryEntryAfterItsOwnHandler) {
  player.state.SetEventListener([&](TrackEntry e, const EventData& ev) { log.push_back("all:" + ev.name + "@" + e.animationName()); });
  player.state.SetCompleteListener([&](TrackEntry e) { log.push_back("all:done@" + e.animationName()); });
  Play("hold", false);
  player.Advance(1);
  player.state.SetAnimation(0, "walk", false);  // no handlers of its own
  player.Advance(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"done@hold", "all:done@hold", "all:step@walk"}));
}

TEST_F(StateTest, ANewAnimationFadesInFromTheOldPoseOverTheMix) {
  const auto arm = static_cast<size_t>(data->FindBone("arm"));
  player.state.defaultMix = 0.2f;
  Play("swing", true);
  player.Advance(0.2f);  // swing at 18 degrees
  Play("hold", true);    // 45 degrees
  player.Advance(0.1f);  // halfway: swing has gone on to 27, hold is at 45
  EXPECT_NEAR(player.skeleton.pose().bones[arm].rotation, (27 + 45) / 2.0f, 1e-3f);
  EXPECT_TRUE(std::find(log.begin(), log.end(), "shoot@swing") == log.end());  // old events stop
  player.Advance(0.1f);
  EXPECT_NEAR(player.skeleton.pose().bones[arm].rotation, 45, 1e-4f);
}

TEST_F(StateTest, ClearingTheTrackReturnsToTheSetupPose) {
  const auto arm = static_cast<size_t>(data->FindBone("arm"));
  Play("hold", true);
  player.Advance(0.1f);
  EXPECT_NEAR(player.skeleton.pose().bones[arm].rotation, 45, 1e-4f);
  player.state.ClearTrack();
  player.Advance(0.1f);
  EXPECT_NEAR(player.skeleton.pose().bones[arm].rotation, 0, 1e-4f);
  EXPECT_TRUE(player.state.GetCurrent().empty());
}

}  // namespace
}  // namespace tb
