// The match controller's drops over a generated match: the advertisement weapon at the
// reward point, three weapon drops over the view and between the spawn columns left, the
// rain of apples and coins that waits while ten lie about, and the bots' front probe.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "bots/enemy.h"
#include "fighters/fight_fixture.h"
#include "fighters/fighter_template.h"
#include "match/item.h"
#include "match/map.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/render/camera.h"
#include "progression/item_util.h"

namespace tb::test {
namespace {

const Template& DropPlayerPf() {
  static const Template t("Test/DropPlayer", [](GameObject& root) { BuildFighter<Player>(root); });
  return t;
}

const Template& DropEnemyPf() {
  static const Template t("Test/DropEnemy", [](GameObject& root) { BuildFighter<Enemy>(root); });
  return t;
}

struct DropMatch {
  explicit DropMatch(bool rewardPoint, std::vector<int> columns = {-10, -6, -2, 2, 6, 10}, uint64_t seed = 1)
      : f(seed) {
    f.AddGround(-40, 40);
    f.engine.Construct([&] {
      GameObject& cam = f.engine.CreateObject("Main Camera");
      cam.SetTag("MainCamera");
      cam.transform().SetPosition({0, 3, -10});
      camera = &cam.AddComponent<Camera>();
      camera->orthographicSize = 7;
      camera->SetAspect(16.0f / 9);
      map = &f.engine.CreateObject("Arena").AddComponent<Map>();
      map->maxPos.clear();
      for (int x : columns) map->maxPos[x] = {float(x), -1};
      if (rewardPoint) {
        GameObject& point = f.engine.CreateObject("AdReward");
        point.transform().SetPosition({3, 4, 0});
        map->adRewardTf = &point;
      }
      game = &f.engine.CreateObject("GameManager").AddComponent<GameManager>();
      game->fakeDamage = false;
      game->playerPf = &DropPlayerPf();
      game->enemyPf = &DropEnemyPf();
      for (SkinColor c : {SkinColor::Blue, SkinColor::Purple, SkinColor::Red, SkinColor::Yellow})
        game->characterInfoes.push_back({c, std::string(EnumName(c)), 0});
    });
    f.Step(1);
  }
  void Start() {
    EventDispatcher::Instance->PostEvent<EventID::StartGame>(nullptr);
    f.Step(1);
  }
  FightFixture f;
  Camera* camera = nullptr;
  Map* map = nullptr;
  GameManager* game = nullptr;
};

TEST(DropsTest, TheAdvertisementWeaponHangsAtTheRewardPointHalfASecondIn) {
  for (bool point : {true, false}) {
    SCOPED_TRACE(point ? "with a reward point" : "without one");
    DropMatch m(point);
    m.f.StepSeconds(0.4f);
    EXPECT_EQ(m.game->weaponItems.size(), 0u);
    m.f.StepSeconds(0.2f);
    ASSERT_EQ(m.game->weaponItems.size(), point ? 1u : 0u);
    if (!point) continue;
    Item& ad = *m.game->weaponItems.at(0);
    EXPECT_TRUE(ItemUtil::IsWeaponAd(ad.itemType));
    m.f.StepSeconds(2);
    EXPECT_NEAR(ad.transform().position().x, 3, 1e-3);
    EXPECT_NEAR(ad.transform().position().y, 4, 1e-3);  // it never falls
    EXPECT_FALSE(ad.isIdle);
  }
}

TEST(DropsTest, ThreeWeaponsDropOverTheViewNeverTheSameTwiceInARow) {
  DropMatch m(false);
  for (MatchFighter* c : m.game->characters) {
    static_cast<Character*>(c)->hasItemType = ItemType::None;
    // Nobody fetches a drop away before it is counted.
    if (c->entityType() == EntityType::Enemy) static_cast<Enemy*>(c)->offAI = true;
  }
  m.Start();
  const float minX = m.map->maxPos.begin()->second.x, maxX = m.map->maxPos.rbegin()->second.x;
  std::vector<ItemType> dropped;
  for (int i = 0; i < 800 && dropped.size() < 4; ++i) {
    m.f.Step();
    if (m.game->weaponItems.size() > dropped.size()) {
      Item* newest = m.game->weaponItems.at(m.game->weaponItems.size() - 1);
      dropped.push_back(newest->itemType);
      const Vector3 p = newest->transform().position();
      EXPECT_GE(p.x, minX);
      EXPECT_LE(p.x, maxX);
      EXPECT_NEAR(p.y, m.camera->transform().position().y + 7 + 2, 0.2f);  // above the view
      EXPECT_FALSE(ItemUtil::IsWeaponAd(newest->itemType));
    }
  }
  ASSERT_EQ(dropped.size(), 3u);  // 3.5, 7 and 10.5 s, then no more
  EXPECT_NE(dropped[0], dropped[1]);
  EXPECT_NE(dropped[1], dropped[2]);
}

// Over many matches: no drop repeats the one before it, and the draws do differ from match
// to match (so each seed is a match of its own).
TEST(DropsTest, NoWeaponDropRepeatsThePreviousOneAtAnySeed) {
  std::set<std::vector<ItemType>> sequences;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    DropMatch m(false, {-10, -6, -2, 2, 6, 10}, seed);
    for (MatchFighter* c : m.game->characters) static_cast<Character*>(c)->hasItemType = ItemType::None;
    m.Start();
    ASSERT_GT(m.game->WeaponDropCandidates().size(), 2u);
    std::vector<ItemType> dropped;  // the bots may pick some up meanwhile
    size_t lying = 0;
    for (int i = 0; i < 550; ++i) {
      m.f.Step();
      if (m.game->weaponItems.size() > lying) dropped.push_back(m.game->weaponItems.at(m.game->weaponItems.size() - 1)->itemType);
      lying = m.game->weaponItems.size();
    }
    ASSERT_EQ(dropped.size(), 3u);
    EXPECT_NE(dropped[0], dropped[1]);
    EXPECT_NE(dropped[1], dropped[2]);
    sequences.insert(dropped);
  }
  EXPECT_GT(sequences.size(), 10u);
}

TEST(DropsTest, WeaponDropsOutbidTheStrongestHeldWeaponElseTheUsualOnes) {
  DropMatch m(false);
  for (MatchFighter* c : m.game->characters) static_cast<Character*>(c)->hasItemType = ItemType::Sword;
  auto* first = static_cast<Character*>(*m.game->characters.begin());
  first->hasItemType = ItemType::FireSword;  // attack 10: only the legend sword and punch beat it
  std::vector<ItemType> better = m.game->WeaponDropCandidates();
  EXPECT_EQ(std::set<ItemType>(better.begin(), better.end()), (std::set<ItemType>{ItemType::Sword2, ItemType::Punch2}));
  first->hasItemType = ItemType::Sword2;  // nothing is stronger
  EXPECT_EQ(m.game->WeaponDropCandidates(), ItemUtil::canFallingWeapons);
}

TEST(DropsTest, ApplesAndCoinsRainEveryThreeSecondsUntilTenLieAbout) {
  DropMatch m(false);
  m.Start();
  m.f.StepSeconds(2.9f);
  EXPECT_EQ(m.game->items.size(), 0u);
  m.f.StepSeconds(0.2f);
  ASSERT_EQ(m.game->items.size(), 1u);
  const ItemType kind = m.game->items.at(0)->itemType;
  EXPECT_TRUE(kind == ItemType::Apple || kind == ItemType::Coin || kind == ItemType::GoldendApple);
  // Out of everyone's reach, they pile up to ten, then the rain waits. The bots stand
  // still there, so no knockout ends the match before that.
  for (MatchFighter* c : m.game->characters) {
    c->transform().SetPosition({-35, 0.05f, 0});
    if (Enemy* e = c->GetComponent<Enemy>()) e->offAI = true;
  }
  m.f.StepSeconds(40);
  EXPECT_EQ(m.game->items.size(), 10u);
  // One taken: the next turn drops again.
  m.game->items.at(0)->DestroyItem();
  EXPECT_EQ(m.game->items.size(), 9u);
  m.f.StepSeconds(3.1f);
  EXPECT_EQ(m.game->items.size(), 10u);
}

TEST(DropsTest, APickupFallingIntoAHoleLeavesTheMatch) {
  DropMatch m(false);
  m.f.AddDieBlock(20, 24, 0, 1);  // the die layer of a hole, standing in for the hole's floor
  m.game->GenWeaponItem({22, 3, 0}, ItemType::Sword, 1);
  ASSERT_EQ(m.game->weaponItems.size(), 1u);
  Item* sword = m.game->weaponItems.at(0);
  ASSERT_TRUE(m.f.StepUntil([&] { return !sword->isLive; }, 200));
  EXPECT_EQ(m.game->weaponItems.size(), 0u);
  EXPECT_FALSE(sword->gameObject().activeSelf());  // back in the pool
}

// The bot's front probe tells it what is ahead.
TEST(FrontProbeTest, GroundHolesAndWallsAheadSetTheBotsFlags) {
  struct Case {
    const char* tag;
    bool jumping;
    bool obstacle, jump, wall;
  } cases[] = {
      {"Ground", false, true, false, false},
      {"Hole", false, false, true, false},
      {"Hole", true, false, false, false},  // already in the air: no jump asked for
      {"Wall", false, false, false, true},
      {"Lava", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.jumping ? " while jumping" : ""));
    DropMatch m(false);
    Enemy* bot = nullptr;
    for (MatchFighter* f : m.game->characters)
      if (auto* e = dynamic_cast<Enemy*>(f)) bot = e;
    ASSERT_NE(bot, nullptr);
    ASSERT_NE(bot->colliderCheck, nullptr);
    bot->hasObtaclesAtFace = bot->hasJumpAtFace = bot->hasWallAtFace = false;
    if (c.jumping) bot->characterState = CharacterState::OnJumping;
    // The probe's handler is what the physics calls on entering an area.
    GameObject& o = m.f.engine.CreateObject(c.tag);
    o.SetTag(c.tag);
    auto& area = o.AddComponent<BoxCollider2D>();
    area.SetTrigger(true);
    bot->colliderCheck->OnTriggerEnter2D(area);
    EXPECT_EQ(bot->hasObtaclesAtFace, c.obstacle);
    EXPECT_EQ(bot->hasJumpAtFace, c.jump);
    EXPECT_EQ(bot->hasWallAtFace, c.wall);
  }
}

}  // namespace
}  // namespace tb::test
