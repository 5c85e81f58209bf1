/*
 * Checks the command-line parser against tables of arguments, then holds its help text against the
 * flag and scene tables and the scenes the game really registers. A parse gives either filled
 * options, or empty options with an exit code: 2 for a refusal, 0 for a request such as --help.
 * The number tests read the parsed field back through a small reader, so one table covers fields
 * of several types. The last test starts the app far enough to register its scenes, copies their
 * names out and compares them in both directions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/arena_scene.h"
#include "app/command_line.h"
#include "app/game_hud_scene.h"
#include "app/game_scene.h"
#include "app/menu_scene.h"
#include "app/practice_scene.h"
#include "app/screens_preview_scene.h"
#include "app/sdl_app.h"
#include "app/viewer_scene.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tb {
namespace {

TEST(CommandLine, ParsesFlagsAndRefusesBadOnes) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;  // -1: parses
  } cases[] = {
      {{"--headless", "--frames", "10", "--seed", "9"}, -1},
      {{"--scene", "ui-demo", "--screenshot", "ui.png", "--frames", "30"}, -1},
      {{"--size", "1920x1080", "--data-dir", "/tmp/x"}, -1},
      {{"--frames"}, 2},
      {{"--frames", "ten"}, 2},
      {{"--frames", "-1"}, 2},
      {{"--size", "10x10"}, 2},
      {{"--wat"}, 2},
      {{"--ads", "none", "--show-ad", "banner", "--events"}, -1},
      {{"--ads", "fail"}, -1},
      {{"--ads", "maybe"}, 2},
      {{"--ads"}, 2},
      {{"--show-ad", "video"}, 2},
      {{"--help"}, 0},
  };
  for (const auto& c : cases) {
    ParseResult r = ParseCommandLine(c.args);
    // A negative code is no real exit code, so it can stand for "parses". Refusals and --help both
    // leave the options empty, and only the code, 2 or 0, tells them apart.
    if (c.exitCode < 0) {
      EXPECT_TRUE(r.options.has_value()) << c.args[0];
    } else {
      EXPECT_FALSE(r.options.has_value()) << c.args[0];
      EXPECT_EQ(r.exitCode, c.exitCode) << c.args[0];
    }
  }
  // The table shows only that these arguments are accepted; from here on the values that land in
  // the options are checked.
  auto r = ParseCommandLine({"--headless", "--frames", "10", "--seed", "9"});
  EXPECT_TRUE(r.options->headless);
  EXPECT_EQ(r.options->frames, 10);
  EXPECT_EQ(r.options->seed, 9u);
  // A screenshot without a frame count renders one frame.
  EXPECT_EQ(ParseCommandLine({"--screenshot", "a.png"}).options->frames, 1);
  EXPECT_FALSE(r.options->verbose);
  EXPECT_TRUE(ParseCommandLine({"--verbose"}).options->verbose);
  auto ads = ParseCommandLine({"--ads", "none", "--show-ad", "rewarded", "--events"});
  EXPECT_EQ(ads.options->ads, "none");
  EXPECT_EQ(ads.options->showAd, "rewarded");
  EXPECT_TRUE(ads.options->events);
}

// Numbers are taken whole or refused: nothing wraps into another valid value, and each
// bound is inclusive.
TEST(CommandLine, NumbersOutsideTheirRangeAreRefusedNotWrapped) {
  // Each case holds exactly a flag and its value, since the trace and the error check below read
  // args[0] and args[1].
  struct Case {
    std::vector<std::string> args;
    long long expected;  // the parsed value, or -1 when the flag must be refused
    // A plain function pointer is enough because the readers below capture nothing. Each widens
    // its field to long long, so a wrapped value could not hide in a narrower comparison.
    long long (*read)(const CommandLine&);
  };
  auto frames = [](const CommandLine& c) -> long long { return c.frames; };
  auto arena = [](const CommandLine& c) -> long long { return c.arena; };
  auto hat = [](const CommandLine& c) -> long long { return c.hat; };
  auto width = [](const CommandLine& c) -> long long { return c.width; };
  auto height = [](const CommandLine& c) -> long long { return c.height; };
  // A seed uses all 64 unsigned bits, and the largest one cast straight to long long would be -1,
  // the mark for "refused". The remainder by 1000003 stays small and never negative; the expected
  // value is reduced the same way.
  auto seed = [](const CommandLine& c) -> long long { return static_cast<long long>(c.seed % 1000003); };
  auto matches = [](const CommandLine& c) -> long long { return c.matches; };
  auto botLevel = [](const CommandLine& c) -> long long { return c.botLevel; };
  // Bounds come in pairs, the last value accepted and the first refused: 36288000 and 36288001
  // frames, arena 999 and 1000, bot level 7 and 8. 4294967297 is 2^32 + 1, so a cut to 32 bits
  // would turn it into a valid 1.
  const Case cases[] = {
      {{"--frames", "0"}, 0, frames},
      {{"--frames", "36288000"}, kMaxFrames, frames},
      {{"--frames", "36288001"}, -1, frames},
      {{"--frames", "4294967297"}, -1, frames},    // would be 1 after a 32-bit cut
      {{"--frames", "99999999999"}, -1, frames},   // would run for days
      {{"--frames", "99999999999999999999999"}, -1, frames},  // beyond any integer
      {{"--frames", "1e3"}, -1, frames},
      {{"--frames", "+5"}, -1, frames},
      {{"--frames", " 5"}, -1, frames},
      {{"--arena", "6"}, 6, arena},
      {{"--arena", "999"}, 999, arena},
      {{"--arena", "1000"}, -1, arena},
      {{"--arena", "4294967297"}, -1, arena},
      {{"--arena", "-1"}, -1, arena},
      {{"--hat", "0"}, 0, hat},
      {{"--hat", "4294967295"}, -1, hat},  // would be -1, "no hat"
      {{"--hat", "1000"}, -1, hat},
      {{"--size", "320x180"}, 320, width},
      {{"--size", "8192x8192"}, 8192, height},
      {{"--size", "99999x99999"}, -1, width},
      {{"--size", "8193x720"}, -1, width},
      {{"--size", "1280x8193"}, -1, height},
      {{"--size", "319x720"}, -1, width},
      {{"--size", "4294968576x720"}, -1, width},  // 1280 after a 32-bit cut
      {{"--size", "1280x"}, -1, width},
      {{"--size", "1280x720x3"}, -1, width},
      {{"--seed", "18446744073709551615"}, static_cast<long long>(UINT64_MAX % 1000003), seed},
      {{"--seed", "18446744073709551616"}, -1, seed},
      {{"--seed", "-1"}, -1, seed},
      {{"--matches", "1"}, 1, matches},
      {{"--matches", "1000000"}, kMaxMatches, matches},
      {{"--matches", "0"}, -1, matches},
      {{"--matches", "4294967297"}, -1, matches},
      {{"--bot-level", "1"}, 1, botLevel},
      {{"--bot-level", "7"}, 7, botLevel},
      {{"--bot-level", "0"}, -1, botLevel},
      {{"--bot-level", "8"}, -1, botLevel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    ParseResult r = ParseCommandLine(c.args);
    if (c.expected < 0) {
      // ASSERT leaves the whole test at the first wrong case; the trace above names the flag and
      // value it stopped at.
      ASSERT_FALSE(r.options.has_value());
      EXPECT_EQ(r.exitCode, 2);
      // The message must open with the flag itself, as in "--frames needs", so the user sees which
      // of several arguments was refused.
      EXPECT_TRUE(r.error.starts_with(c.args[0] + " needs")) << r.error;
      EXPECT_NE(r.error.find(" to "), std::string::npos) << "the message gives the range: " << r.error;
    } else {
      ASSERT_TRUE(r.options.has_value()) << r.error;
      // Reading through the optional is allowed only after the ASSERT above, as dereferencing an
      // empty one is undefined.
      EXPECT_EQ(c.read(*r.options), c.expected);
    }
  }
}

// An empty value is refused like a missing one: `--data-dir ''` must not quietly mean the
// default folder, nor `--screenshot ''` a run that writes nothing.
TEST(CommandLine, EveryFlagWithAValueRefusesAnEmptyOne) {
  // This list is written by hand, so a new flag that takes a value has to be added here to be
  // covered.
  for (const char* flag : {"--frames", "--seed", "--scene", "--screenshot", "--data-dir", "--assets", "--size",
                           "--arena", "--matches", "--bot-level", "--hat", "--skin", "--weapon", "--anim", "--ads",
                           "--show-ad"}) {
    SCOPED_TRACE(flag);
    ParseResult r = ParseCommandLine({"--headless", flag, ""});
    ASSERT_FALSE(r.options.has_value());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.error.starts_with(std::string(flag) + " needs")) << r.error;
    // A missing value also exits with 2, so the code alone would not show that the empty string
    // was noticed; the wording does.
    EXPECT_NE(r.error.find("not an empty value"), std::string::npos) << r.error;
  }
}


// --help is made from the flag table and the parser refuses what the table lacks; this keeps
// the other way: every flag the table lists is one the parser takes.
TEST(CommandLine, EveryFlagTheHelpListsIsTakenAndNoOtherIs) {
  const std::string usage = UsageText();
  for (const FlagHelp& f : FlagList()) {
    SCOPED_TRACE(f.flag);
    std::vector<std::string> args{f.flag};
    // An empty value text marks a flag that stands alone. For the others the table's own sample is
    // passed, so a sample the parser refuses fails here too.
    if (*f.value) args.push_back(f.sample);
    const ParseResult r = ParseCommandLine(args);
    EXPECT_EQ(r.error.find("unknown option"), std::string::npos) << r.error;
    // The error is checked and not the options, because a flag like --help is accepted and still
    // returns no options.
    EXPECT_TRUE(r.error.empty()) << r.error;
    // The two spaces tie the match to an indented entry, so a flag merely mentioned after a single
    // space does not count.
    EXPECT_NE(usage.find(std::string("  ") + f.flag), std::string::npos);
  }
  EXPECT_EQ(ParseCommandLine({"--replay-everything"}).exitCode, 2);
  const ParseResult version = ParseCommandLine({"--headless", "--version"});
  EXPECT_TRUE(version.version);
  EXPECT_EQ(version.exitCode, 0);
}

// The scenes --help lists are the scenes the game registers, as the game registers them.
TEST(CommandLine, TheHelpListsEveryRegisteredSceneAndNoOther) {
  LogCapture quiet;
  ParseResult parsed = ParseCommandLine({"--headless", "--frames", "1"});
  ASSERT_TRUE(parsed.options);
  const CommandLine cl = *parsed.options;
  std::vector<std::string> registered;
  RunApp(
      cl,
      [&](Engine& e) {
        RegisterGameScene(e, GameSceneOptions{});
        RegisterPracticeScene(e);
        RegisterMenuScene(e);
        RegisterGameHudScene(e);
        RegisterArenaScene(e, 0);
        RegisterViewerScene(e, cl);
        RegisterScreensPreviewScenes(e, -1);
        // The names are copied into a local while the engine is at hand in the callback; the
        // comparison runs after RunApp has returned.
        registered = e.scenes().Names();
        return false;  // nothing to play
      },
      kGameScene);
  // An empty list would mean the callback never ran or registered nothing, and the first loop
  // below would then pass without checking a name.
  ASSERT_FALSE(registered.empty());
  std::set<std::string> listed;
  for (const SceneHelp& s : SceneList()) listed.insert(s.name);
  std::set<std::string> have(registered.begin(), registered.end());
  have.erase("");  // the engine's own empty start scene, if it names one so
  // One loop finds scenes missing from the help, the other finds help entries without a scene.
  // Both sides are sets, so order and repeated names make no difference.
  for (const std::string& name : have) EXPECT_TRUE(listed.count(name)) << name << " is not in --help";
  for (const std::string& name : listed) EXPECT_TRUE(have.count(name)) << name << " is listed but not registered";
}

}  // namespace
}  // namespace tb
