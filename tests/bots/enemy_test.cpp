// A bot on its own: the tuning InitInfo gives it, and how it strikes back for now (only
// whom it may attack, only within reach, only while the match runs).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "bots/enemy.h"
#include "fighters/fight_fixture.h"
#include "fighters/fighter_template.h"
#include "progression/game_data.h"
#include "progression/remote_config_controller.h"
#include "progression/stat_util.h"

namespace tb::test {
namespace {

const Template& LoneEnemyPf() {
  static const Template t("Test/LoneEnemy", [](GameObject& root) { BuildFighter<Enemy>(root); });
  return t;
}

Enemy& AddEnemy(Vector2 at, bool faceRight) {
  Enemy& e = *LoneEnemyPf().Instantiate({at.x, at.y, 0}).GetComponent<Enemy>();
  e.InitInfo("Blue", "Bot", true, nullptr);
  FightFixture::Face(e, faceRight);
  return e;
}

TEST(EnemyTest, ScaleZeroTurnsEveryFlagOffAndMatchesThePlayer) {
  FightFixture f;
  RemoteConfigController::ResetInstance();
  RemoteConfigController::instance().enemyScaleAI = 0;
  Enemy& e = AddEnemy({0, 0.05f}, true);
  EXPECT_FALSE(e.findPlayer || e.attackPlayer || e.attackBot || e.avoidTrapLava || e.avoidDieLayer || e.haveSkill ||
               e.haveWeapon || e.findWeapon || e.findHpItem);
  EXPECT_EQ(e.hp, StatUtil::GetCurHp());
  EXPECT_EQ(e.currentHp, StatUtil::GetCurHp());
  EXPECT_EQ(e.currentAtk, StatUtil::GetCurAtk());
  EXPECT_EQ(e.characterSkill, CharacterSkill::None);

  // Scale 2 doubles the level's bonus on top of the player's health.
  RemoteConfigController::instance().enemyScaleAI = 2;
  RemoteConfigController::instance().hpBonusRateBase = 25;
  const DataAI& d = *GameData::instance->GetDatAI(BotAIType::Level1);
  Enemy& strong = AddEnemy({3, 0.05f}, true);
  EXPECT_FLOAT_EQ(strong.bonusHp, (25 + d.hpBonusRate) * 2);
  EXPECT_EQ(strong.hp, std::max(1, int(std::lrint((1 + strong.bonusHp * 0.01f) * float(StatUtil::GetCurHp())))));

  // A bonus of -100 % or worse never makes a bot that is born dead.
  RemoteConfigController::instance().hpBonusRateBase = -500;
  Enemy& feeble = AddEnemy({6, 0.05f}, true);
  EXPECT_EQ(feeble.hp, 1);
  EXPECT_TRUE(feeble.IsLive());
  RemoteConfigController::ResetInstance();
}

TEST(EnemyTest, StrikesOnlyWhomItMayAndOnlyWithinReach) {
  struct Case {
    const char* name;
    float playerX;
    bool attackPlayer;
    bool attackBot;
    bool hitsPlayer;
    bool hitsBot;
  } cases[] = {
      {"the player in reach", -1.2f, true, false, true, false},
      {"the player out of reach", -4.0f, true, false, false, false},
      {"told to spare bots: the bot beside it is safe", -4.0f, true, false, false, false},
      {"told to fight bots", -4.0f, true, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FightFixture f;
    f.AddGround(-20, 20);
    Player& p = f.AddPlayer({c.playerX, 0.05f}, true);
    Enemy& e = AddEnemy({0, 0.05f}, false);
    ScriptedFighter& other = f.AddBot({1.2f, 0.05f}, false);
    other.anchored = true;
    f.StartMatch();
    for (Character* x : {static_cast<Character*>(&p), static_cast<Character*>(&other)}) FightFixture::SetHealth(*x, 1000);
    e.FocusPlayer(false, c.attackBot);
    e.attackPlayer = c.attackPlayer;
    f.StepSeconds(4);
    EXPECT_EQ(p.currentHp < 1000, c.hitsPlayer);
    EXPECT_EQ(other.currentHp < 1000, c.hitsBot);
  }
}

TEST(EnemyTest, StandsStillBeforeTheStartSignal) {
  FightFixture f;
  f.AddGround(-20, 20);
  Player& p = f.AddPlayer({-1.2f, 0.05f}, true);
  AddEnemy({0, 0.05f}, false);
  // The controller is there but the match has not started.
  f.engine.Construct([&] { f.game = &f.engine.CreateObject("GameManager").AddComponent<GameManager>(); });
  f.game->characters.push_back(&p);
  FightFixture::SetHealth(p, 1000);
  f.StepSeconds(3);
  EXPECT_EQ(p.currentHp, 1000);
}

}  // namespace
}  // namespace tb::test
