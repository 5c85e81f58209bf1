#pragma once
// Routine: a timed sequence written as a C++20 coroutine, owned by a component.
//
//   Routine Blink(Image& img) {
//     co_await WaitSeconds(0.5f);      // game time: stands still at time scale 0
//     co_await NextFrame();            // the next frame, whatever the time scale
//     co_await WaitUntil([&] { return ready; });
//     co_await OtherRoutine();         // runs a nested routine to its end
//   }
//   RoutineHandle h = StartRoutine(Blink(img));
//
// Routines resume after Update, in the order they were started. A routine must not
// outlive what it captures by reference; the owner stopping it (deactivate, destroy) is
// what keeps that true.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace tb {

// Constructors rather than plain aggregates: clang 14 (the fuzz build) cannot make an
// aggregate from parentheses, and `co_await WaitSeconds(0.5f)` is how the game writes it.
struct WaitSeconds {
  explicit WaitSeconds(float s) : seconds(s) {}
  float seconds;
};
struct WaitSecondsRealtime {
  explicit WaitSecondsRealtime(float s) : seconds(s) {}
  float seconds;
};
struct NextFrame {};
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
};

struct RoutineHandle {
  uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

class Routine {
 public:
  enum class Wait { None, Seconds, SecondsRealtime, NextFrame, Until, Child };

  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    Wait wait = Wait::None;
    double remaining = 0;
    std::function<bool()> until;
    int64_t suspendedFrame = -1;
    Handle child;
    Handle parent;
    std::exception_ptr error;

    // Frames come from a pool with room made ahead, so a routine started mid-match (a
    // countdown, a drop timer) allocates nothing.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    struct WaitAwaiter {
      promise_type& p;
      bool await_ready() const noexcept { return false; }
      void await_suspend(Handle) const noexcept {}
      void await_resume() const noexcept { p.wait = Wait::None; }
    };
    struct ChildAwaiter {
      promise_type& p;
      Handle child;
      bool await_ready() const noexcept { return !child; }
      // Starts the nested routine at once; its waits then hold the parent.
      std::coroutine_handle<> await_suspend(Handle self) noexcept {
        child.promise().parent = self;
        p.child = child;
        p.wait = Wait::Child;
        return child;
      }
      void await_resume() const noexcept { p.wait = Wait::None; }
    };

    WaitAwaiter await_transform(WaitSeconds w);
    WaitAwaiter await_transform(WaitSecondsRealtime w);
    WaitAwaiter await_transform(NextFrame);
    WaitAwaiter await_transform(WaitUntil w);
    ChildAwaiter await_transform(Routine&& nested);
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

}  // namespace tb
