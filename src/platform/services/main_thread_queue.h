#pragma once
// MainThreadQueue: how work finished on another thread (a web request, a file fetch) comes
// back to the game. A worker posts a callback; the engine runs it on the main thread at the
// start of the next frame (MainThreadQueueSystem). The queue's lock is held only while a
// callback is added or the list is swapped out, never while game code runs.

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/core/engine.h"

namespace tb {

class MainThreadQueue {
 public:
  // The process-wide queue that MainThreadQueueSystem drains.
  static MainThreadQueue& Instance();

  // Any thread.
  void Post(std::function<void()> callback);
  // Main thread: runs every callback posted before the call, in post order; callbacks posted
  // while they run wait for the next drain. Returns how many ran.
  size_t Drain();
  size_t pending() const;
  // Drops what is queued without running it (tests, shutdown).
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queued_;
  std::vector<std::function<void()>> running_;
  bool draining_ = false;
};

// Drains MainThreadQueue::Instance() at the start of every frame.
class MainThreadQueueSystem final : public EngineSystem {
 public:
  void OnFrameBegin() override { MainThreadQueue::Instance().Drain(); }
  int order() const override { return -100; }

  // Adds the system unless the engine has it already.
  static void EnsureOn(Engine& engine);
};

}  // namespace tb
