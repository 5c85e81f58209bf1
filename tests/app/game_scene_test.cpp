// The game scene runs headless with the autopilot pressing the HUD's buttons: a match of the
// player and three bots is decided, named, and the next one starts; the same seed plays the
// same matches.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/headless_game_systems.h"
#include "app/game_scene.h"
#include "bots/enemy.h"
#include "common/config.h"
#include "fighters/player.h"
#include "hud/game_ui.h"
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
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "progression/player_data.h"
#include "progression/string_define.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

struct GameRun {
  std::vector<std::string> lines;
  std::vector<std::string> problems;  // what the checks at each decision found wrong
  int scenesWithFourFighters = 0;     // scene starts that had the player and three bots
  std::map<std::string, int> wins;    // by colour
};

// Plays `frames` frames, or until `stopAfter` matches have been reported (-1: no limit).
GameRun PlayGame(uint64_t seed, int arena, int frames, int stopAfter = -1) {
  Resources::SetRoot(test::AssetDir());
  PlayerPrefs::OpenInMemory();
  Config::Reset();
  PlayerData::ResetInstance();
  CharacterData::CharacterWin.clear();
  LogCapture quiet;
  EngineDef def;
  def.seed = seed;
  Engine engine(std::move(def));
  test::AddHeadlessGameSystems(engine);
  GameRun run;
  GameSceneOptions options;
  options.arena = arena;
  options.autopilot = true;
  options.onResult = [&run](const MatchOutcome& r) {
    run.lines.push_back(MatchOutcomeLine(r));
    // The one named is the one fighter left standing; nobody is named otherwise.
    const GameManager* gm = GameManager::instance();
    if (!gm || gm->gameState != GameState::End) run.problems.push_back("decided while not ended");
    if (!r.winner.empty()) {
      if (r.left != 1 || !gm || gm->characters.size() != 1) run.problems.push_back("a winner with others alive");
      else if (static_cast<const Character*>(*gm->characters.begin())->skinColor != r.winner)
        run.problems.push_back("the winner is not the survivor");
      // The winner's colour has its cup at once, on the HUD too.
      const GameUI* ui = GameUI::instance();
      Text* const cups[] = {ui ? ui->redWinMatchAmountTxt : nullptr, ui ? ui->yellowWinMatchAmountTxt : nullptr,
                            ui ? ui->blueWinMatchAmountTxt : nullptr, ui ? ui->purpleWinMatchAmountTxt : nullptr};
      const char* names[] = {"Red", "Yellow", "Blue", "Purple"};
      for (int i = 0; i < 4; ++i)
        if (r.winner == names[i] && (!cups[i] || cups[i]->text != std::to_string(++run.wins[r.winner])))
          run.problems.push_back("the winner's cups are not counted");
    } else if (r.left == 1 && gm && gm->characters.size() == 1) {
      run.problems.push_back("a survivor who is not named");
    }
  };
  RegisterGameScene(engine, std::move(options));
  engine.scenes().LoadScene(kGameScene);
  bool counted = false;  // this match's fighters were looked at
  for (int i = 0; i < frames && (stopAfter < 0 || int(run.lines.size()) < stopAfter); ++i) {
    engine.Frame(1.0f / 60);
    const GameManager* gm = GameManager::instance();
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
    EXPECT_FALSE(run.wins.empty());  // some match had a winner to count
    // Every match started with the player and three bots; the last may still be running.
    EXPECT_GE(run.scenesWithFourFighters, int(run.lines.size()));
    if (c.arena > 0) {
      for (const std::string& line : run.lines) EXPECT_EQ(line.rfind(c.firstArena, 0), 0u) << line;
    }
    // The same seed plays the same matches.
    EXPECT_EQ(PlayGame(5, c.arena, 60 * 120).lines, run.lines);
  }
}

// The value of `key=` in a match line.
int LineValue(const std::string& line, const std::string& key) {
  const size_t at = line.find(" " + key + "=");
  return at == std::string::npos ? -1 : std::stoi(line.substr(at + key.size() + 2));
}

TEST(GameScene, TheProfileChangesByTheMatchesReported) {
  // The autopilot declines the double coins and the chest, never respawns, presses "Next".
  constexpr int kMatches = 6;
  GameRun run = PlayGame(3, -1, 60 * 60 * 10, kMatches);
  ASSERT_EQ(run.lines.size(), size_t(kMatches));
  int coins = 0, wins = 0;
  for (const std::string& line : run.lines) {
    const int paid = LineValue(line, "coins");
    // A loss or a draw pays 50; a win pays 10 a started second left (and pickups add to both).
    EXPECT_GE(paid, line.find("winner=Red ") != std::string::npos ? 10 : 50) << line;
    coins += paid;
    wins += line.find("winner=Red ") != std::string::npos;  // the player's colour
  }
  EXPECT_EQ(PlayerPrefs::GetInt(StringDefine::COIN, 0), coins);
  EXPECT_EQ(PlayerData::instance().Level(), 1 + wins);
  EXPECT_EQ(PlayerPrefs::GetInt(StringDefine::PLAYED_MATCH_AMOUNT, 1), 1 + kMatches);
  EXPECT_EQ(PlayerPrefs::GetInt(StringDefine::PLAYER_WIN_MATCH_FOR_CHEST, 0), wins % 10);
  EXPECT_GT(wins, 0);
  EXPECT_LT(wins, kMatches);  // the run has both
}

}  // namespace
}  // namespace tb
