// Tilebrawl: start-up, the command line, and the main loop.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/arena_scene.h"
#include "app/command_line.h"
#include "app/game_hud_scene.h"
#include "app/practice_scene.h"
#include "app/profile_startup.h"
#include "app/sdl_app.h"
#include "app/viewer_scene.h"
#include "common/config.h"
#include "match/arena_catalog.h"
#include "platform/core/engine.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  tb::ParseResult parsed = tb::ParseCommandLine(args);
  if (!parsed.options) {
    if (!parsed.error.empty()) std::fprintf(stderr, "tilebrawl: %s\n", parsed.error.c_str());
    std::fputs(tb::UsageText().c_str(), parsed.exitCode ? stderr : stdout);
    return parsed.exitCode;
  }
  const tb::CommandLine& cl = *parsed.options;

  tb::Config::Reset();
  // The saved profile and the services behind it live for the whole run.
  std::unique_ptr<tb::ProfileStartup> profile;
  return tb::RunApp(
      cl,
      [&](tb::Engine& engine) {
        profile = std::make_unique<tb::ProfileStartup>(engine, cl.dataDir);
        tb::ArenaCatalog::Load();  // logs every broken arena
        tb::RegisterPracticeScene(engine);
        tb::RegisterGameHudScene(engine);
        tb::RegisterArenaScene(engine, cl.arena < 0 ? 0 : cl.arena);
        tb::RegisterViewerScene(engine, cl);
      },
      "practice");
}
