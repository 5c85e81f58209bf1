/*
 * Turns each awaited wait into a record in the coroutine's promise, which the scheduler reads to
 * decide when to resume. The frame stamp keeps a wait from ending in the frame that began it.
 */
#include "platform/core/routine.h"

#include "platform/core/time.h"

namespace tb {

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
