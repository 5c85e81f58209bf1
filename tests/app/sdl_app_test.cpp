#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/command_line.h"
#include "app/loading_scene.h"
#include "app/required_data.h"
#include "app/sdl_app.h"
#include "common/config.h"
#include "match/arena_catalog.h"
#include "platform/anim/skeleton_loader.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/render/bitmap.h"
#include "platform/render/sdl_window.h"
#include "platform/render/sprite.h"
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

// A copy of the shipped assets as links, with one file's contents replaced.
void DamagedAssets(const std::filesystem::path& to, const std::string& file, const std::string& contents) {
  const auto from = test::AssetDir();
  for (const auto& entry : std::filesystem::recursive_directory_iterator(from)) {
    const auto rel = std::filesystem::relative(entry.path(), from);
    if (entry.is_directory()) {
      std::filesystem::create_directories(to / rel);
    } else if (rel != file) {
      std::filesystem::create_symlink(entry.path(), to / rel);
    }
  }
  std::ofstream(to / file, std::ios::binary) << contents;
}

void ForgetLoadedData() {
  Skeletons::ClearCache();
  ArenaCatalog::Clear();
  Sprites::Clear();
}

// Data that is there but does not load is refused at start (status 1) with one line naming
// the file: an empty skeleton played invisible fighters, an empty arena list no arena.
TEST(SdlAppTest, DamagedRequiredDataIsRefusedNamingTheFile) {
  struct Case {
    std::string file, contents;
  } cases[] = {
      {"skeletons/fighter.json", ""},
      {"skeletons/fighter.json", "{}"},
      {"maps/arenas.json", ""},
      {"maps/arenas.json", R"({"tutorial": "maps/MapTut.tmj", "arenas": []})"},
      {"data/items.json", ""},
      {"data/items.json", "[]"},
      {"fonts/Lato-Regular.ttf", ""},
      {"fonts/Lato-Bold.ttf", "not a font"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " holding '" + c.contents + "'");
    test::TempDir dir;
    DamagedAssets(dir.path(), c.file, c.contents);
    ForgetLoadedData();
    Resources::SetRoot(dir.path());
    std::string why;
    {
      LogCapture quiet;
      EXPECT_FALSE(CheckRequiredData(why));
    }
    EXPECT_TRUE(why.starts_with(c.file + " does not load")) << why;
    ForgetLoadedData();
    EXPECT_EQ(RunGame(Parse({"--headless", "--frames", "3", "--assets", dir.path().string()})), 1);
  }
  ForgetLoadedData();
  Resources::SetRoot(test::AssetDir());
  std::string why;
  EXPECT_TRUE(CheckRequiredData(why)) << why;
  ForgetLoadedData();
}

TEST(SdlAppTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  EXPECT_EQ(RunGame(Parse({"--scene", "ui-demo", "--screenshot", "/dev/full", "--frames", "2"})), 1);
  test::TempDir dir;
  EXPECT_EQ(RunGame(Parse({"--scene", "ui-demo", "--screenshot", (dir / "none/x.png").string(), "--frames", "2"})), 1);
}

TEST(SdlAppTest, UnknownSceneExitsWithUsageStatus) { EXPECT_EQ(RunGame(Parse({"--headless", "--scene", "nowhere"})), 2); }

}  // namespace
}  // namespace tb

namespace tb {
namespace {

// A normal start: the loading screen is up (and drawn) before the data is read and the
// scenes are made; the menu follows once its wait is over, and damaged data still stops the run.
TEST(SdlAppTest, ANormalStartShowsTheLoadingScreenFirstThenTheMenu) {
  int64_t registeredOnFrame = -1;
  std::string sceneWhenRegistered;
  int menuBuilt = 0;
  LogCapture quiet;
  const int status = RunApp(
      Parse({"--headless", "--frames", "400"}),
      [&](Engine& e) {
        registeredOnFrame = Time::FrameCount();
        sceneWhenRegistered = e.scenes().activeScene().name;
        e.scenes().Register("menu", [&](Engine&) { ++menuBuilt; });
        return true;
      },
      kLoadingScene);
  EXPECT_EQ(status, 0);
  EXPECT_GE(registeredOnFrame, 1);
  EXPECT_EQ(sceneWhenRegistered, kLoadingScene);
  EXPECT_EQ(menuBuilt, 1);
  ForgetLoadedData();
}

TEST(SdlAppTest, ANormalStartOnDamagedDataStopsAfterTheLoadingScreen) {
  test::TempDir dir;
  DamagedAssets(dir.path(), "data/items.json", "[]");
  ForgetLoadedData();
  bool registered = false;
  LogCapture quiet;
  EXPECT_EQ(RunApp(
                Parse({"--headless", "--frames", "30", "--assets", dir.path().string()}),
                [&](Engine&) { return registered = true; }, kLoadingScene),
            1);
  EXPECT_FALSE(registered);
  ForgetLoadedData();
  Resources::SetRoot(test::AssetDir());
}

// The window opens at the saved size and mode, not at the default first and then jumps.
TEST(SdlAppTest, TheWindowOpensAtTheSavedSizeAndMode) {
  test::TempDir dir;
  const std::string folder = dir.path().string();
  auto save = [&](std::string_view text) { std::ofstream(dir.path() / "settings.json") << text; };
  struct Case {
    const char* settings;  // nullptr: no file
    std::vector<std::string> args;
    int width, height;
    bool fullScreen;
  } cases[] = {
      {nullptr, {}, 1280, 720, false},
      {R"({"windowWidth": 1600, "windowHeight": 900})", {}, 1600, 900, false},
      {R"({"windowWidth": 1600, "windowHeight": 900, "fullScreen": true})", {}, 1600, 900, true},
      // The command line wins for its run.
      {R"({"windowWidth": 1600, "windowHeight": 900})", {"--size", "960x540"}, 960, 540, false},
      {R"({"fullScreen": false})", {"--fullscreen"}, 1280, 720, true},
      // Out of range reads as the nearest bound, as the settings store reads it.
      {R"({"windowWidth": 100, "windowHeight": 100000})", {}, 640, 8192, false},
      // A damaged file gives the defaults (the profile reports it when it opens).
      {R"({"windowWidth": 1600, "windowHeight": )", {}, 1280, 720, false},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(dir.path() / "settings.json");
    if (c.settings) save(c.settings);
    std::vector<std::string> args = {"--data-dir", folder};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const WindowDef def = StartWindow(Parse(args));
    EXPECT_EQ(def.width, c.width) << (c.settings ? c.settings : "no file");
    EXPECT_EQ(def.height, c.height) << (c.settings ? c.settings : "no file");
    EXPECT_EQ(def.fullScreen, c.fullScreen) << (c.settings ? c.settings : "no file");
  }
  // A replay plays on a profile of its own: the saved window is not its.
  save(R"({"windowWidth": 1600, "windowHeight": 900})");
  const WindowDef replay = StartWindow(Parse({"--data-dir", folder, "--replay", (dir.path() / "r.tbreplay").string()}));
  EXPECT_EQ(replay.width, 1280);
}

}  // namespace
}  // namespace tb
