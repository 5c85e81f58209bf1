// A bot on its own and with a few others on a small arena: the tuning InitInfo gives it, and
// the rules it plays by (targets, reach, pacing, skills, items, walls, markers, holes, the
// countdown).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <cmath>
#include <vector>

#include "bots/enemy.h"
#include "fighters/fight_fixture.h"
#include "fighters/fighter_template.h"
#include "match/item.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/layers.h"
#include "progression/game_data.h"
#include "progression/item_util.h"
#include "progression/player_data.h"
#include "progression/remote_config_controller.h"
#include "progression/stat_util.h"

namespace tb::test {
namespace {

const Template& LoneEnemyPf() {
  static const Template t("Test/LoneEnemy", Enemy::BuildTemplate);
  return t;
}

Enemy& AddEnemy(Vector2 at, bool faceRight) {
  Enemy& e = *LoneEnemyPf().Instantiate({at.x, at.y, 0}).GetComponent<Enemy>();
  e.InitInfo("Blue", "Bot", true, nullptr);
  FightFixture::Face(e, faceRight);
  return e;
}

// Its own choices made plain: no flag, no weapon, no skill, idle for as long as the test
// wants, and the targets it is told.
void Quiet(Enemy& e) {
  e.FocusPlayer(false, false);
  e.attackPlayer = false;
  e.avoidTrapLava = e.avoidDieLayer = e.findWeapon = e.findHpItem = false;
  e.hasItemType = ItemType::None;
  e.characterSkill = CharacterSkill::None;
  e.idleTimeMax = 1000;
}

// A bot made to walk in its facing direction for a long while.
void StartWalking(Enemy& e) {
  e.AssignState(CharacterState::Move);
  e.moveTimeMax = 1000;
  e.startMove = false;
}

// A navigation marker (or a hole area) in the air cell above the ground at x.
GameObject& AddMarker(FightFixture& f, float x, const char* tag) {
  GameObject& m = f.engine.CreateObject(tag);
  m.SetTag(tag);
  m.SetLayer(PhysicsLayer::kMarker);
  m.transform().SetPosition({x, 0, 0});
  auto& box = m.AddComponent<BoxCollider2D>();
  box.SetTrigger(true);
  box.SetSize({0.9f, 1});
  box.SetOffset({0, 0.5f});
  return m;
}

// A pickup of `type` resting on the ground at x, listed where the match lists it.
Item& AddRestingItem(FightFixture& f, ItemType type, float x) {
  Item& it = *Item::TemplateFor(type)->Instantiate({x, 0.4f, 0}).GetComponent<Item>();
  it.Init(type, 0);
  it.isIdle = true;
  (ItemUtil::IsHealthItem(type) ? f.game->items : f.game->weaponItems).push_back(&it);
  return it;
}

// Over many seeds every flag fires at its chance: never at 0, always above 100, and as often
// as the chance says in between; the skill is either kind and the weapon any falling one.
TEST(EnemyTuning, EachFlagFiresAtItsChanceOverManySeeds) {
  FightFixture f;
  PlayerData::SetBotLevelOverride(4);
  Enemy& e = AddEnemy({0, 0.05f}, true);
  const DataAI& d = *GameData::instance->GetDatAI(BotAIType::Level4);
  constexpr int kSeeds = 1000;
  for (float chance : {0.0f, 30.0f, 70.0f, 101.0f}) {
    SCOPED_TRACE(chance);
    RemoteConfigController::ResetInstance();
    RemoteConfigController& r = RemoteConfigController::instance();
    // Bases that bring every chance of the level to `chance`.
    r.findPlayerRateBase = chance - d.findPlayerRate;
    r.attackBotRateBase = chance - d.attackBotRate;
    r.avoidTrapLavaRateBase = chance - d.avoidTrapLavaRate;
    r.avoidDieLayerRateBase = chance - d.avoidDieLayerRate;
    r.haveSkillRateBase = chance - d.haveSkillRate;
    r.haveWeaponRateBase = chance - d.haveWeaponRate;
    r.findWeaponRateBase = chance - d.findWeaponRate;
    r.findHpItemRateBase = chance - d.findHpItemRateBase;
    std::array<int, 8> fired{};
    int kame = 0;
    std::set<ItemType> weapons;
    for (int seed = 1; seed <= kSeeds; ++seed) {
      Random::InitState(uint64_t(seed));
      e.hasItemType = ItemType::None;
      e.InitDataAI();
      EXPECT_EQ(e.attackPlayer, e.findPlayer);
      const bool flags[] = {e.findPlayer, e.attackBot, e.avoidTrapLava, e.avoidDieLayer,
                            e.haveSkill,  e.haveWeapon, e.findWeapon,   e.findHpItem};
      for (size_t i = 0; i < fired.size(); ++i) fired[i] += flags[i];
      EXPECT_EQ(e.characterSkill != CharacterSkill::None, e.haveSkill);
      EXPECT_EQ(e.hasItemType != ItemType::None, e.haveWeapon);
      kame += e.characterSkill == CharacterSkill::Kame;
      if (e.haveWeapon) weapons.insert(e.hasItemType);
    }
    for (size_t i = 0; i < fired.size(); ++i) {
      SCOPED_TRACE(i);
      if (chance <= 0)
        EXPECT_EQ(fired[i], 0);
      else if (chance > 100)
        EXPECT_EQ(fired[i], kSeeds);
      else
        EXPECT_NEAR(double(fired[i]) / kSeeds, chance / 100, 0.05);  // about 3.5 standard deviations
    }
    if (fired[4] > 200) {
      EXPECT_NEAR(double(kame) / fired[4], 0.5, 0.1);
    }
    if (fired[5] > 200) {
      EXPECT_EQ(weapons, std::set<ItemType>(ItemUtil::canFallingWeapons.begin(), ItemUtil::canFallingWeapons.end()));
    }
  }
  RemoteConfigController::ResetInstance();
  PlayerData::SetBotLevelOverride(0);
}

// A bot's draws come from the bots' own stream: what the rest of the game draws from the
// shared source in between changes none of them.
TEST(EnemyTuning, TheSharedSourceDoesNotShiftTheBotsDraws) {
  FightFixture f;
  RemoteConfigController::ResetInstance();
  RemoteConfigController::instance().haveSkillRateBase = 50;
  RemoteConfigController::instance().findWeaponRateBase = 50;
  PlayerData::SetBotLevelOverride(3);
  Enemy& e = AddEnemy({0, 0.05f}, true);
  for (uint64_t seed : {2u, 9u, 40u}) {
    SCOPED_TRACE(seed);
    auto flags = [&e](int sharedDraws) {
      for (int i = 0; i < sharedDraws; ++i) Random::Range(0, 100);
      e.InitDataAI();
      return std::vector<bool>{e.findPlayer, e.attackBot, e.avoidTrapLava, e.avoidDieLayer, e.haveSkill,
                               e.haveWeapon, e.findWeapon, e.findHpItem, e.characterSkill == CharacterSkill::Kame};
    };
    Random::InitState(seed);
    const std::vector<bool> quiet = flags(0);
    Random::InitState(seed);
    EXPECT_EQ(flags(7), quiet);
  }
  RemoteConfigController::ResetInstance();
  PlayerData::SetBotLevelOverride(0);
}

TEST(EnemyTuning, BonusesScaleThePlayersHealthAndAttack) {
  // Halves go to the even neighbour.
  EXPECT_EQ(Enemy::BonusStat(50, 25), 38);  // 37.5
  EXPECT_EQ(Enemy::BonusStat(50, 23), 34);  // 34.5
  EXPECT_EQ(Enemy::BonusStat(0, 23), 23);
  EXPECT_EQ(Enemy::BonusStat(-30, 10), 7);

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

  // Scale 2 doubles the level's bonus on top of the player's health and attack.
  RemoteConfigController::instance().enemyScaleAI = 2;
  RemoteConfigController::instance().hpBonusRateBase = 25;
  RemoteConfigController::instance().atkBonusRateBase = 10;
  const DataAI& d = *GameData::instance->GetDatAI(BotAIType::Level1);
  Enemy& strong = AddEnemy({3, 0.05f}, true);
  EXPECT_FLOAT_EQ(strong.bonusHp, (25 + d.hpBonusRate) * 2);
  EXPECT_FLOAT_EQ(strong.bonusAtk, (10 + d.atkBonusRate) * 2);
  EXPECT_EQ(strong.hp, Enemy::BonusStat(strong.bonusHp, StatUtil::GetCurHp()));
  EXPECT_EQ(strong.currentAtk, Enemy::BonusStat(strong.bonusAtk, StatUtil::GetCurAtk()));

  // A bonus of -100 % or worse never makes a bot that is born dead.
  RemoteConfigController::instance().hpBonusRateBase = -500;
  Enemy& feeble = AddEnemy({6, 0.05f}, true);
  EXPECT_EQ(feeble.hp, 1);
  EXPECT_TRUE(feeble.IsLive());

  // A menu bot always gets a skill and a weapon.
  RemoteConfigController::instance().enemyScaleAI = 0;
  Enemy& menu = AddEnemy({9, 0.05f}, true);
  menu.isMenu = true;
  menu.hasItemType = ItemType::None;
  menu.InitDataAI();
  EXPECT_NE(menu.characterSkill, CharacterSkill::None);
  EXPECT_NE(menu.hasItemType, ItemType::None);
  RemoteConfigController::ResetInstance();
}

// Reach, the first blow at once, and a gun's fire at the fighter it watches from afar.
TEST(EnemyRules, StrikesInReachAtOnceAndShootsFromAfarWithAGun) {
  struct Case {
    const char* name;
    float playerX;
    float playerY;
    ItemType weapon;
    bool findPlayer;
    bool strikes;
  } cases[] = {
      {"in reach, bare hands", -2.5f, 0.05f, ItemType::None, false, true},
      {"at the edge of the reach: the blow lands", -2.98f, 0.05f, ItemType::None, false, true},
      {"too far across", -4.0f, 0.05f, ItemType::None, true, false},
      {"too far up (1.1 or more)", -1.5f, 1.3f, ItemType::None, false, false},
      {"a gun and the player in view, far away", -12.0f, 0.05f, ItemType::Gun, true, true},
      {"a gun but nobody in view", -12.0f, 0.05f, ItemType::Gun, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FightFixture f;
    f.AddGround(-20, 20);
    if (c.playerY > 1) f.AddGround(-3, -1, c.playerY);  // a step to stand on
    Player& p = f.AddPlayer({c.playerX, c.playerY + 0.05f}, true);
    Enemy& e = AddEnemy({0, 0.05f}, true);  // facing away from the player
    f.StartMatch();
    FightFixture::SetHealth(p, 1000);
    Quiet(e);
    e.FocusPlayer(c.findPlayer, false);
    e.hasItemType = c.weapon;
    e.offAI = true;
    f.Step(10);
    ASSERT_EQ(e.characterState, CharacterState::Idle);
    e.offAI = false;
    f.Step(1);
    EXPECT_EQ(e.characterState == CharacterState::Attack, c.strikes);
    if (c.strikes) {
      EXPECT_FALSE(e.facingRight);  // turned to its victim
      // It stays put and keeps striking while the target is there.
      bool walked = false;
      for (int i = 0; i < 150; ++i) {
        f.Step(1);
        walked |= e.characterState == CharacterState::Move;
      }
      EXPECT_FALSE(walked);
      EXPECT_LT(p.currentHp, 1000);
    } else {
      EXPECT_EQ(e.timeAttackCnt, Mathf::kMaxValue);
    }
  }
}

// With the player sought and alive no bot is picked; once the player is dead, a bot that
// spared the others turns on them.
TEST(EnemyRules, TurnsOnTheOtherBotsOnlyOnceThePlayerIsDead) {
  FightFixture f;
  f.AddGround(-20, 20);
  Player& p = f.AddPlayer({-12, 0.05f}, true);
  Enemy& e = AddEnemy({0, 0.05f}, true);
  Enemy& other = AddEnemy({1.5f, 0.05f}, false);
  Enemy& third = AddEnemy({12, 0.05f}, false);
  f.StartMatch();
  for (Enemy* b : {&e, &other, &third}) {
    Quiet(*b);
    b->offAI = b != &e;
    FightFixture::SetHealth(*b, 1000);
  }
  e.FocusPlayer(true, false);
  e.attackBot = true;  // allowed, but the sought player comes first
  f.Step(30);
  EXPECT_EQ(e.targetInView.Get(), &p);
  EXPECT_EQ(e.targetAttack.Get(), nullptr);
  EXPECT_EQ(other.currentHp, 1000);

  e.attackBot = false;
  p.AddHp(true, -p.currentHp - 1, true);
  f.Step(2);
  EXPECT_TRUE(e.attackBot);
  EXPECT_EQ(e.targetInView.Get(), nullptr);
  EXPECT_EQ(e.targetAttack.Get(), &other);
  f.Step(60);
  EXPECT_LT(other.currentHp, 1000);
}

// With the player and another bot both in reach, a bot that hunts the player strikes the
// player; one that fights bots and does not hunt the player picks either, as it would among
// bots (so a level where nobody hunts the player does not mob it either).
TEST(EnemyRules, OnlyAHunterPicksThePlayerFirstAmongFightersInReach) {
  for (bool hunter : {true, false}) {
    SCOPED_TRACE(hunter ? "hunting the player" : "fighting bots");
    int player = 0, bot = 0;
    for (uint64_t seed = 1; seed <= 24; ++seed) {
      FightFixture f(seed);
      f.AddGround(-20, 20);
      Player& p = f.AddPlayer({-2, 0.05f}, true);
      Enemy& e = AddEnemy({0, 0.05f}, false);
      Enemy& other = AddEnemy({2, 0.05f}, false);
      f.StartMatch();
      Quiet(e);
      Quiet(other);
      other.offAI = true;
      e.FocusPlayer(hunter, true);
      f.Step(1);
      player += e.targetAttack.Get() == &p;
      bot += e.targetAttack.Get() == &other;
    }
    EXPECT_EQ(player + bot, 24);
    if (hunter) {
      EXPECT_EQ(player, 24);
    } else {
      EXPECT_GT(player, 4);
      EXPECT_GT(bot, 4);
    }
  }
}

// Below 30 % of its health it goes for the nearest resting health item, over a weapon; back
// above, it forgets it. Holding a weapon, it never wants one.
TEST(EnemyRules, FetchesHealthWhenLowAndWeaponsOnlyWhenUnarmed) {
  FightFixture f;
  f.AddGround(-30, 30);
  f.AddPlayer({-25, 0.05f}, true);
  Enemy& e = AddEnemy({0, 0.05f}, true);
  f.StartMatch();
  Quiet(e);
  e.findHpItem = e.findWeapon = true;
  Item& sword = AddRestingItem(f, ItemType::Sword, 6);
  Item& farApple = AddRestingItem(f, ItemType::Apple, 15);
  Item& apple = AddRestingItem(f, ItemType::GoldendApple, -9);
  AddRestingItem(f, ItemType::GunAd, 3);  // the player's alone: never wanted
  e.hp = 15;  // 30 % is 4.5, which rounds to 4
  e.currentHp = 4;
  f.Step(1);
  EXPECT_EQ(e.itemTaget.Get(), &sword);
  e.currentHp = 3;
  f.Step(1);
  EXPECT_EQ(e.itemTaget.Get(), &apple);
  farApple.isIdle = false;  // still falling: not a candidate, and the nearer one stays
  f.Step(1);
  EXPECT_EQ(e.itemTaget.Get(), &apple);
  e.currentHp = 10;
  f.Step(1);
  EXPECT_EQ(e.itemTaget.Get(), &sword);

  e.hasItemType = ItemType::Punch;
  f.Step(1);
  EXPECT_EQ(e.itemTaget.Get(), nullptr);
  f.Step(20);
  EXPECT_EQ(e.itemTaget.Get(), nullptr);
}

// A walking bot turns at a wall, and jumps at a jump marker with its second jump.
TEST(EnemyRules, TurnsAtWallsAndJumpsTwiceAtJumpMarkers) {
  struct Blocker {
    const char* name;
    float top;
    const char* tag;
  } blockers[] = {
      {"a wall", 1, "Wall"},
      {"a platform's edge lower than the body", 2.5f, "Ground"},  // from 1.5 to 2.5 up
  };
  for (const Blocker& b : blockers) {
    SCOPED_TRACE(b.name);
    FightFixture f;
    f.AddGround(-20, 20);
    f.AddGround(3, 6, b.top, b.tag);
    f.AddPlayer({-15, 0.05f}, true);
    Enemy& e = AddEnemy({0, 0.05f}, true);
    f.StartMatch();
    Quiet(e);
    StartWalking(e);
    float farthest = 0;
    for (int i = 0; i < 100; ++i) {
      f.Step(1);
      farthest = std::max(farthest, e.transform().position().x);
    }
    EXPECT_FALSE(e.facingRight);
    EXPECT_LT(farthest, 3 - FighterTemplate::kBodyWidth / 2 + 0.01f);
    EXPECT_LT(e.transform().position().x, 0);
  }
  {
    SCOPED_TRACE("a jump marker at the lip of a hole");
    FightFixture f;
    f.AddGround(-20, 4);
    f.AddGround(6, 20);  // a hole two wide, as wide as the arenas have
    f.AddDieBlock(4, 6, -4, -1);
    f.AddPlayer({-15, 0.05f}, true);
    Enemy& e = AddEnemy({0, 0.05f}, true);
    AddMarker(f, 3.5f, "Jump");
    f.StartMatch();
    Quiet(e);
    StartWalking(e);
    int jumps = 0;
    float highest = 0;
    ASSERT_TRUE(f.StepUntil([&] {
      jumps = std::max(jumps, e.jumpCnt);
      highest = std::max(highest, e.transform().position().y);
      return e.characterState == CharacterState::OnJumping;
    }, 200));
    ASSERT_TRUE(f.StepUntil([&] {
      jumps = std::max(jumps, e.jumpCnt);
      highest = std::max(highest, e.transform().position().y);
      return e.characterState == CharacterState::Idle;
    }, 300));
    EXPECT_EQ(jumps, 2);
    EXPECT_GT(highest, 1.5f);
    EXPECT_TRUE(e.IsLive());
    EXPECT_GT(e.transform().position().x, 6.0f);  // over the hole, onto the far lip
  }
}

// Standing on a trap by a wall, it turns and jumps off it rather than hopping on the spot.
TEST(EnemyRules, JumpsOffATrapAwayFromAWall) {
  FightFixture f;
  f.AddGround(-20, 2);
  f.AddHazard(2, 4, "Trap");  // in the ground's place, as a trap tile is
  f.AddGround(4, 20);
  f.AddGround(4, 5, 6, "Wall");
  f.AddGround(4, 5, 5, "Wall");
  f.AddGround(4, 5, 4, "Wall");
  f.AddGround(4, 5, 3, "Wall");
  f.AddGround(4, 5, 2, "Wall");
  f.AddGround(4, 5, 1, "Wall");
  f.AddPlayer({-15, 0.05f}, true);
  Enemy& e = AddEnemy({3.4f, 0.05f}, true);
  f.StartMatch();
  Quiet(e);
  e.avoidTrapLava = true;
  f.StepSeconds(0.8f);  // one jump and its landing
  EXPECT_FALSE(e.facingRight);
  EXPECT_LT(e.transform().position().x, 2);  // off the trap
}

// At a hole's lip a bot that avoids holes judges the jump by its flight: it jumps a hole the
// jump clears and turns back from one it would fall into; a bot without the flag jumps all
// the same.
TEST(EnemyRules, AtAHolesLipJumpsOnlyWhereTheJumpLands) {
  struct Case {
    const char* name;
    float width;
    bool avoids;
    bool crosses;
  } cases[] = {
      {"two wide, as the arenas have", 2, true, true},
      {"six wide: the jump falls short", 6, true, false},
      {"six wide, a bot that does not avoid holes", 6, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FightFixture f;
    f.AddGround(-20, 4);
    f.AddGround(4 + c.width, 30);
    f.AddDieBlock(4, 4 + c.width, -4, -1);
    f.AddPlayer({-15, 0.05f}, true);
    Enemy& e = AddEnemy({0, 0.05f}, true);
    AddMarker(f, 3.5f, "Jump");
    f.StartMatch();
    Quiet(e);
    e.avoidDieLayer = c.avoids;
    StartWalking(e);
    f.StepSeconds(3);
    EXPECT_EQ(e.IsLive(), c.crosses || c.avoids);
    if (c.crosses) {
      EXPECT_GT(e.transform().position().x, 4 + c.width);
    }
    if (!c.crosses && c.avoids) {
      EXPECT_LT(e.transform().position().x, 4.1f);  // never over the hole
      EXPECT_FALSE(e.facingRight);
    }
  }
}

// In the air over a hole it turns back when its flight would end in the die layer, once, and
// again only after it has come to rest; a flight that carries it over keeps its way.
TEST(EnemyRules, TurnsBackInTheAirOnlyFromAFlightThatFallsShort) {
  struct Case {
    const char* name;
    float farLip;
    bool turns;
  } cases[] = {{"nothing near beyond the hole", 12, true}, {"the far lip within the flight", 4.4f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FightFixture f;
    f.AddGround(-20, 2);
    // The ground runs down to the die layer on both sides, as in the arenas.
    f.AddGround(c.farLip, 30, 0);
    f.AddGround(c.farLip, 30, -1);
    f.AddGround(-20, 2, -1);
    f.AddDieBlock(-20, 30, -4, -1.5f);
    f.AddPlayer({-15, 0.05f}, true);
    Enemy& e = AddEnemy({0, 0.05f}, true);
    f.StartMatch();
    Quiet(e);
    e.avoidDieLayer = true;
    e.transform().SetPosition({3, 3, 0});  // a flight back still reaches the near lip
    e.AssignState(CharacterState::OnJumping);
    e.moveInJump = true;
    f.Step(1);
    EXPECT_EQ(!e.facingRight, c.turns);
    EXPECT_EQ(e.avoidingDieLayer, c.turns);
    if (!c.turns) continue;
    FightFixture::Face(e, true);  // still over the hole, facing it again
    f.Step(3);
    EXPECT_TRUE(e.facingRight);  // no second turn in the same flight
    e.AssignState(CharacterState::Idle);
    f.Step(1);
    EXPECT_FALSE(e.avoidingDieLayer);
  }
}

// A bot walks to the fighter it hunts, whichever way it faced; one that does not hunt the
// player walks to the nearest other bot, never to the nearer player, until no other bot is
// left: then it comes for the player rather than wait out the clock.
TEST(EnemyRules, WalksToItsTargetAndLeavesThePlayerToThoseWhoHuntIt) {
  struct Case {
    const char* name;
    bool findPlayer;
    bool otherDown;   // the other bot is already knocked out
    float expectedX;  // where it ends up: by the fighter it went to
  } cases[] = {{"hunting the player behind it", true, false, -8},
               {"fighting bots, the player nearer", false, false, 9},
               {"fighting bots, the last one standing", false, true, -8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FightFixture f;
    f.AddGround(-30, 30);
    Player& p = f.AddPlayer({-8, 0.05f}, true);
    Enemy& e = AddEnemy({0, 0.05f}, true);  // facing away from the player
    Enemy& other = AddEnemy({9, 0.05f}, false);
    f.StartMatch();
    for (Enemy* b : {&e, &other}) {
      Quiet(*b);
      FightFixture::SetHealth(*b, 1000);
    }
    FightFixture::SetHealth(p, 1000);
    other.offAI = true;
    if (c.otherDown) {
      other.AddHp(true, -other.currentHp, false);
      f.Step(2);
      ASSERT_FALSE(other.IsLive());
    }
    e.FocusPlayer(c.findPlayer, !c.findPlayer);
    e.idleTimeMax = 0.1f;
    f.StepSeconds(2);
    EXPECT_NEAR(e.transform().position().x, c.expectedX, 3.2f);
    const bool toPlayer = c.findPlayer || c.otherDown;
    EXPECT_EQ(p.currentHp < 1000, toPlayer);
    if (!c.otherDown) {
      EXPECT_EQ(other.currentHp < 1000, !toPlayer);
    }
  }
}

// The breath between blows lets the player answer the bot that holds it. Once the player is
// out, bots strike each other again as soon as a blow has finished, so the last of them are
// decided before the clock runs out.
TEST(EnemyRules, BotsLeftWithoutThePlayerStrikeWithoutABreath) {
  for (bool playerOut : {false, true}) {
    SCOPED_TRACE(playerOut ? "the player is out" : "the player stands");
    FightFixture f;
    f.AddGround(-30, 30);
    Player& p = f.AddPlayer({-20, 0.05f}, true);
    Enemy& e = AddEnemy({0, 0.05f}, true);
    Enemy& other = AddEnemy({2, 0.05f}, false);
    f.StartMatch();
    for (Enemy* b : {&e, &other}) {
      Quiet(*b);
      FightFixture::SetHealth(*b, 1000);
    }
    other.offAI = true;
    ASSERT_GT(e.attackRate, 0.3f);  // the match bots' breath
    if (playerOut) {
      p.AddHp(true, -p.currentHp, true);
      f.Step(2);
      ASSERT_FALSE(p.IsLive());
    }
    e.FocusPlayer(false, true);
    // The steps between a finished blow and the next one.
    int shortestGap = 1 << 20, blows = 0, gap = -1;
    for (int i = 0; i < 300; ++i) {
      const bool striking = e.characterState == CharacterState::Attack;
      f.Step(1);
      if (e.characterState == CharacterState::Attack && !striking) {
        ++blows;
        if (gap >= 0) shortestGap = std::min(shortestGap, gap);
        gap = -1;
      } else if (e.characterState != CharacterState::Attack && e.doneAttack) {
        gap = gap < 0 ? 1 : gap + 1;
      }
    }
    ASSERT_GE(blows, 3);
    EXPECT_LT(other.currentHp, 1000);
    if (playerOut) {
      EXPECT_LE(shortestGap, 1);
    } else {
      EXPECT_GE(shortestGap, int(e.attackRate / Time::FixedDeltaTime()) - 1);
    }
  }
}

// Skills come no sooner than timeSkill apart, staggered 5, 9, 13 s for bots made in turn.
TEST(EnemyRules, SkillsAreSpacedByTimeSkill) {
  FightFixture f;
  f.AddGround(-30, 30);
  f.AddPlayer({-25, 0.05f}, true);
  Enemy& e = AddEnemy({0, 0.05f}, false);
  Enemy& second = AddEnemy({20, 0.05f}, false);
  Enemy& third = AddEnemy({25, 0.05f}, false);
  EXPECT_EQ(e.timeSkill, 5);
  EXPECT_EQ(second.timeSkill, 9);
  EXPECT_EQ(third.timeSkill, 13);
  ScriptedFighter& victim = f.AddBot({-2, 0.05f}, true);
  victim.anchored = true;
  f.StartMatch();
  FightFixture::SetHealth(victim, 100000);
  for (Enemy* b : {&second, &third}) b->offAI = true;
  Quiet(e);
  e.characterSkill = CharacterSkill::Kame;
  e.attackBot = true;
  std::vector<double> starts;
  CharacterState last = e.characterState;
  const DateTime made = e.lastSkillDT;
  for (int i = 0; i < 50 * 25; ++i) {
    f.Step(1);
    if (e.characterState == CharacterState::SkillAttack && last != CharacterState::SkillAttack)
      starts.push_back((DateTime::Now() - made).TotalSeconds());
    last = e.characterState;
  }
  ASSERT_GE(starts.size(), 3u);
  EXPECT_GE(starts[0], 5 - 0.03);
  for (size_t i = 1; i < starts.size(); ++i) {
    EXPECT_GE(starts[i] - starts[i - 1], 5 - 0.03) << i;
    EXPECT_LT(starts[i] - starts[i - 1], 8) << i;  // and it does come back
  }
}

// Through the countdown a bot on the ground stands still, whatever pushes it.
TEST(EnemyRules, NoSlideBeforeTheCountdownEnds) {
  FightFixture f;
  f.AddGround(-20, 20);
  Player& p = f.AddPlayer({-1.2f, 0.05f}, true);
  Enemy& e = AddEnemy({0, 0.05f}, false);
  f.engine.Construct([&] { f.game = &f.engine.CreateObject("GameManager").AddComponent<GameManager>(); });
  f.game->characters.push_back(&p);
  f.game->characters.push_back(&e);
  FightFixture::SetHealth(p, 1000);
  f.Step(20);  // landed
  const float x = e.transform().position().x;
  e.rb2D()->SetVelocity({8, 0});
  e.targetVel = {8, 0};
  f.Step(1);
  EXPECT_EQ(e.rb2D()->velocity().x, 0);
  EXPECT_EQ(e.targetVel.x, 0);
  f.StepSeconds(3);
  EXPECT_NEAR(e.transform().position().x, x, 0.2f);
  EXPECT_EQ(p.currentHp, 1000);  // and strikes nobody
}

}  // namespace
}  // namespace tb::test
