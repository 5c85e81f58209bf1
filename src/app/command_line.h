#pragma once
// The game's command line: flags, their values, and the usage text.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tb {

// What the flags accept; a value outside is refused with status 2, never wrapped.
inline constexpr long long kMaxFrames = 60LL * 60 * 60 * 24 * 7;  // a week at 60 frames a second
inline constexpr int kMinWidth = 320, kMinHeight = 180;
inline constexpr int kMaxWindowSide = 8192;
inline constexpr int kMaxArenaNumber = 999;  // checked against the arenas once they are loaded
inline constexpr int kMaxHatId = 999;        // checked against the hats by the viewer
inline constexpr int kMaxMatches = 1000000;
inline constexpr int kMinBotLevel = 1, kMaxBotLevel = 7;

struct CommandLine {
  bool headless = false;
  int frames = -1;               // -1: run until the window closes
  uint64_t seed = 0;
  bool seedGiven = false;
  std::string scene;             // a tool scene to open instead of the game
  std::string screenshot;        // write a PNG after `frames` frames, then exit
  std::string dataDir;           // profile folder override
  std::string assetDir;          // assets folder override
  int arena = -1;
  int matches = 0;               // --matches N: play N matches in a row, then print a summary
  int botLevel = 0;              // --bot-level L: every bot plays at level L (0: the rank points decide)
  int hat = -1;                  // --scene viewer: -1 none
  std::string skin, weapon, anim;
  bool fullscreen = false;
  bool verbose = false;          // the game's trace lines on the console
  std::string ads;               // "none", "fill", "fail"; empty: the settings decide
  std::string showAd;            // put an ad on screen a moment in (screenshots)
  bool events = false;           // print the summary of the events file and exit
  int width = 1280, height = 720;
  bool sizeGiven = false;        // --size given: it wins over the saved window size for the run
};

struct ParseResult {
  std::optional<CommandLine> options;  // empty: print usage, exit with `exitCode`
  int exitCode = 0;
  std::string error;
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace tb
