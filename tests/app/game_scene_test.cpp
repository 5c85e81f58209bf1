// The game scene runs headless with the autopilot pressing the HUD's buttons: a match of the
// player and three bots is decided, named, and the next one starts; the same seed plays the
// same matches.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_scene.h"
#include "bots/enemy.h"
#include "common/config.h"
#include "fighters/player.h"
#include "match/game_manager.h"
#include "match/map.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/input/input_system.h"
#include "platform/render/headless_render_backend.h"
#include "platform/render/render_system.h"
#include "platform/storage/player_prefs.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/ui_system.h"
#include "progression/player_data.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

struct GameRun {
  std::vector<std::string> lines;
  std::vector<std::string> problems;  // what the checks at each decision found wrong
  int scenesWithFourFighters = 0;     // scene starts that had the player and three bots
};

GameRun PlayGame(uint64_t seed, int arena, int frames) {
  Resources::SetRoot(test::AssetDir());
  PlayerPrefs::OpenInMemory();
  Config::Reset();
  PlayerData::ResetInstance();
  LogCapture quiet;
  EngineDef def;
  def.seed = seed;
  Engine engine(std::move(def));
  engine.AddSystem<InputSystem>();
  engine.AddSystem<UiSystem>();
  engine.AddSystem<TweenSystem>();
  engine.AddSystem<RenderSystem>(std::make_unique<HeadlessRenderBackend>(1280, 720)).SetDrawing(false);
  GameRun run;
  GameSceneOptions options;
  options.arena = arena;
  options.autopilot = true;
  options.onResult = [&run](const MatchResult& r) {
    run.lines.push_back(MatchResultLine(r));
    // The one named is the one fighter left standing; nobody is named otherwise.
    const GameManager* gm = GameManager::instance;
    if (!gm || gm->gameState != GameState::End) run.problems.push_back("decided while not ended");
    if (!r.winner.empty()) {
      if (r.left != 1 || !gm || gm->characters.size() != 1) run.problems.push_back("a winner with others alive");
      else if (static_cast<const Character*>(*gm->characters.begin())->skinColor != r.winner)
        run.problems.push_back("the winner is not the survivor");
    } else if (r.left == 1 && gm && gm->characters.size() == 1) {
      run.problems.push_back("a survivor who is not named");
    }
  };
  RegisterGameScene(engine, std::move(options));
  engine.scenes().LoadScene(kGameScene);
  bool counted = false;  // this match's fighters were looked at
  for (int i = 0; i < frames; ++i) {
    engine.Frame(1.0f / 60);
    const GameManager* gm = GameManager::instance;
    if (gm && gm->gameState == GameState::End) counted = false;
    if (gm && gm->gameState == GameState::None && !counted) {  // a new match, before its start
      counted = true;
      int players = 0, bots = 0;
      for (MatchFighter* c : gm->characters) {
        players += dynamic_cast<Player*>(c) != nullptr;
        bots += dynamic_cast<Enemy*>(c) != nullptr;
      }
      if (players == 1 && bots == 3) ++run.scenesWithFourFighters;
    }
  }
  return run;
}

TEST(GameScene, MatchesAreDecidedNamedAndFollowedByTheNext) {
  struct Case {
    const char* name;
    int arena;
    const char* firstArena;  // how the first line starts
  } cases[] = {
      {"the first match is on the tutorial arena", -1, "match: arena=0 "},
      {"an arena asked for", 3, "match: arena=3 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two minutes: a skill's knockback can send a bot far off, and a match may run its clock.
    GameRun run = PlayGame(5, c.arena, 60 * 120);
    ASSERT_GE(run.lines.size(), 2u);
    EXPECT_EQ(run.lines[0].rfind(c.firstArena, 0), 0u) << run.lines[0];
    EXPECT_EQ(run.problems, std::vector<std::string>{});
    // Every match started with the player and three bots; the last may still be running.
    EXPECT_GE(run.scenesWithFourFighters, int(run.lines.size()));
    if (c.arena > 0) {
      for (const std::string& line : run.lines) EXPECT_EQ(line.rfind(c.firstArena, 0), 0u) << line;
    }
    // The same seed plays the same matches.
    EXPECT_EQ(PlayGame(5, c.arena, 60 * 120).lines, run.lines);
  }
}

}  // namespace
}  // namespace tb
