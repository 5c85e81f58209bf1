#include "platform/services/main_thread_queue.h"

#include <utility>

namespace tb {

MainThreadQueue& MainThreadQueue::Instance() {
  static MainThreadQueue queue;
  return queue;
}

void MainThreadQueue::Post(std::function<void()> callback) {
  std::lock_guard lock(mutex_);
  queued_.push_back(std::move(callback));
}

size_t MainThreadQueue::Drain() {
  if (draining_) return 0;  // a callback that drains runs nothing twice
  {
    std::lock_guard lock(mutex_);
    if (queued_.empty()) return 0;
    running_.swap(queued_);
  }
  draining_ = true;
  size_t ran = 0;
  // Should a callback throw, the ones after it stay queued for the next drain.
  struct Finish {
    MainThreadQueue& q;
    size_t& ran;
    ~Finish() {
      if (ran < q.running_.size()) {
        std::lock_guard lock(q.mutex_);
        q.queued_.insert(q.queued_.begin(), std::make_move_iterator(q.running_.begin() + static_cast<long>(ran)),
                         std::make_move_iterator(q.running_.end()));
      }
      q.running_.clear();
      q.draining_ = false;
    }
  } finish{*this, ran};
  // Index loop over our own list: callbacks may post, which only touches queued_.
  while (ran < running_.size()) {
    auto callback = std::move(running_[ran]);
    ++ran;
    if (callback) callback();
  }
  return ran;
}

size_t MainThreadQueue::pending() const {
  std::lock_guard lock(mutex_);
  return queued_.size();
}

void MainThreadQueue::Clear() {
  std::lock_guard lock(mutex_);
  queued_.clear();
}

void MainThreadQueueSystem::EnsureOn(Engine& engine) {
  if (!engine.GetSystem<MainThreadQueueSystem>()) engine.AddSystem<MainThreadQueueSystem>();
}

}  // namespace tb
