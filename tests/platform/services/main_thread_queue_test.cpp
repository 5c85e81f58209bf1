/*
 * Checks that MainThreadQueue holds posted callbacks until Drain and then runs them on the calling
 * thread. Two tests drain a local queue by hand; the last posts to the process-wide Instance and
 * lets the engine's frames drain it.
 */
#include "platform/services/main_thread_queue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace tb {
namespace {

TEST(MainThreadQueueTest, CallbacksFromWorkersRunOnTheDrainingThreadInPostOrder) {
  MainThreadQueue queue;
  std::vector<int> ran;
  std::vector<std::thread::id> threads;
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i)
      queue.Post([&, i] {
        ran.push_back(i);
        threads.push_back(std::this_thread::get_id());
      });
  });
  // With the worker finished, all 100 posts are in and the plain vectors need no lock.
  worker.join();
  EXPECT_TRUE(ran.empty());  // nothing runs before the drain
  EXPECT_EQ(queue.Drain(), 100u);
  ASSERT_EQ(ran.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[static_cast<size_t>(i)], i);
  for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(MainThreadQueueTest, ACallbackPostedDuringADrainWaitsForTheNextOne) {
  MainThreadQueue queue;
  int second = 0;
  // The first Drain runs only the outer callback, returning 1 and leaving the inner one pending.
  queue.Post([&] { queue.Post([&] { ++second; }); });
  EXPECT_EQ(queue.Drain(), 1u);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(queue.pending(), 1u);
  EXPECT_EQ(queue.Drain(), 1u);
  EXPECT_EQ(second, 1);
}

TEST(MainThreadQueueTest, TheEngineSystemDrainsTheProcessQueueEachFrame) {
  Engine engine;
  MainThreadQueueSystem::EnsureOn(engine);
  MainThreadQueueSystem::EnsureOn(engine);  // once only
  int ran = 0;
  MainThreadQueue::Instance().Post([&] { ++ran; });
  engine.RunFrames(1);
  EXPECT_EQ(ran, 1);
  engine.RunFrames(1);
  EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace tb
