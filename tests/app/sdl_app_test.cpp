#include <SDL.h>
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/sdl_app.h"
#include "common/config.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/bitmap.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

CommandLine Parse(std::vector<std::string> args) {
  ParseResult r = ParseCommandLine(args);
  EXPECT_TRUE(r.options.has_value());
  return *r.options;
}

int RunGame(const CommandLine& cl) {
  LogCapture quiet;
  return RunApp(
      cl,
      [](Engine& e) {
        e.scenes().Register("Empty", [](Engine&) {});
        return true;
      },
      "Empty");
}

TEST(SdlAppTest, HeadlessRunsTouchNoVideoOrAudio) {
  EXPECT_EQ(RunGame(Parse({"--headless", "--scene", "ui-demo", "--frames", "30"})), 0);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_AUDIO), 0u);
}

// The ad pacing compares Config's start-of-run times with DateTime::Now(): in a headless
// run both must be the simulated clock, not a mix of it and the machine's.
TEST(SdlAppTest, HeadlessRunStartsConfigOnTheSimulatedClock) {
  LogCapture quiet;
  Config::showIntersAdLastime = DateTime::FromCivil(2001, 1, 1);
  bool simulated = false;
  DateTime startNow;
  DateTime lastAdAtStart;
  int rc = RunApp(Parse({"--headless", "--frames", "3"}), [&](Engine& e) {
    simulated = e.manualClock() != nullptr;
    startNow = e.clock().Now();
    lastAdAtStart = Config::showIntersAdLastime;
    e.scenes().Register("Empty", [](Engine&) {});
    return true;
  }, "Empty");
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(simulated);
  EXPECT_DOUBLE_EQ((startNow - lastAdAtStart).TotalSeconds(), 100.0);
}

TEST(SdlAppTest, ScreenshotDrawsOffscreenAndWritesThePicture) {
  test::TempDir dir;
  std::string file = (dir / "ui.png").string();
  EXPECT_EQ(RunGame(Parse({"--scene", "ui-demo", "--screenshot", file, "--frames", "5", "--size", "960x540"})), 0);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_AUDIO), 0u);  // no display, no sound device needed
  auto picture = Bitmap::LoadFile(file);
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->width(), 960);
  EXPECT_EQ(picture->height(), 540);
  // Not a blank frame: the sky, panels, buttons and labels give many colours.
  std::vector<uint32_t> seen;
  for (int y = 0; y < 540; y += 9)
    for (int x = 0; x < 960; x += 9) {
      Color32 c = picture->At(x, y);
      uint32_t key = (c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4);
      if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
    }
  EXPECT_GT(seen.size(), 20u);
}

TEST(SdlAppTest, UnknownSceneExitsWithUsageStatus) { EXPECT_EQ(RunGame(Parse({"--headless", "--scene", "nowhere"})), 2); }

}  // namespace
}  // namespace tb
