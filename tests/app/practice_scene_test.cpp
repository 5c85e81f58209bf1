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
#include "platform/storage/player_prefs.h"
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

}  // namespace
}  // namespace tb
