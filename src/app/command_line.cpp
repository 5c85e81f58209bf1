/*
 * Turns the argument list into a set of options, or into an exit status with a message, and builds
 * the usage and version texts. Two constant tables describe the flags and the scenes: the usage
 * text is made from both, and the parser looks a flag up in the first before trying its branches.
 * It walks the arguments once, left to right, and stops at the first error or at a help or version
 * flag. Rules that involve several flags run after that walk, so they hold in whatever order the
 * flags were given.
 */
#include "app/command_line.h"

#include "app/build_version.h"

#include <charconv>
#include <cstdint>

namespace tb {
namespace {

// True when the whole string is one number: from_chars stops at the first character it can't use,
// so the end pointer must be checked too. "12x" leaves 12 in `out` but returns false, so `out`
// means something only after true. Empty text, a leading space or '+', and a number too large for
// the type fail as well.
bool ToInt(const std::string& s, long long& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Kept apart from ToInt so that a seed can use all 64 bits. For an unsigned type from_chars takes
// no minus sign, so "-1" is refused and does not wrap to the largest value.
bool ToUnsigned(const std::string& s, uint64_t& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

std::string Range(long long lo, long long hi) { return " from " + std::to_string(lo) + " to " + std::to_string(hi); }

}  // namespace

namespace {

// A new flag needs a row here and a branch in ParseCommandLine: without the row it is refused
// before the branches, without the branch it falls to the last else. A '\n' in the help text
// starts a continuation line, which UsageText indents, so the text itself carries no leading
// spaces.
constexpr FlagHelp kFlags[] = {
    {"--headless", "", "run without a window or audio device, on a fresh profile kept\n"
                       "in memory (the saved one is left alone) unless --data-dir is given", ""},
    {"--frames", "N", "run N frames (at most a week's worth), then exit", "10"},
    {"--seed", "S", "seed the random source (deterministic runs)", "5"},
    {"--scene", "NAME", "open another scene (the list below)", "menu"},
    {"--arena", "N", "the arena of the match or of --scene arena (0 = the tutorial)", "1"},
    {"--matches", "N", "play N matches in a row (profile in a temporary folder unless\n"
                       "--data-dir), then print one summary line", "2"},
    {"--bot-level", "L", "bots play at level L (1 to 7) whatever the rank points", "3"},
    {"--skin", "S", "the skin --scene viewer shows", "Red"},
    {"--weapon", "W", "the weapon --scene viewer shows", "fire_sword"},
    {"--anim", "A", "the animation --scene viewer shows", "idle"},
    {"--hat", "N", "the hat --scene viewer shows (a hat id)", "3"},
    {"--screenshot", "FILE", "render offscreen and write FILE (PNG) after --frames", "shot.png"},
    {"--data-dir", "DIR", "keep the profile in DIR", "/tmp/tilebrawl"},
    {"--assets", "DIR", "read assets from DIR", "/tmp/assets"},
    {"--size", "WxH", "window size (default 1280x720, 320x180 to 8192x8192)", "1920x1080"},
    {"--fullscreen", "", "start in full screen", ""},
    {"--pad-keys", "", "a virtual gamepad played from the number pad, to try the pad's\n"
                       "controls without one (README, Controls)", ""},
    {"--verbose", "", "also print the game's trace lines (stderr)", ""},
    {"--ads", "none|fill|fail", "ads for this run: no fill, every ad served, or every ad failing", "fill"},
    {"--pilot", "touch|keys|pad", "what the headless player presses: the touch controls\n"
                                  "(default), the keys or a pad (the HUD then shows that layout)", "keys"},
    {"--show-ad", "KIND", "put an ad up a few seconds in (rewarded, interstitial, banner)", "banner"},
    {"--events", "", "print a summary of the events file (with --data-dir) and exit", ""},
    {"--replay", "FILE", "play a recorded match (a window with its bar; --headless prints its\n"
                         "match: line); the profile is left alone", "match.tbreplay"},
    {"--record", "FILE", "write the match played to FILE, also where nothing is recorded", "match.tbreplay"},
    {"--version", "", "print the version and exit", ""},
    {"--help", "", "show this text (also -h)", ""},
};

// Feeds the usage text and SceneList; the parser does not compare the value of --scene with these
// names.
constexpr SceneHelp kScenes[] = {
    {"game", "a match (the default; --arena N for a given arena)"},
    {"loading", "the loading screen, then the menu (a player's start)"},
    {"menu", "the main menu"},
    {"upgrade", "the menu with the upgrade screen up"},
    {"name-flag", "the menu with the name-and-flag popup up"},
    {"online-reward", "the menu with the play-time gift counting down"},
    {"history", "the menu with the match history up"},
    {"settings", "the menu with the settings up"},
    {"settings-controls", "the settings' controls, after a key swapped in its dialog"},
    {"settings-remap", "the settings' rebinding dialog, waiting for a key"},
    {"practice", "your fighter against training dummies"},
    {"game-hud", "the match HUD over a fight against dummies"},
    {"ui-demo", "every widget of the interface"},
    {"arena", "one arena (--arena N, 0 the tutorial)"},
    {"viewer", "a fighter (--skin, --weapon, --anim, --hat)"},
    {"end-win", "a match played up to a win's end screen"},
    {"end-loss", "a match played up to a loss's end screen"},
    {"respawn", "a match played up to the respawn offer"},
    {"chest", "a match played up to the victory chest"},
    {"pause", "a match paused, its panel up"},
    {"wardrobe", "the wardrobe alone over an arena (colours)"},
    {"wardrobe-hats", "the wardrobe's hats"},
    {"wardrobe-sets", "the wardrobe's sets"},
    {"wardrobe-weapons", "the wardrobe's weapons"},
    {"spin", "the lucky spin alone over an arena"},
    {"spin-turning", "the lucky spin turning"},
};

// "-h" is tested by hand because it has no row of its own, being named in the text of --help.
bool Listed(const std::string& flag) {
  if (flag == "-h") return true;
  for (const FlagHelp& f : kFlags)
    if (flag == f.flag) return true;
  return false;
}

}  // namespace

// The spans view tables that live as long as the program, so a caller may keep them.
std::span<const FlagHelp> FlagList() { return kFlags; }
std::span<const SceneHelp> SceneList() { return kScenes; }

std::string VersionLine() {
  std::string line = std::string("tilebrawl ") + kBuildVersion;
  if (*kBuildDescription) line += std::string(" (git ") + kBuildDescription + ")";
  return line;
}

std::string UsageText() {
  constexpr size_t kColumn = 24;  // where the explanations start
  std::string out = "usage: tilebrawl [options]\n";
  for (const FlagHelp& f : kFlags) {
    std::string head = std::string("  ") + f.flag;
    if (*f.value) head += std::string(" ") + f.value;
    // Pads to the column when at least two spaces fit, else starts a new line; the test also keeps
    // the unsigned subtraction from wrapping. "  --ads none|fill|fail" is 22 characters and gets 2
    // spaces, while "  --pilot touch|keys|pad" is 24 and puts its help on the next line.
    head += head.size() + 1 < kColumn ? std::string(kColumn - head.size(), ' ') : std::string("\n") + std::string(kColumn, ' ');
    out += head;
    for (const char* c = f.help; *c; ++c) {
      out += *c;
      if (*c == '\n') out += std::string(kColumn, ' ');
    }
    out += '\n';
  }
  out += "scenes (--scene NAME):\n";
  for (const SceneHelp& s : kScenes) {
    std::string head = std::string("  ") + s.name;
    head += head.size() + 1 < kColumn ? std::string(kColumn - head.size(), ' ') : std::string("\n") + std::string(kColumn, ' ');
    out += head + s.what + '\n';
  }
  return out;
}

// Expects the arguments without the program's name, since the first element is already read as a
// flag. A flag given twice keeps its last value.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  // Leaves `options` empty, so whatever was parsed before the error is dropped with `cl`.
  auto fail = [](std::string why) {
    ParseResult r;
    r.exitCode = 2;
    r.error = std::move(why);
    return r;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The next argument; an empty one is refused like a missing one, never read as "not given".
    bool emptyValue = false;
    // Moves `i` onto the value, so the loop's own step then lands on the next flag; `a` still
    // refers to the flag, which the error messages rely on. The value is taken as it stands, even
    // if it looks like a flag: "--data-dir --headless" names a folder "--headless".
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      emptyValue = out.empty();
      return !emptyValue;
    };
    auto needs = [&](const std::string& what) {
      return fail(a + " needs " + what + (emptyValue ? ", not an empty value" : ""));
    };
    // The next argument as a whole number in [lo, hi]; anything else, however large, fails.
    auto number = [&](long long lo, long long hi, long long& out) -> bool {
      std::string v;
      return value(v) && ToInt(v, out) && out >= lo && out <= hi;
    };
    long long n = 0;
    // A flag --help does not list is no flag of the game's.
    if (!Listed(a)) return fail("unknown option '" + a + "'");
    if (a == "--help" || a == "-h") {
      // Empty options with status 0 and no error ask for the usage text. Arguments after this one
      // are not looked at.
      return ParseResult{};
    } else if (a == "--version") {
      ParseResult r;
      r.version = true;
      return r;
    } else if (a == "--headless") {
      cl.headless = true;
    } else if (a == "--fullscreen") {
      cl.fullscreen = true;
    } else if (a == "--pad-keys") {
      cl.padKeys = true;
    } else if (a == "--verbose") {
      cl.verbose = true;
    } else if (a == "--ads") {
      // The text goes into `cl` before it is compared, which does no harm because a refusal
      // returns without `cl`.
      if (!value(cl.ads) || (cl.ads != "none" && cl.ads != "fill" && cl.ads != "fail"))
        return needs("none, fill or fail");
    } else if (a == "--pilot") {
      if (!value(cl.pilot) || (cl.pilot != "touch" && cl.pilot != "keys" && cl.pilot != "pad"))
        return needs("touch, keys or pad");
    } else if (a == "--show-ad") {
      if (!value(cl.showAd) || (cl.showAd != "rewarded" && cl.showAd != "interstitial" && cl.showAd != "banner"))
        return needs("rewarded, interstitial or banner");
    } else if (a == "--events") {
      cl.events = true;
    } else if (a == "--frames") {
      // The upper limit is 36,288,000, so the cast to int below loses nothing.
      if (!number(0, kMaxFrames, n))
        return needs("a number of frames" + Range(0, kMaxFrames) + " (a week at 60 a second)");
      cl.frames = static_cast<int>(n);
    } else if (a == "--seed") {
      std::string v;
      if (!value(v) || !ToUnsigned(v, cl.seed))
        return needs("a whole number from 0 to " + std::to_string(UINT64_MAX));
      // A seed of 0 is valid and equals the default, so this flag is what tells the two apart.
      cl.seedGiven = true;
    } else if (a == "--hat") {
      if (!number(0, kMaxHatId, n)) return needs("a hat id" + Range(0, kMaxHatId));
      cl.hat = static_cast<int>(n);
    } else if (a == "--arena") {
      if (!number(0, kMaxArenaNumber, n)) return needs("an arena number" + Range(0, kMaxArenaNumber));
      cl.arena = static_cast<int>(n);
    } else if (a == "--matches") {
      if (!number(1, kMaxMatches, n)) return needs("a number of matches" + Range(1, kMaxMatches));
      cl.matches = static_cast<int>(n);
    } else if (a == "--bot-level") {
      if (!number(kMinBotLevel, kMaxBotLevel, n))
        return needs("a bot level" + Range(kMinBotLevel, kMaxBotLevel));
      cl.botLevel = static_cast<int>(n);
    } else if (a == "--size") {
      std::string v;
      // "1920x1080" splits at index 4 into "1920" and "1080". A missing value gives npos, which
      // the next test checks before it cuts the string. In "1920x1080x2" the second part is
      // "1080x2", which ToInt refuses.
      auto x = value(v) ? v.find('x') : std::string::npos;
      long long w = 0, h = 0;
      if (x == std::string::npos || !ToInt(v.substr(0, x), w) || !ToInt(v.substr(x + 1), h) || w < kMinWidth ||
          h < kMinHeight || w > kMaxWindowSide || h > kMaxWindowSide)
        return needs("WxH, from " + std::to_string(kMinWidth) + "x" + std::to_string(kMinHeight) + " to " +
                     std::to_string(kMaxWindowSide) + "x" + std::to_string(kMaxWindowSide));
      // The limits were checked on the long long values, so narrowing can't change them.
      cl.width = static_cast<int>(w);
      cl.height = static_cast<int>(h);
      cl.sizeGiven = true;
    } else if (a == "--scene") {
      if (!value(cl.scene)) return needs("a name");
    } else if (a == "--screenshot") {
      if (!value(cl.screenshot)) return needs("a file name");
    } else if (a == "--replay") {
      if (!value(cl.replay)) return needs("a replay file");
    } else if (a == "--record") {
      if (!value(cl.record)) return needs("a file name");
    } else if (a == "--data-dir") {
      if (!value(cl.dataDir)) return needs("a folder");
    } else if (a == "--assets") {
      if (!value(cl.assetDir)) return needs("a folder");
    } else if (a == "--skin") {
      if (!value(cl.skin)) return needs("a name");
    } else if (a == "--weapon") {
      if (!value(cl.weapon)) return needs("a name");
    } else if (a == "--anim") {
      if (!value(cl.anim)) return needs("a name");
    } else {
      // Reached by a flag that has a row in the table but no branch above.
      return fail("unknown option '" + a + "'");
    }
  }
  // A negative count means --frames was not given; one frame is then run so there is a picture to
  // write. An explicit --frames 0 is kept.
  if (!cl.screenshot.empty() && cl.frames < 0) cl.frames = 1;
  // Any --scene is refused here, "game" included, unlike with --record below.
  if (!cl.replay.empty() && (cl.matches > 0 || !cl.record.empty() || !cl.scene.empty()))
    return fail("--replay plays the one match of its file: it takes no --matches, --record or --scene");
  // --matches 1 passes, as it still plays a single match.
  if (!cl.record.empty() && cl.matches > 1)
    return fail("--record writes one match: with --matches N, --data-dir keeps each in its replays/ folder");
  if (!cl.record.empty() && !cl.scene.empty() && cl.scene != "game")
    return fail("--record records a match: it takes no other --scene");
  // The one place where `options` is filled, so a caller that finds it set knows that every check
  // passed.
  ParseResult r;
  r.options = cl;
  return r;
}

}  // namespace tb
