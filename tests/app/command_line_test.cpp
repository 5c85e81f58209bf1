#include <gtest/gtest.h>

#include "app/command_line.h"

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
      {{"--help"}, 0},
  };
  for (const auto& c : cases) {
    ParseResult r = ParseCommandLine(c.args);
    if (c.exitCode < 0) {
      EXPECT_TRUE(r.options.has_value()) << c.args[0];
    } else {
      EXPECT_FALSE(r.options.has_value()) << c.args[0];
      EXPECT_EQ(r.exitCode, c.exitCode) << c.args[0];
    }
  }
  auto r = ParseCommandLine({"--headless", "--frames", "10", "--seed", "9"});
  EXPECT_TRUE(r.options->headless);
  EXPECT_EQ(r.options->frames, 10);
  EXPECT_EQ(r.options->seed, 9u);
  // A screenshot without a frame count renders one frame.
  EXPECT_EQ(ParseCommandLine({"--screenshot", "a.png"}).options->frames, 1);
  EXPECT_FALSE(r.options->verbose);
  EXPECT_TRUE(ParseCommandLine({"--verbose"}).options->verbose);
}

}  // namespace
}  // namespace tb
