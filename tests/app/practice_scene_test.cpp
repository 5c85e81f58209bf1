// The practice scene runs headless: the player and three dummies on an arena, blows land, and
// whoever falls comes back.

#include <gtest/gtest.h>

#include "app/practice_scene.h"
#include "fighters/player.h"
#include "fighters/training_dummy.h"
#include "match/game_manager.h"
#include "match/map.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/input/input_system.h"
#include "platform/render/headless_render_backend.h"
#include "platform/render/render_system.h"
#include "platform/render/sdl_render_backend.h"
#include "platform/storage/player_prefs.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/ui_system.h"
#include "common/config.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

TEST(PracticeScene, PlayerAndDummiesSparAndFallenOnesReturn) {
  Resources::SetRoot(test::AssetDir());
  PlayerPrefs::OpenInMemory();
  Config::Reset();
  LogCapture log;
  Engine engine;
  RegisterPracticeScene(engine);
  engine.scenes().LoadScene("practice");
  engine.RunFrames(90, 0.02f);
  ASSERT_NE(Map::instance, nullptr);
  ASSERT_NE(Player::instance(), nullptr);
  ASSERT_NE(GameManager::instance, nullptr);
  EXPECT_EQ(GameManager::instance->gameState, GameState::Playing);
  std::vector<TrainingDummy*> dummies;
  engine.FindObjectsOfType<TrainingDummy>(dummies);
  EXPECT_EQ(dummies.size(), 3u);
  EXPECT_TRUE(Player::instance()->IsOnGround());

  // Knock one dummy out: the match goes on and a new one comes.
  TrainingDummy* first = dummies[0];
  first->AddHp(true, -first->currentHp, false);
  EXPECT_EQ(GameManager::instance->gameState, GameState::Playing);
  engine.RunFrames(300, 0.02f);
  dummies.clear();
  engine.FindObjectsOfType<TrainingDummy>(dummies);
  int alive = 0;
  for (auto* d : dummies) alive += d->IsLive();
  EXPECT_EQ(alive, 3);

  // The player falls too, and is back a moment later.
  Player::instance()->AddHp(true, -Player::instance()->currentHp, false);
  EXPECT_EQ(Player::instance(), nullptr);
  engine.RunFrames(200, 0.02f);
  ASSERT_NE(Player::instance(), nullptr);
  EXPECT_TRUE(Player::instance()->IsLive());
  EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Exception), 0);
  for (const auto& l : log.lines())
    if (l.level != LogLevel::Info) ADD_FAILURE() << l.text;
}

struct FighterState {
  float x, y;
  int hp;
  CharacterState state;
  bool operator==(const FighterState&) const = default;
};

struct PracticeRun {
  std::vector<FighterState> fighters;
  RenderStats lastFrame;
};

// Practice with the player running to and fro and striking, drawn (software, offscreen) or
// not drawn at all, as a headless run does.
PracticeRun PlayPractice(bool drawing, int frames) {
  Resources::SetRoot(test::AssetDir());
  PlayerPrefs::OpenInMemory();
  Config::Reset();
  LogCapture quiet;
  EngineDef def;
  def.seed = 11;
  Engine engine(std::move(def));
  auto& input = engine.AddSystem<InputSystem>();
  engine.AddSystem<UiSystem>();
  engine.AddSystem<TweenSystem>();
  std::unique_ptr<RenderBackend> backend;
  if (drawing) backend = SdlRenderBackend::Offscreen(1280, 720);
  else backend = std::make_unique<HeadlessRenderBackend>(1280, 720);
  EXPECT_NE(backend, nullptr);
  if (!backend) return {};
  auto& render = engine.AddSystem<RenderSystem>(std::move(backend));
  render.SetDrawing(drawing);
  RegisterPracticeScene(engine);
  engine.scenes().LoadScene("practice");
  for (int i = 0; i < frames; ++i) {
    if (i % 150 == 60) input.InjectKey(KeyCode::D, (i / 150) % 2 == 0);
    if (i % 150 == 120) input.InjectKey(KeyCode::A, (i / 150) % 2 == 1);
    if (i % 40 == 0) input.InjectKey(KeyCode::J, true);
    if (i % 40 == 5) input.InjectKey(KeyCode::J, false);
    engine.Frame(1.0f / 60);
  }
  PracticeRun run;
  if (GameManager::instance)
    for (MatchFighter* f : GameManager::instance->characters) {
      const auto* c = static_cast<const Character*>(f);  // practice fighters are all Characters
      Vector3 p = c->transform().position();
      run.fighters.push_back({p.x, p.y, c->currentHp, c->characterState});
    }
  run.lastFrame = render.backend().stats();  // what the backend was handed in the last frame
  return run;
}

TEST(PracticeScene, NotDrawingBuildsNothingAndPlaysTheSameMatch) {
  PracticeRun drawn = PlayPractice(true, 600);
  PracticeRun headless = PlayPractice(false, 600);
  EXPECT_GT(drawn.lastFrame.triangles, 0);
  EXPECT_GT(drawn.lastFrame.quads, 0);
  EXPECT_EQ(headless.lastFrame.triangles + headless.lastFrame.quads + headless.lastFrame.meshes +
                headless.lastFrame.texts,
            0);
  ASSERT_EQ(drawn.fighters.size(), 4u);
  // The run is a real fight: somebody was hurt.
  int hurt = 0;
  for (const auto& f : drawn.fighters) hurt += f.hp < 40 || f.state == CharacterState::Attacked;
  for (size_t i = 0; i < std::min(drawn.fighters.size(), headless.fighters.size()); ++i)
    EXPECT_TRUE(drawn.fighters[i] == headless.fighters[i])
        << i << ": " << drawn.fighters[i].x << "," << drawn.fighters[i].y << " hp " << drawn.fighters[i].hp << " vs "
        << headless.fighters[i].x << "," << headless.fighters[i].y << " hp " << headless.fighters[i].hp;
  EXPECT_GT(hurt, 0);
}

}  // namespace
}  // namespace tb
