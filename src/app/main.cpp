// Tilebrawl: start-up, the command line, and the main loop.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/arena_scene.h"
#include "app/build_version.h"
#include "app/command_line.h"
#include "app/game_hud_scene.h"
#include "app/game_scene.h"
#include "app/loading_scene.h"
#include "app/match_series.h"
#include "app/menu_scene.h"
#include "app/practice_scene.h"
#include "app/profile_startup.h"
#include "app/replay_session.h"
#include "app/screens_preview_scene.h"
#include "app/sdl_app.h"
#include "app/viewer_scene.h"
#include "match/arena_catalog.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/event_log.h"
#include "platform/storage/data_folder.h"
#include "progression/player_data.h"

namespace {

bool HasArena(int arena) {
  return arena == 0 ? tb::ArenaCatalog::tutorial() != nullptr : tb::ArenaCatalog::arenas().contains(arena);
}

// A fresh folder for the profile of a run of matches, so a tuning run never touches the
// player's own profile; empty when none can be made.
std::filesystem::path MakeSeriesFolder() {
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / "tilebrawl-matches-XXXXXX").string();
  if (ec || !mkdtemp(pattern.data())) return {};
  return pattern;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  tb::ParseResult parsed = tb::ParseCommandLine(args);
  if (parsed.version) {
    std::printf("%s\n", tb::VersionLine().c_str());
    return 0;
  }
  if (!parsed.options) {
    if (!parsed.error.empty()) std::fprintf(stderr, "tilebrawl: %s\n", parsed.error.c_str());
    std::fputs(tb::UsageText().c_str(), parsed.exitCode ? stderr : stdout);
    return parsed.exitCode;
  }
  const tb::CommandLine& cl = *parsed.options;
  tb::Log::SetVerbose(cl.verbose);
  if (cl.events) {
    const std::filesystem::path folder = tb::DataFolder::Resolve(cl.dataDir);
    if (folder.empty()) {
      std::fprintf(stderr, "tilebrawl: no data folder (give --data-dir)\n");
      return 1;
    }
    // A folder that is not there holds no events: say so rather than count none.
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
      std::fprintf(stderr, "tilebrawl: --events: the data folder %s %s\n", folder.string().c_str(),
                   std::filesystem::exists(folder, ec) ? "is not a folder" : "does not exist");
      return 2;
    }
    const tb::EventSummary summary = tb::SummariseEvents(folder);
    std::fputs(tb::EventSummaryText(summary, folder).c_str(), stdout);
    for (const std::string& problem : summary.problems) std::fprintf(stderr, "tilebrawl: %s\n", problem.c_str());
    return summary.problems.empty() ? 0 : 1;
  }

  // A replay is read whole before anything starts: a file it cannot play is refused at once.
  tb::Replay replay;
  const bool replaying = !cl.replay.empty();
  if (replaying) {
    std::string why;
    if (!tb::ReadReplayFile(cl.replay, replay, why) || !(why = tb::ReplayVersionProblem(replay)).empty()) {
      std::fprintf(stderr, "tilebrawl: cannot play %s: %s\n", cl.replay.c_str(), why.c_str());
      return 2;
    }
  }

  // Matches in a row keep their profile in a folder of their own unless one is given, and
  // may fix the bot level for tuning.
  tb::SeriesTally tally;
  tally.wanted = cl.matches;
  std::filesystem::path seriesFolder;
  std::string dataDir = cl.dataDir;
  if (cl.matches > 0 && dataDir.empty()) {
    seriesFolder = MakeSeriesFolder();
    if (seriesFolder.empty()) {
      std::fprintf(stderr, "tilebrawl: cannot make a temporary profile folder; give one with --data-dir\n");
      return 1;
    }
    dataDir = seriesFolder.string();
  }
  tb::PlayerData::SetBotLevelOverride(cl.botLevel);

  // The saved profile and the services behind it live for the whole run.
  std::unique_ptr<tb::ProfileStartup> profile;
  tb::ReplayPlayback* playback = nullptr;
  tb::ReplayVerdict verdict;
  // A replay that is drawn (a window, or a picture of it) has its bar and stops on its end screen.
  const bool windowed = !cl.headless;
  const int status = tb::RunApp(
      cl,
      [&](tb::Engine& engine) {
        // A headless run plays on a fresh profile unless it is given one (matches in a row get a
        // temporary folder), so the same seed plays the same matches every time.
        // A replay plays on a profile in memory, filled from its file, and shows no ads.
        profile = std::make_unique<tb::ProfileStartup>(
            engine, replaying ? std::string() : dataDir,
            replaying ? tb::ServiceOptions{"none", ""} : tb::ServiceOptions{cl.ads, cl.showAd},
            replaying || (cl.headless && dataDir.empty()));
        if (replaying) {
          playback = &engine.AddSystem<tb::ReplayPlayback>(std::move(replay), windowed, &verdict);
        } else {
          // Matches are kept where the profile is kept (not in a run's temporary folder), and
          // in the --record file.
          std::filesystem::path keepIn = seriesFolder.empty() ? profile->dataFolder() : std::filesystem::path();
          if (!keepIn.empty() || !cl.record.empty()) engine.AddSystem<tb::ReplayRecorder>(keepIn, cl.record);
        }
        // The arenas were loaded with the required data (every broken one logged).
        if (cl.arena >= 0 && !HasArena(cl.arena)) {
          std::fprintf(stderr, "tilebrawl: no arena %d (0 is the tutorial, 1 to %zu the others)\n", cl.arena,
                       tb::ArenaCatalog::arenas().size());
          return false;
        }
        // A headless match plays itself and reports each decided match on stdout.
        tb::GameSceneOptions game;
        game.arena = cl.arena;
        game.autopilot = !replaying && (cl.headless || cl.matches > 0);
        game.pilot = cl.pilot == "keys" ? tb::PilotInput::Keys : cl.pilot == "pad" ? tb::PilotInput::Pad : tb::PilotInput::Touch;
        tb::MatchSeries* series = cl.matches > 0 ? &engine.AddSystem<tb::MatchSeries>(engine, tally) : nullptr;
        game.onResult = [series, print = cl.headless, &playback](const tb::MatchOutcome& r) {
          if (print) {
            std::printf("%s\n", tb::MatchOutcomeLine(r).c_str());
            std::fflush(stdout);
          }
          if (series) series->OnResult(r);
          if (playback) playback->Reported(tb::MatchOutcomeLine(r));
        };
        tb::RegisterGameScene(engine, std::move(game));
        tb::RegisterPracticeScene(engine);
        tb::RegisterMenuScene(engine);
        tb::RegisterGameHudScene(engine);
        tb::RegisterArenaScene(engine, cl.arena < 0 ? 0 : cl.arena);
        tb::RegisterViewerScene(engine, cl);
        tb::RegisterScreensPreviewScenes(engine, cl.arena);
        // The viewer stops the run before its first frame when what it should show is not there.
        return !engine.quitRequested();
      },
      // A player's start opens on the loading screen; self-playing runs and replays on a match.
      cl.headless || cl.matches > 0 || replaying ? std::string_view(tb::kGameScene)
                                                 : std::string_view(tb::kLoadingScene),
      replaying ? tb::FrameDriver([&playback](tb::Engine&, float) { playback->Step(tb::Engine::Current()); })
                : tb::FrameDriver());
  // A headless replay that played its match another way than it was recorded says so: a
  // replay is worth only what it reproduces.
  int replayStatus = 0;
  if (replaying && cl.headless && status == 0) {
    const std::string problem = verdict.Problem();
    if (!problem.empty()) {
      std::fprintf(stderr, "tilebrawl: replay %s: %s\n", cl.replay.c_str(), problem.c_str());
      replayStatus = 1;
    }
  }
  profile.reset();  // closes the profile before its folder goes
  if (cl.matches > 0) {
    if (tally.matches > 0) std::fprintf(stderr, "%s\n", tally.SlowestLine().c_str());
    std::printf("%s\n", tally.SummaryLine().c_str());
    std::fflush(stdout);
  }
  if (!seriesFolder.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(seriesFolder, ec);
  }
  return status ? status : replayStatus;
}
