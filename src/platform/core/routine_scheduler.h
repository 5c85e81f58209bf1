#pragma once
// RoutineScheduler: runs the routines of one engine, in the order they were started, once a
// frame after Update. A routine is stopped by handle, with its owner component, or with its
// object (deactivated or destroyed). Main thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"

namespace tb {

class RoutineScheduler {
 public:
  // Room for the routines of a busy scene, so starting one mid-match grows no list.
  RoutineScheduler() { entries_.reserve(128); }
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component& owner);
  void StopAllOn(const GameObject& object);
  bool IsRunning(RoutineHandle handle) const;
  size_t count() const;

  // Resumes the routines whose wait is over; called once a frame after Update.
  void Tick(float delta, float unscaledDelta, int64_t frame);
  void Clear();

 private:
  struct Entry {
    uint32_t id;
    Ref<Component> owner;
    Ref<GameObject> object;
    Routine::Handle root;
    bool stopped = false;
  };
  // Resumes the innermost routine of entry `index` if its wait is over; true when the
  // routine has finished.
  bool Step(size_t index, float delta, float unscaledDelta, int64_t frame);
  Entry* FindEntry(uint32_t id);
  static void DestroyChain(Routine::Handle root);
  void Compact();

  std::vector<Entry> entries_;
  uint32_t nextId_ = 1;
  uint32_t running_ = 0;
  bool ticking_ = false;
};

}  // namespace tb
