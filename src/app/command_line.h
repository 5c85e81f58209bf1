#pragma once
// The game's command line: flags, their values, and the usage text. The usage text is made
// from the tables of flags and scenes below, and a flag that is not in the table is refused,
// so --help lists exactly what the parser takes.

#include <cstdint>
#include <optional>
#include <span>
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
  bool padKeys = false;  // --pad-keys: a virtual gamepad played from the number pad
  bool verbose = false;          // the game's trace lines on the console
  std::string ads;               // "none", "fill", "fail"; empty: the settings decide
  std::string showAd;            // put an ad on screen a moment in (screenshots)
  std::string pilot;             // "keys", "pad": the headless player presses those, not the touch controls
  bool events = false;           // print the summary of the events file and exit
  std::string replay;            // --replay FILE: play a recorded match
  std::string record;            // --record FILE: write the match played to FILE
  int width = 1280, height = 720;
  bool sizeGiven = false;        // --size given: it wins over the saved window size for the run
};

struct ParseResult {
  std::optional<CommandLine> options;  // empty: print usage (or the version), exit with `exitCode`
  int exitCode = 0;
  std::string error;
  bool version = false;  // --version: print VersionLine() instead of the usage
};

// One flag as --help shows it: its name, what its value is (empty: none), what it does
// (lines after the first start with '\n'), and a value the parser takes (for the tests).
struct FlagHelp {
  const char* flag;
  const char* value;
  const char* help;
  const char* sample;
};

// A scene --scene opens, and what it shows.
struct SceneHelp {
  const char* name;
  const char* what;
};

std::span<const FlagHelp> FlagList();
std::span<const SceneHelp> SceneList();

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace tb
