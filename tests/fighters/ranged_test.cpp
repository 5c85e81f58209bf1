// Shots and throws: bullet damage and a normal gun's wear, a thrown weapon's hit and drop.

#include <gtest/gtest.h>

#include "fighters/bullet.h"
#include "fighters/fight_fixture.h"
#include "match/item.h"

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

}  // namespace
}  // namespace tb::test
