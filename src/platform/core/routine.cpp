#include "platform/core/routine.h"

#include <mutex>
#include <new>
#include <vector>

#include "platform/core/time.h"

namespace tb {
namespace {

#if defined(__SANITIZE_ADDRESS__)
#define TB_ROUTINE_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TB_ROUTINE_POOL 0
#endif
#endif
#ifndef TB_ROUTINE_POOL
#define TB_ROUTINE_POOL 1  // the sanitizer build keeps plain heap frames, so it still sees their misuse
#endif

// Blocks in steps of 32 bytes up to 4 KiB, carved from 64 KiB slabs; a freed block waits on
// its size's list for the next frame of that size. Bigger frames go to the heap.
constexpr size_t kGrain = 32;
constexpr size_t kClasses = 128;
constexpr size_t kSlabBytes = 64 * 1024;

struct FramePool {
  std::mutex mutex;
  void* free[kClasses] = {};  // a free block's first word points at the next
  char* cursor = nullptr;
  size_t left = 0;
  std::vector<void*> slabs;
};

// Never destroyed: a routine may still be freed while the program exits.
FramePool& Pool() {
  static FramePool* pool = new FramePool;
  return *pool;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const size_t cls = (size + kGrain - 1) / kGrain;
  if (!TB_ROUTINE_POOL || cls == 0 || cls > kClasses) return ::operator new(size);
  FramePool& pool = Pool();
  std::lock_guard lock(pool.mutex);
  if (void* block = pool.free[cls - 1]) {
    pool.free[cls - 1] = *static_cast<void**>(block);
    return block;
  }
  const size_t bytes = cls * kGrain;
  if (pool.left < bytes) {
    // What is left of the old slab is too small for this size; it stays unused.
    pool.cursor = static_cast<char*>(::operator new(kSlabBytes));
    pool.left = kSlabBytes;
    pool.slabs.push_back(pool.cursor);
  }
  void* block = pool.cursor;
  pool.cursor += bytes;
  pool.left -= bytes;
  return block;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  const size_t cls = (size + kGrain - 1) / kGrain;
  if (!TB_ROUTINE_POOL || cls == 0 || cls > kClasses) {
    ::operator delete(frame);
    return;
  }
  FramePool& pool = Pool();
  std::lock_guard lock(pool.mutex);
  *static_cast<void**>(frame) = pool.free[cls - 1];
  pool.free[cls - 1] = frame;
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitSeconds w) {
  wait = Wait::Seconds;
  remaining = w.seconds;
  suspendedFrame = Time::FrameCount();
  return {*this};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitSecondsRealtime w) {
  wait = Wait::SecondsRealtime;
  remaining = w.seconds;
  suspendedFrame = Time::FrameCount();
  return {*this};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
  wait = Wait::NextFrame;
  suspendedFrame = Time::FrameCount();
  return {*this};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
  wait = Wait::Until;
  until = std::move(w.predicate);
  suspendedFrame = Time::FrameCount();
  return {*this};
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& nested) {
  // Release empties the nested Routine, so its destructor leaves the frame alone and the promise
  // chain holds the handle.
  return {*this, nested.Release()};
}

}  // namespace tb
