#include "app/command_line.h"

#include <charconv>
#include <cstdint>

namespace tb {
namespace {

bool ToInt(const std::string& s, long long& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ToUnsigned(const std::string& s, uint64_t& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

std::string Range(long long lo, long long hi) { return " from " + std::to_string(lo) + " to " + std::to_string(hi); }

}  // namespace

std::string UsageText() {
  return "usage: tilebrawl [options]\n"
         "  --headless            run without a window or audio device, on a fresh profile kept\n"
         "                        in memory (the saved one is left alone) unless --data-dir is given\n"
         "  --frames N            run N frames (at most a week's worth), then exit\n"
         "  --seed S              seed the random source (deterministic runs)\n"
         "  --scene NAME          open another scene (game, the default; menu, practice, game-hud, ui-demo, arena, viewer;\n"
         "                        end-win, end-loss, respawn, chest: a match played up to that screen;\n"
         "                        upgrade, name-flag, online-reward, settings, settings-controls,\n"
         "                        settings-remap: the menu with that screen up;\n"
         "                        wardrobe, wardrobe-hats, wardrobe-sets, wardrobe-weapons, spin,\n"
         "                        spin-turning: that popup alone over an arena)\n"
         "  --arena N             the arena of the match or of --scene arena (0 = the tutorial)\n"
         "  --matches N           play N matches in a row (profile in a temporary folder unless\n"
         "                        --data-dir), then print one summary line\n"
         "  --bot-level L         bots play at level L (1 to 7) whatever the rank points\n"
         "  --skin S --weapon W --anim A   what --scene viewer shows\n"
         "  --hat N               the hat --scene viewer shows (a hat id)\n"
         "  --screenshot FILE     render offscreen and write FILE (PNG) after --frames\n"
         "  --data-dir DIR        keep the profile in DIR\n"
         "  --assets DIR          read assets from DIR\n"
         "  --size WxH            window size (default 1280x720, 320x180 to 8192x8192)\n"
         "  --fullscreen          start in full screen\n"
         "  --verbose             also print the game's trace lines (stderr)\n"
         "  --ads none|fill|fail  ads for this run: no fill, every ad served, or every ad failing\n"
         "  --show-ad KIND        put an ad up a few seconds in (rewarded, interstitial, banner)\n"
         "  --events              print a summary of the events file (with --data-dir) and exit\n"
         "  --help                show this text\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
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
    if (a == "--help" || a == "-h") {
      return ParseResult{};
    } else if (a == "--headless") {
      cl.headless = true;
    } else if (a == "--fullscreen") {
      cl.fullscreen = true;
    } else if (a == "--verbose") {
      cl.verbose = true;
    } else if (a == "--ads") {
      if (!value(cl.ads) || (cl.ads != "none" && cl.ads != "fill" && cl.ads != "fail"))
        return needs("none, fill or fail");
    } else if (a == "--show-ad") {
      if (!value(cl.showAd) || (cl.showAd != "rewarded" && cl.showAd != "interstitial" && cl.showAd != "banner"))
        return needs("rewarded, interstitial or banner");
    } else if (a == "--events") {
      cl.events = true;
    } else if (a == "--frames") {
      if (!number(0, kMaxFrames, n))
        return needs("a number of frames" + Range(0, kMaxFrames) + " (a week at 60 a second)");
      cl.frames = static_cast<int>(n);
    } else if (a == "--seed") {
      std::string v;
      if (!value(v) || !ToUnsigned(v, cl.seed))
        return needs("a whole number from 0 to " + std::to_string(UINT64_MAX));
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
      auto x = value(v) ? v.find('x') : std::string::npos;
      long long w = 0, h = 0;
      if (x == std::string::npos || !ToInt(v.substr(0, x), w) || !ToInt(v.substr(x + 1), h) || w < kMinWidth ||
          h < kMinHeight || w > kMaxWindowSide || h > kMaxWindowSide)
        return needs("WxH, from " + std::to_string(kMinWidth) + "x" + std::to_string(kMinHeight) + " to " +
                     std::to_string(kMaxWindowSide) + "x" + std::to_string(kMaxWindowSide));
      cl.width = static_cast<int>(w);
      cl.height = static_cast<int>(h);
      cl.sizeGiven = true;
    } else if (a == "--scene") {
      if (!value(cl.scene)) return needs("a name");
    } else if (a == "--screenshot") {
      if (!value(cl.screenshot)) return needs("a file name");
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
      return fail("unknown option '" + a + "'");
    }
  }
  if (!cl.screenshot.empty() && cl.frames < 0) cl.frames = 1;
  ParseResult r;
  r.options = cl;
  return r;
}

}  // namespace tb
