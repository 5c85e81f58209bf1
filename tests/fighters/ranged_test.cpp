// Shots and throws: bullet damage and a normal gun's wear, a thrown weapon's hit and drop.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "fighters/bullet.h"
#include "fighters/bullet_weapon.h"
#include "fighters/fight_fixture.h"
#include "match/arena_catalog.h"
#include "match/item.h"
#include "match/map.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/layers.h"
#include "platform/tilemap/tiled_map.h"
#include "platform/tilemap/tiled_text.h"

namespace tb::test {
namespace {

class RangedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.AddGround(-20, 20);
    auto d = f.StartDuel(5);
    p = d.player;
    bot = d.bot;
  }
  FightFixture f;
  Player* p = nullptr;
  ScriptedFighter* bot = nullptr;
};

TEST_F(RangedTest, NormalGunBulletsDealTheirDamageAndTheGunWearsOutAfterTenShots) {
  p->currentAtk = 10;
  p->hasItemType = ItemType::Gun;
  int hp = bot->currentHp;
  p->MakeDamage();
  ASSERT_TRUE(f.StepUntil([&] { return bot->currentHp < hp; }, 100));
  EXPECT_EQ(hp - bot->currentHp, 11);  // 3 + 0.8 x 10
  for (int i = 0; i < 8; ++i) p->MakeDamage();
  EXPECT_EQ(p->hasItemType, ItemType::Gun);
  EXPECT_EQ(p->shootGunCnt, 9);
  p->MakeDamage();  // the tenth: fired, then the gun is gone
  EXPECT_EQ(p->hasItemType, ItemType::None);
  EXPECT_EQ(p->shootGunCnt, 0);

  // Other guns never run out, and the counter carries over to a normal gun.
  p->hasItemType = ItemType::Gun2;
  for (int i = 0; i < 15; ++i) p->MakeDamage();
  EXPECT_EQ(p->hasItemType, ItemType::Gun2);
  p->hasItemType = ItemType::Gun;
  p->MakeDamage();
  EXPECT_EQ(p->hasItemType, ItemType::None);
}

TEST_F(RangedTest, ABulletNeverHitsItsShooterAndAnExplodedOneHitsNobody) {
  p->hasItemType = ItemType::Gun2;
  p->MakeDamage();
  std::vector<Bullet*> bullets;
  f.engine.FindObjectsOfType<Bullet>(bullets);
  ASSERT_EQ(bullets.size(), 1u);
  Bullet& b = *bullets[0];
  EXPECT_TRUE(b.isLive);
  EXPECT_TRUE(b.isFaceRight);
  int hp = p->currentHp;
  b.OnTriggerEnter2D(*p->mCollider2D);  // its own shooter
  EXPECT_TRUE(b.isLive);
  EXPECT_EQ(p->currentHp, hp);
  b.Exploside();
  b.isLive = false;
  int botHp = bot->currentHp;
  b.OnTriggerEnter2D(*bot->mCollider2D);
  EXPECT_EQ(bot->currentHp, botHp);
}

TEST_F(RangedTest, AThrownWeaponHurtsTheFirstFighterAndFallsBackAsAPickup) {
  p->currentAtk = 10;
  p->hasItemType = ItemType::Sword2;  // a legend weapon: GetDmg(6)
  int expect = p->GetDmg(6);
  ASSERT_TRUE(p->ThrowWeaponDown());
  EXPECT_EQ(p->characterState, CharacterState::ThrowWeapon);
  int hp = bot->currentHp;
  ASSERT_TRUE(f.StepUntil([&] { return bot->currentHp < hp; }, 200));
  EXPECT_EQ(hp - bot->currentHp, expect);
  EXPECT_EQ(p->hasItemType, ItemType::None);
  ASSERT_EQ(f.game->weaponItems.size(), 1u);
  EXPECT_EQ(f.game->weaponItems.at(0)->itemType, ItemType::Sword2);
  EXPECT_TRUE(f.game->weaponItems.at(0)->isLive);
  ASSERT_TRUE(f.StepUntil([&] { return p->characterState == CharacterState::Idle; }));
  EXPECT_FALSE(p->ThrowWeaponDown() && p->characterState == CharacterState::ThrowWeapon);  // empty hands
}

// What each weapon takes from its victim, shot or thrown, at attack 10: the normal ones
// stat 3, every other one stat 6 (0.8 of the attack for guns, 0.6 for the rest).
TEST_F(RangedTest, EachWeaponDealsItsOwnDamageShotOrThrown) {
  struct Case {
    ItemType weapon;
    bool thrown;
    int damage;
  } cases[] = {
      {ItemType::Gun, false, 11},  {ItemType::Gun2, false, 14}, {ItemType::GunAd, false, 14},
      {ItemType::Gun, true, 11},   {ItemType::Gun2, true, 14},  {ItemType::Sword, true, 9},
      {ItemType::Punch, true, 9},  {ItemType::Sword2, true, 12}, {ItemType::FireSword, true, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << EnumName(c.weapon) << (c.thrown ? " thrown" : " shot"));
    p->currentAtk = 10;
    p->shootGunCnt = 0;
    p->hasItemType = c.weapon;
    FightFixture::SetHealth(*bot, 1000);
    bot->characterState = CharacterState::Idle;
    if (c.thrown)
      p->ThrowWeapon();
    else
      p->MakeDamage();
    ASSERT_TRUE(f.StepUntil([&] { return bot->currentHp < 1000; }, 100));
    EXPECT_EQ(1000 - bot->currentHp, c.damage);
    while (f.game->weaponItems.size() > 0) f.game->weaponItems.at(0)->DestroyItem();
    p->hasItemType = ItemType::None;
    f.Step(30);  // the victim's stun wears off
  }
}

// What stops a thrown weapon: a fighter, ground or a wall drop it again as a pickup where
// it stopped; the die layer keeps it.
TEST(ThrownWeaponTest, IntoTheDieLayerItIsLostAndAgainstAWallItFallsBack) {
  struct Case {
    const char* tag;
    bool comesBack;
    int layer;
  } cases[] = {{"Die", false, PhysicsLayer::kDie}, {"Wall", true, PhysicsLayer::kWall}, {"Ground", true, PhysicsLayer::kGround}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    FightFixture g;
    g.AddGround(-20, 20);
    GameObject& block = g.engine.CreateObject(c.tag);  // from 0.5 to 4 high, in the weapon's way
    block.SetTag(c.tag);
    block.SetLayer(c.layer);
    block.transform().SetPosition({3, 2.25f, 0});
    block.AddComponent<BoxCollider2D>().SetSize({1, 3.5f});
    Player& thrower = g.AddPlayer({0, 0.05f}, true);
    ScriptedFighter& victim = g.AddBot({8, 0.05f}, false);  // behind the block
    victim.anchored = true;
    g.StartMatch();
    g.Step(5);
    FightFixture::SetHealth(victim, 100);
    thrower.hasItemType = ItemType::Sword2;
    ASSERT_TRUE(thrower.ThrowWeaponDown());
    std::vector<BulletWeapon*> thrown;
    ASSERT_TRUE(g.StepUntil([&] {
      thrown.clear();
      g.engine.FindObjectsOfType<BulletWeapon>(thrown);
      return !thrown.empty();
    }, 60));
    BulletWeapon* weapon = thrown.at(0);
    // A pickup made in the die layer would leave the match at its next step, unseen at the
    // end: watch the match's list every frame.
    size_t mostPickups = 0;
    ASSERT_TRUE(g.StepUntil([&] {
      mostPickups = std::max(mostPickups, g.game->weaponItems.size());
      return !weapon->inited;
    }, 100));
    for (int i = 0; i < 3; ++i) {
      g.Step();
      mostPickups = std::max(mostPickups, g.game->weaponItems.size());
    }
    EXPECT_FALSE(weapon->gameObject().activeSelf());  // the projectile is back in the pool
    EXPECT_EQ(thrower.hasItemType, ItemType::None);
    EXPECT_EQ(victim.currentHp, 100);
    EXPECT_EQ(mostPickups, c.comesBack ? 1u : 0u);
    ASSERT_EQ(g.game->weaponItems.size(), c.comesBack ? 1u : 0u);
    if (c.comesBack) {
      Item& pickup = *g.game->weaponItems.at(0);
      EXPECT_EQ(pickup.itemType, ItemType::Sword2);
      EXPECT_LT(pickup.transform().position().x, 2.5f);  // on the thrower's side of the block
    }
    g.StepSeconds(3);
    std::vector<Item*> lying;
    g.engine.FindObjectsOfType<Item>(lying);
    EXPECT_EQ(lying.size(), c.comesBack ? 1u : 0u);
  }
}

// A wall right ahead: the weapon leaves from above the thrower's head, a cell further back
// when the wall is two cells ahead, else from the hand.
TEST(ThrowBesideAWallTest, TheLaunchPointClearsAWallOneOrTwoCellsAhead) {
  struct Case {
    const char* what;
    const char* row;  // cells 0..9 at the fighter's feet (a wall two high); it stands in cell 5
    bool faceRight;
    float dx;         // launch point: x offset from the fighter, or NAN for the hand
  } cases[] = {
      {"a wall one cell to the right", "......#...", true, 0},
      {"a wall two cells to the right", ".......#..", true, 1},
      {"a wall one cell to the left", "....#.....", false, 0},
      {"a wall two cells to the left", "...#......", false, -1},
      {"a wall three cells ahead", "........#.", true, NAN},
      {"a wall behind", "....#.....", true, NAN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FightFixture f;
    f.AddGround(-20, 20);
    TiledLoadResult r = ParseTiledMap(TiledJson({{"Ground", {c.row, c.row}, {}}, {"Jump", {"."}, {}}}).dump(), "maps/wall.tmj");
    ASSERT_TRUE(r.map) << r.error;
    std::unique_ptr<Template> arena =
        ArenaCatalog::MakeTemplate("Map/Wall", std::make_shared<const TiledMap>(std::move(*r.map)));
    arena->Instantiate();
    ASSERT_NE(Map::instance(), nullptr);
    Player& p = f.AddPlayer({5.5f, 0.05f}, c.faceRight);
    f.StartMatch();
    f.Step(5);
    p.hasItemType = ItemType::Sword;
    const Vector3 at = p.transform().position();
    ASSERT_NEAR(at.x, 5.5f, 0.05f);
    Vector3 hand;
    ASSERT_TRUE(p.anim->TryGetBoneWorldPosition("gun_tip3", hand));
    p.ThrowWeapon();
    std::vector<BulletWeapon*> thrown;
    f.engine.FindObjectsOfType<BulletWeapon>(thrown);
    ASSERT_EQ(thrown.size(), 1u);
    const Vector3 from = thrown[0]->transform().position();
    if (std::isnan(c.dx)) {
      EXPECT_NEAR(from.x, hand.x, 1e-4);
      EXPECT_NEAR(from.y, hand.y, 1e-4);
    } else {
      EXPECT_NEAR(from.x, at.x + c.dx, 1e-4);
      EXPECT_NEAR(from.y, at.y + 1, 1e-4);
    }
    EXPECT_EQ(p.hasItemType, ItemType::None);
    if (!std::isnan(c.dx)) {
      // Against the wall it stops at once and falls back as a pickup at the wall's face.
      ASSERT_TRUE(f.StepUntil([&] { return f.game->weaponItems.size() == 1; }, 30));
      const float x = f.game->weaponItems.at(0)->transform().position().x;
      const float face = at.x + c.dx + (c.faceRight ? 0.5f : -0.5f);  // the wall's near side
      EXPECT_NEAR(x, face, 0.5f);
    }
  }
}

}  // namespace
}  // namespace tb::test
