// The main loop's wait between frames: the full pace while anything is pressed or a screen
// does not allow slowing down, the idle pace once a screen that allows it is left alone.

#include <gtest/gtest.h>

#include <utility>

#include "platform/core/engine.h"
#include "platform/core/frame_pacing.h"
#include "platform/core/game_object.h"

namespace tb {
namespace {

TEST(FramePacing, WaitsForTheSlotOfThePaceInForce) {
  constexpr double kFrame = FramePacing::kFrameSeconds;
  struct Case {
    const char* name;
    FrameWaitInput in;
    double wait;
  } cases[] = {
      {"playing: the rest of a 60 Hz slot", {kFrame, 0.005, 10, 0, 2}, kFrame - 0.005},
      {"a slow frame starts the next at once", {kFrame, 0.03, 10, 0, 2}, 0},
      {"a frame cap of 30", {1.0 / 30, 0.005, 10, 0, 2}, 1.0 / 30 - 0.005},
      {"an idle screen still being used keeps the full pace", {kFrame, 0.005, 1.9, 0.25, 2}, kFrame - 0.005},
      {"an idle screen left alone waits for its own slot", {kFrame, 0.005, 2, 0.25, 2}, 0.245},
      {"a frame longer than the idle slot does not wait", {kFrame, 0.3, 5, 0.25, 2}, 0},
      {"an idle pace quicker than the cap is no slowing", {0.2, 0.005, 5, 0.125, 2}, 0.195},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(FramePacing::FrameWait(c.in), c.wait, 1e-9);
  }
}

TEST(FramePacing, EnabledScreensSetTheIdlePaceAndAKeeperHoldsTheFullOne) {
  Engine engine;
  auto pace = [] {
    FrameWaitInput in;
    FramePacing::IdlePace(in);
    return std::pair{in.idleFrameSeconds, in.idleAfterSeconds};
  };
  EXPECT_EQ(pace().first, 0);  // nothing on show allows it
  GameObject& menu = engine.CreateObject("Menu");
  menu.AddComponent<IdlePacing>();
  EXPECT_EQ(pace(), (std::pair{IdlePacing::kDefaultFrameSeconds, IdlePacing::kDefaultAfterSeconds}));

  GameObject& panel = engine.CreateObject("Panel");
  panel.SetActive(false);
  auto& slow = panel.AddComponent<IdlePacing>();
  slow.frameSeconds = 0.5;
  slow.afterSeconds = 0.5;
  GameObject& wheel = engine.CreateObject("Wheel");
  wheel.SetActive(false);
  wheel.AddComponent<IdlePacing>().allow = false;
  EXPECT_EQ(pace().first, IdlePacing::kDefaultFrameSeconds);  // hidden ones count for nothing
  panel.SetActive(true);
  // The quicker pace, set in by the later of the two.
  EXPECT_EQ(pace(), (std::pair{IdlePacing::kDefaultFrameSeconds, IdlePacing::kDefaultAfterSeconds}));
  menu.SetActive(false);
  EXPECT_EQ(pace(), (std::pair{0.5, 0.5}));
  wheel.SetActive(true);
  EXPECT_EQ(pace().first, 0);
  wheel.SetActive(false);
  engine.Destroy(panel);
  engine.Frame(0.02f);
  EXPECT_EQ(pace().first, 0);
}

}  // namespace
}  // namespace tb
