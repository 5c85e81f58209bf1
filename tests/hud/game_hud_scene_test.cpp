// The scene that shows the HUD over a fight: the HUD starts the match on an arena with the
// player and three dummies, and once the clock has run out the next match loads.

#include <gtest/gtest.h>

#include <vector>

#include "app/game_hud_scene.h"
#include "common/config.h"
#include "fighters/player.h"
#include "fighters/training_dummy.h"
#include "hud/game_ui.h"
#include "match/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/storage/player_prefs.h"
#include "progression/player_data.h"
#include "progression/string_define.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

TEST(GameHudScene, HudStartsTheFightAndTheNextMatchFollowsTheTimeOut) {
  Resources::SetRoot(test::AssetDir());
  PlayerPrefs::OpenInMemory();
  Config::Reset();
  PlayerData::ResetInstance();
  LogCapture log;
  Engine engine;
  RegisterGameHudScene(engine);
  engine.scenes().LoadScene(kGameHudScene);
  engine.RunFrames(5, 0.02f);
  ASSERT_NE(GameUI::instance, nullptr);
  ASSERT_NE(Player::instance(), nullptr);
  std::vector<TrainingDummy*> dummies;
  engine.FindObjectsOfType<TrainingDummy>(dummies);
  EXPECT_EQ(dummies.size(), 3u);
  EXPECT_EQ(GameManager::instance->characters.size(), 4u);
  EXPECT_EQ(GameManager::instance->skinAvatarSprites.size(), 4u);
  EXPECT_EQ(GameManager::instance->gameState, GameState::None);

  engine.RunFrames(200, 0.02f);  // curtain, banner, start
  EXPECT_EQ(GameManager::instance->gameState, GameState::Playing);
  EXPECT_LT(GameUI::instance->GetGameTime(), 450);

  // 45 s of clock, then a few seconds on the decided match, then a fresh scene.
  const int first = GameUI::instance->GetInstanceID();
  engine.RunFrames(50 * 45 + 50, 0.02f);
  EXPECT_EQ(GameManager::instance->gameState, GameState::End);
  engine.RunFrames(200, 0.02f);
  ASSERT_NE(GameUI::instance, nullptr);
  EXPECT_NE(GameUI::instance->GetInstanceID(), first);
  EXPECT_EQ(PlayerPrefs::GetInt(StringDefine::LAST_PLAY_TURN, 0), 2);
  EXPECT_EQ(GameUI::instance->GetGameTime(), 450);
  EXPECT_EQ(GameManager::instance->gameState, GameState::None);
  ASSERT_NE(Player::instance(), nullptr);
  EXPECT_TRUE(Player::instance()->IsLive());
  EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Exception), 0);
  for (const auto& l : log.lines())
    if (l.level > LogLevel::Info) ADD_FAILURE() << l.text;
}

}  // namespace
}  // namespace tb
