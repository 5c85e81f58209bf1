// A bot on its own and with a few others on a small arena: the tuning InitInfo gives it, and
// the rules it plays by (targets, reach, pacing, skills, items, walls, markers, holes, the
// countdown).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bots/enemy.h"
#include "fighters/fight_fixture.h"
#include "fighters/fighter_template.h"
#include "match/item.h"
#include "platform/core/random.h"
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

TEST(EnemyTuning, TheNineDrawsInOrderAtAFixedSeed) {
  FightFixture f;
  RemoteConfigController::ResetInstance();
  const RemoteConfigController& r = RemoteConfigController::instance();
  for (int level : {1, 4, 7}) {
    SCOPED_TRACE(level);
    PlayerData::SetBotLevelOverride(level);
    Enemy& e = AddEnemy({0, 0.05f}, true);
    const DataAI& d = *GameData::instance->GetDatAI(static_cast<BotAIType>(level - 1));
    for (uint64_t seed : {3u, 11u, 97u}) {
      Random::InitState(seed);
      e.hasItemType = ItemType::None;
      e.InitDataAI();
      // The same draws by hand: flags in order, the skill coin and the weapon index where
      // they apply.
      Random::InitState(seed);
      auto roll = [](float chance) { return Random::Range(0.0f, 100.0f) < chance; };
      EXPECT_EQ(e.findPlayer, roll(r.findPlayerRateBase + d.findPlayerRate));
      Random::Range(0.0f, 100.0f);
      EXPECT_EQ(e.attackPlayer, e.findPlayer);
      EXPECT_EQ(e.attackBot, roll(r.attackBotRateBase + d.attackBotRate));
      EXPECT_EQ(e.avoidTrapLava, roll(r.avoidTrapLavaRateBase + d.avoidTrapLavaRate));
      EXPECT_EQ(e.avoidDieLayer, roll(r.avoidDieLayerRateBase + d.avoidDieLayerRate));
      const bool skill = roll(r.haveSkillRateBase + d.haveSkillRate);
      EXPECT_EQ(e.haveSkill, skill);
      if (skill)
        EXPECT_EQ(e.characterSkill, Random::Range(0, 2) == 1 ? CharacterSkill::Kame : CharacterSkill::Rasengan);
      else
        EXPECT_EQ(e.characterSkill, CharacterSkill::None);
      const bool weapon = roll(r.haveWeaponRateBase + d.haveWeaponRate);
      EXPECT_EQ(e.haveWeapon, weapon);
      if (weapon)
        EXPECT_EQ(e.hasItemType,
                  ItemUtil::canFallingWeapons[size_t(Random::Range(0, int(ItemUtil::canFallingWeapons.size())))]);
      else
        EXPECT_EQ(e.hasItemType, ItemType::None);
      EXPECT_EQ(e.findWeapon, roll(r.findWeaponRateBase + d.findWeaponRate));
      EXPECT_EQ(e.findHpItem, roll(r.findHpItemRateBase + d.findHpItemRateBase));
    }
  }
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

// Over a hole with no ground beyond, it turns back once, and only once until it rests.
TEST(EnemyRules, TurnsBackFromAHoleOnceUntilItRests) {
  struct Case {
    const char* name;
    bool groundBeyond;
    bool turns;
  } cases[] = {{"nothing beyond the hole", false, true}, {"ground beyond the hole", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FightFixture f;
    f.AddGround(-20, 2);
    // The die layer lies just under the ground, as in the arenas.
    if (c.groundBeyond) {
      f.AddGround(12, 30, 0);
      f.AddGround(12, 30, -1);
    }
    f.AddDieBlock(-20, 30, -4, -1.5f);
    f.AddPlayer({-15, 0.05f}, true);
    Enemy& e = AddEnemy({0, 0.05f}, true);
    f.StartMatch();
    Quiet(e);
    e.avoidDieLayer = true;
    e.transform().SetPosition({6, 4, 0});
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
