// Tilebrawl: start-up, the command line, and the main loop.

#include <cstdio>
#include <string>
#include <vector>

#include "app/arena_scene.h"
#include "app/command_line.h"
#include "app/profile_startup.h"
#include "common/config.h"
#include "match/arena_catalog.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  tb::ParseResult parsed = tb::ParseCommandLine(args);
  if (!parsed.options) {
    if (!parsed.error.empty()) std::fprintf(stderr, "tilebrawl: %s\n", parsed.error.c_str());
    std::fputs(tb::UsageText().c_str(), parsed.exitCode ? stderr : stdout);
    return parsed.exitCode;
  }
  const tb::CommandLine& cl = *parsed.options;

  tb::EngineDef def;
  def.headless = true;
  def.seed = cl.seedGiven ? cl.seed : 1;
  tb::Engine engine(std::move(def));
  tb::Resources::SetRoot(cl.assetDir.empty() ? std::string(TILEBRAWL_ASSET_DIR) : cl.assetDir);
  tb::Config::Reset();
  tb::ProfileStartup profile(engine, cl.dataDir);
  tb::ArenaCatalog::Load();  // logs every broken arena
  engine.scenes().Register("Empty", [](tb::Engine&) {});
  tb::RegisterArenaScene(engine, cl.arena < 0 ? 0 : cl.arena);
  engine.scenes().LoadScene(cl.scene.empty() ? "Empty" : cl.scene);
  int frames = cl.frames < 0 ? 60 : cl.frames;
  engine.RunFrames(frames);
  tb::Log::Info("tilebrawl: ran " + std::to_string(frames) + " frames");
  return 0;
}
