/*
 * Checks a pool that makes inactive objects from templates up front, hands them out with GetObject
 * and takes them back with ReleaseObject or ReleaseAll. The pools with amounts get them inside
 * engine.Construct, so the lists are set before the pool starts up and fills itself. The tests
 * then follow objects through reuse, growth when none is free and destruction from outside, and
 * check that only one pool stays in charge.
 */
#include <gtest/gtest.h>

#include "common/object_pool.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tb {
namespace {

// Counts its awakenings, which tells a reused object (still 1) from a newly made one.
struct Spark : Component {
  int awakes = 0;
  void Awake() override { ++awakes; }
};

// The name is part of the test: the error logged on growth is searched for "Spark".
Template sparkPf("Spark", [](GameObject& root) { root.AddComponent<Spark>(); });
Template numberPf("HpNumber", [](GameObject&) {});

class PoolTest : public ::testing::Test {
 protected:
  ObjectPool& MakePool(std::vector<PrefAmount> amounts) {
    ObjectPool* made = nullptr;
    engine.Construct([&] {
      made = &engine.CreateObject("pool").AddComponent<ObjectPool>();
      made->prefAmounts = std::move(amounts);
    });
    return *made;
  }
  Engine engine;
};

TEST_F(PoolTest, PreCreatesInactiveObjectsAndFirstAmountWins) {
  ObjectPool* pool = nullptr;
  engine.Construct([&] {
    pool = &engine.CreateObject("pool").AddComponent<ObjectPool>();
    // The null template is skipped, and the later 9 for sparkPf does not add to or replace its 3.
    // With 2 of numberPf that makes the 5 children checked below.
    pool->prefAmounts = {{&sparkPf, 3}, {nullptr, 5}};
    pool->newPrefAmounts = {{&sparkPf, 9}, {&numberPf, 2}};
  });
  EXPECT_EQ(ObjectPool::Instance, pool);
  EXPECT_EQ(pool->PoolSize(sparkPf), 3u);
  EXPECT_EQ(pool->PoolSize(numberPf), 2u);
  EXPECT_EQ(pool->transform().childCount(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(pool->transform().GetChild(i)->gameObject().activeSelf());
  EXPECT_TRUE(pool->gameObject().scene().persistent);
}

TEST_F(PoolTest, ReusesFreeObjectsAndGrowsWithOneErrorPerExtra) {
  ObjectPool& pool = MakePool({{&sparkPf, 1}});
  LogCapture log;
  GameObject& a = pool.GetObject(sparkPf, {1, 2, 0});
  EXPECT_TRUE(a.activeSelf());
  EXPECT_EQ(a.transform().position(), (Vector3{1, 2, 0}));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  GameObject& b = pool.GetObject(sparkPf, {3, 4, 0});  // same frame, none free
  EXPECT_NE(&a, &b);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(log.CountContaining("Spark"), 1);
  pool.GetObject(sparkPf, {0, 0, 0});
  EXPECT_EQ(log.Count(LogLevel::Error), 2);

  pool.ReleaseObject(a);
  EXPECT_FALSE(a.activeSelf());
  // The object just released is the only free one of three, so the pool has no need to grow and
  // the error count stays at 2.
  GameObject& again = pool.GetObject(sparkPf, {5, 5, 0});
  EXPECT_EQ(&again, &a);
  EXPECT_EQ(a.GetComponent<Spark>()->awakes, 1);  // reused, not remade
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  // A template nobody pre-created gets its list on first use.
  pool.GetObject(numberPf, {0, 0, 0});
  EXPECT_EQ(pool.PoolSize(numberPf), 1u);
}

TEST_F(PoolTest, ReleaseAllDropsObjectsDestroyedBySomeoneElse) {
  ObjectPool& pool = MakePool({{&sparkPf, 3}});
  GameObject& a = pool.GetObject(sparkPf, {});
  GameObject& b = pool.GetObject(sparkPf, {});
  GameObject& outside = engine.CreateObject("scene thing");
  // Moves b out from under the pool, so that it dies with its new parent while the pool still
  // lists it.
  b.transform().SetParent(&outside.transform());
  engine.Destroy(outside);  // takes b with it
  engine.Frame(0.02f);
  pool.ReleaseAll();
  // Three were made and one was destroyed, so ReleaseAll must drop the dead entry and leave 2.
  EXPECT_EQ(pool.PoolSize(sparkPf), 2u);
  EXPECT_FALSE(a.activeSelf());
  EXPECT_EQ(a.transform().parent(), &pool.transform());
}

TEST_F(PoolTest, ASecondPoolDestroysItself) {
  ObjectPool& first = MakePool({{&sparkPf, 1}});
  Ref<ObjectPool> second;
  engine.Construct([&] { second = &engine.CreateObject("pool2").AddComponent<ObjectPool>(); });
  engine.Frame(0.02f);
  EXPECT_FALSE(second);
  EXPECT_EQ(ObjectPool::Instance, &first);
}

}  // namespace
}  // namespace tb
