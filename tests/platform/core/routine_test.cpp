// Routines: waits in game and real time, time scale 0, nesting, and who stops them.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tb {
namespace {

struct Host : Component {};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    obj = &engine.CreateObject("host");
    host = &obj->AddComponent<Host>();
  }
  Engine engine;
  GameObject* obj = nullptr;
  Host* host = nullptr;
  std::vector<std::string> trace;
};

Routine Sequence(std::vector<std::string>& trace) {
  trace.push_back("begin");
  co_await NextFrame();
  trace.push_back("frame");
  co_await WaitSeconds(0.1f);
  trace.push_back("waited");
}

// Holds `N` bytes of its own across its waits (so they live in its frame) and checks them at
// its end.
template <size_t N>
Routine Keeper(int id, int frames, std::vector<int>& spoiled, int& ended) {
  unsigned char mine[N];
  std::memset(mine, id, N);
  for (int i = 0; i < frames; ++i) co_await NextFrame();
  for (unsigned char b : mine)
    if (b != static_cast<unsigned char>(id)) {
      spoiled.push_back(id);
      break;
    }
  ++ended;
}

TEST_F(RoutineTest, FramesOfEverySizeKeepTheirOwnStateThroughReuse) {
  // Small, middling, large and past the pooled sizes; alive together, ended in mixed order,
  // then made again from the room the ended ones left.
  std::vector<int> spoiled;
  int ended = 0;
  for (int round = 0; round < 3; ++round) {
    for (int id = 1; id <= 40; ++id) {
      const int frames = 1 + (id * 7 + round) % 6;
      switch (id % 4) {
        case 0: host->StartRoutine(Keeper<8>(id, frames, spoiled, ended)); break;
        case 1: host->StartRoutine(Keeper<300>(id, frames, spoiled, ended)); break;
        case 2: host->StartRoutine(Keeper<2000>(id, frames, spoiled, ended)); break;
        default: host->StartRoutine(Keeper<6000>(id, frames, spoiled, ended)); break;
      }
    }
    engine.RunFrames(8);
    EXPECT_EQ(ended, 40 * (round + 1));
  }
  EXPECT_EQ(spoiled, std::vector<int>{});
}

TEST_F(RoutineTest, RunsAtOnceToFirstWaitThenResumesAfterUpdate) {
  host->StartRoutine(Sequence(trace));
  EXPECT_EQ(trace, (std::vector<std::string>{"begin"}));
  engine.Frame(0.02f);
  EXPECT_EQ(trace.size(), 2u);
  engine.RunFrames(4, 0.02f);  // 0.08 s
  EXPECT_EQ(trace.size(), 2u);
  engine.Frame(0.02f);  // 0.10 s
  EXPECT_EQ(trace.back(), "waited");
  EXPECT_EQ(engine.routines().count(), 0u);
}

Routine GameWait(int& game) {
  co_await WaitSeconds(0.5f);
  ++game;
}
Routine RealWait(int& real) {
  co_await WaitSecondsRealtime(0.5f);
  ++real;
}
Routine FrameCounter(int& frames) {
  for (;;) {
    co_await NextFrame();
    ++frames;
  }
}

TEST_F(RoutineTest, TimeScaleZeroFreezesGameWaitsOnly) {
  int game = 0, real = 0, frames = 0;
  host->StartRoutine(GameWait(game));
  host->StartRoutine(RealWait(real));
  host->StartRoutine(FrameCounter(frames));
  Time::SetTimeScale(0);
  engine.RunFrames(50, 0.02f);  // one real second
  EXPECT_EQ(game, 0);
  EXPECT_EQ(real, 1);
  EXPECT_EQ(frames, 50);
  Time::SetTimeScale(1);
  engine.RunFrames(25, 0.02f);
  EXPECT_EQ(game, 1);
}

Routine Inner(std::vector<std::string>& trace) {
  trace.push_back("inner start");
  co_await WaitSeconds(0.04f);
  trace.push_back("inner end");
}
Routine Outer(std::vector<std::string>& trace) {
  trace.push_back("outer start");
  co_await Inner(trace);
  trace.push_back("outer end");
  co_await WaitUntil([&trace] { return trace.size() > 100; });
  trace.push_back("never");
}

TEST_F(RoutineTest, NestedRoutineHoldsItsParent) {
  auto h = host->StartRoutine(Outer(trace));
  EXPECT_EQ(trace, (std::vector<std::string>{"outer start", "inner start"}));
  engine.RunFrames(2, 0.02f);
  EXPECT_EQ(trace, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
  EXPECT_TRUE(engine.routines().IsRunning(h));
  host->StopRoutine(h);
  EXPECT_FALSE(engine.routines().IsRunning(h));
  engine.RunFrames(2, 0.02f);
  EXPECT_EQ(trace.size(), 4u);
}

// Counts the routine frames alive: each level of a nest holds one.
struct FrameGuard {
  explicit FrameGuard(int& n) : alive(n) { ++alive; }
  ~FrameGuard() { --alive; }
  int& alive;
};

Routine Nest(int depth, int& alive, bool& release, int& unwound) {
  FrameGuard guard(alive);
  if (depth == 0)
    co_await WaitUntil([&release] { return release; });
  else
    co_await Nest(depth - 1, alive, release, unwound);
  ++unwound;
}

TEST_F(RoutineTest, DeepNestsUnwindOrFreeEveryLevel) {
  constexpr int kDepth = 200;  // far deeper than any fixed-size bookkeeping would hold
  int alive = 0, unwound = 0;
  bool release = false;

  // Stopped while every level waits: every frame goes, innermost first.
  auto h = host->StartRoutine(Nest(kDepth, alive, release, unwound));
  engine.RunFrames(2);
  EXPECT_EQ(alive, kDepth + 1);
  host->StopRoutine(h);
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(unwound, 0);

  // Run to the end: each level resumes its parent once, and nothing is left behind.
  host->StartRoutine(Nest(kDepth, alive, release, unwound));
  engine.RunFrames(1);
  release = true;
  engine.RunFrames(2);
  EXPECT_EQ(unwound, kDepth + 1);
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(engine.routines().count(), 0u);

  // Still waiting when the engine goes: its owner's teardown frees the whole nest.
  release = false;
  {
    Engine other;
    auto& owner = other.CreateObject("owner").AddComponent<Host>();
    owner.StartRoutine(Nest(kDepth, alive, release, unwound));
    EXPECT_EQ(alive, kDepth + 1);
  }
  EXPECT_EQ(alive, 0);
}

Routine Forever(int& n) {
  for (;;) {
    ++n;
    co_await NextFrame();
  }
}

TEST_F(RoutineTest, StoppedWhenOwnerDeactivatedOrDestroyedButNotWhenDisabled) {
  int a = 0, b = 0;
  host->StartRoutine(Forever(a));
  host->SetEnabled(false);
  engine.RunFrames(3);
  EXPECT_EQ(a, 4);  // a disabled component's routines go on
  obj->SetActive(false);
  engine.RunFrames(3);
  EXPECT_EQ(a, 4);

  obj->SetActive(true);
  host->StartRoutine(Forever(b));
  engine.Destroy(*obj);
  engine.RunFrames(3);
  EXPECT_EQ(b, 2);  // it runs through the frame the destroy was asked in, then ends
  EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, CannotStartOnInactiveObject) {
  LogCapture log;
  int n = 0;
  obj->SetActive(false);
  EXPECT_FALSE(host->StartRoutine(Forever(n)));
  EXPECT_EQ(n, 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

Routine SelfStopping(Component& c, RoutineHandle* self, int& n) {
  ++n;
  co_await NextFrame();
  c.StopRoutine(*self);  // stopping oneself is safe; the frame ends after this step
  ++n;
  co_await NextFrame();
  ++n;
}

Routine Throws() {
  co_await NextFrame();
  throw std::runtime_error("routine failed");
}

TEST_F(RoutineTest, SelfStopAndExceptionsEndOnlyThatRoutine) {
  LogCapture log;
  RoutineHandle h;
  int n = 0, other = 0;
  h = host->StartRoutine(SelfStopping(*host, &h, n));
  host->StartRoutine(Throws());
  host->StartRoutine(Forever(other));
  engine.RunFrames(4);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(other, 5);
  EXPECT_EQ(log.CountContaining("routine failed"), 1);
  EXPECT_EQ(engine.routines().count(), 1u);
}

}  // namespace
}  // namespace tb
