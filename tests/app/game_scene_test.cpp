// The game scene runs headless with the autopilot pressing the HUD's buttons: a match of the
// player and three bots is decided, named, and the next one starts; the same seed plays the
// same matches.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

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
#include "support/temp_dir.h"

namespace tb {
namespace {

struct GameRun {
  std::vector<std::string> lines;
  std::vector<std::string> problems;  // what the checks at each decision found wrong
  int scenesWithFourFighters = 0;     // scene starts that had the player and three bots
  std::map<std::string, int> wins;    // by colour
};

GameRun PlayGame(uint64_t seed, int arena, int frames) {
  Resources::SetRoot(test::AssetDir());
  PlayerPrefs::OpenInMemory();
  Config::Reset();
  PlayerData::ResetInstance();
  CharacterData::CharacterWin.clear();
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
      // The winner's colour has its cup at once, on the HUD too.
      const GameUI* ui = GameUI::instance;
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
    GameRun run = PlayGame(5, c.arena, 60 * 90);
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
    EXPECT_EQ(PlayGame(5, c.arena, 60 * 90).lines, run.lines);
  }
}

// A person's match: nobody plays the player's fighter, so the clock decides. The result
// names nobody and waits for "Next" however long it stays; a touch on "Next" starts the next
// match (so does Enter), and the cup count of a winner's colour is not touched by a draw.
TEST(GameScene, TheResultWaitsForNextAndNextStartsTheNextMatch) {
  Resources::SetRoot(test::AssetDir());
  PlayerPrefs::OpenInMemory();
  Config::Reset();
  PlayerData::ResetInstance();
  CharacterData::CharacterWin.clear();
  LogCapture quiet;
  EngineDef def;
  def.seed = 2;
  Engine engine(std::move(def));
  InputSystem& input = engine.AddSystem<InputSystem>();
  engine.AddSystem<UiSystem>();
  engine.AddSystem<TweenSystem>();
  engine.AddSystem<RenderSystem>(std::make_unique<HeadlessRenderBackend>(1280, 720)).SetDrawing(false);
  std::vector<std::string> lines;
  GameSceneOptions options;
  options.onResult = [&lines](const MatchResult& r) { lines.push_back(MatchResultLine(r)); };
  RegisterGameScene(engine, std::move(options));
  engine.scenes().LoadScene(kGameScene);
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
  };
  auto next = [&]() -> Button* {
    std::vector<Button*> buttons;
    engine.FindObjectsOfType(buttons, true);
    for (Button* b : buttons)
      if (b->gameObject().name() == "NextBtn") return b;
    return nullptr;
  };
  frames(2);
  const GameManager* first = GameManager::instance;
  ASSERT_NE(first, nullptr);
  const int firstId = first->GetInstanceID();  // a new scene's may take the old one's memory
  ASSERT_NE(next(), nullptr);
  EXPECT_FALSE(next()->isActiveAndEnabled());
  for (int i = 0; i < 60 * 60 && first->gameState != GameState::End; ++i) frames(1);
  ASSERT_EQ(first->gameState, GameState::End);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(" winner=none "), std::string::npos) << lines[0];

  // A second later the result shows; the controls go.
  frames(30);
  EXPECT_FALSE(next()->isActiveAndEnabled());
  frames(40);
  ASSERT_TRUE(next()->isActiveAndEnabled());
  EXPECT_FALSE(GameUI::instance->controlRect->activeSelf());
  std::vector<Text*> texts;
  engine.FindObjectsOfType(texts);
  bool named = false;
  for (Text* t : texts) named |= t->text == "No one WIN!";
  EXPECT_TRUE(named);
  frames(60 * 20);
  EXPECT_EQ(GameManager::instance->GetInstanceID(), firstId);  // it waits

  const Vector2 at = next()->GetComponent<RectTransform>()->ScreenCenter();
  input.InjectPointer(InputEvent::Type::PointerDown, 1, at);
  frames(1);
  input.InjectPointer(InputEvent::Type::PointerUp, 1, at);
  frames(3);
  ASSERT_NE(GameManager::instance, nullptr);
  EXPECT_NE(GameManager::instance->GetInstanceID(), firstId);
  EXPECT_EQ(GameManager::instance->gameState, GameState::None);
  EXPECT_TRUE(GameUI::instance->controlRect->activeSelf());
  EXPECT_FALSE(next()->isActiveAndEnabled());
  EXPECT_TRUE(CharacterData::CharacterWin.empty());
  EXPECT_EQ(lines.size(), 1u);

  // The keyboard's Enter is "Next" too, once the result shows.
  const int secondId = GameManager::instance->GetInstanceID();
  for (int i = 0; i < 60 * 60 && !next()->isActiveAndEnabled(); ++i) frames(1);
  ASSERT_TRUE(next()->isActiveAndEnabled());
  input.InjectKey(KeyCode::Return, true);
  frames(1);
  input.InjectKey(KeyCode::Return, false);
  frames(3);
  ASSERT_NE(GameManager::instance, nullptr);
  EXPECT_NE(GameManager::instance->GetInstanceID(), secondId);
  EXPECT_EQ(lines.size(), 2u);
}

}  // namespace
}  // namespace tb
