/*
 * Keeps started routines in one list, in start order, and drives each by resuming its innermost
 * coroutine when that one's wait is over. Start runs a routine up to its first wait at once; Tick
 * then steps it frame by frame. Stopping only marks an entry, and Compact destroys the marked
 * coroutines once no tick or routine is running, since a coroutine may stop itself while it runs.
 */
#include "platform/core/routine_scheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/log.h"

namespace tb {

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
  for (auto& e : entries_) DestroyChain(e.root);
  entries_.clear();
}

RoutineScheduler::Entry* RoutineScheduler::FindEntry(uint32_t id) {
  for (auto& e : entries_)
    if (e.id == id) return &e;
  return nullptr;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  // An empty or refused routine gives the zero handle. A refused one is still held by the
  // parameter, so its frame is freed on return.
  if (!routine.valid()) return {};
  if (!owner.gameObject().activeInHierarchy() || owner.isDestroying()) {
    Log::Error("Routine not started: '" + owner.name() + "' is inactive");
    return {};
  }
  uint32_t id = nextId_++;
  entries_.push_back({id, &owner, &owner.gameObject(), routine.Release()});
  size_t index = entries_.size() - 1;
  bool outer = !ticking_ && running_ == 0;
  // Frame -1 and zero deltas are enough, as a new coroutine has no wait yet. Its body may start
  // others and so move entries_, which is why the entry is looked up again by id.
  bool finished = Step(index, 0, 0, -1);
  if (Entry* e = FindEntry(id); e && finished) e->stopped = true;
  if (outer) Compact();
  return {id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (Entry* e = FindEntry(handle.id)) e->stopped = true;
  if (!ticking_ && running_ == 0) Compact();
}

void RoutineScheduler::StopAll(const Component& owner) {
  Ref<Component> ref(const_cast<Component*>(&owner));
  for (auto& e : entries_)
    if (e.owner == ref) e.stopped = true;
  if (!ticking_ && running_ == 0) Compact();
}

void RoutineScheduler::StopAllOn(const GameObject& object) {
  Ref<GameObject> ref(const_cast<GameObject*>(&object));
  bool any = false;
  for (auto& e : entries_)
    if (e.object == ref) e.stopped = any = true;
  if (any && !ticking_ && running_ == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  for (const auto& e : entries_)
    if (e.id == handle.id) return !e.stopped;
  return false;
}

size_t RoutineScheduler::count() const {
  size_t n = 0;
  for (const auto& e : entries_) n += !e.stopped;
  return n;
}

namespace {
Routine::Handle Deepest(Routine::Handle h) {
  while (h.promise().child) h = h.promise().child;
  return h;
}
}  // namespace

void RoutineScheduler::DestroyChain(Routine::Handle root) {
  if (!root) return;
  // Innermost first, walking back up the parent links: a parent frame owns nothing of its
  // child's, and any depth of nesting goes without a bound or a deeper stack.
  Routine::Handle h = Deepest(root);
  while (true) {
    const Routine::Handle parent = h == root ? Routine::Handle{} : h.promise().parent;
    h.destroy();
    if (!parent) break;
    h = parent;
  }
}

namespace {
void ReportError(Routine::Handle h) {
  if (!h.promise().error) return;
  try {
    std::rethrow_exception(h.promise().error);
  } catch (const std::exception& e) {
    Log::Exception(std::string("Routine: ") + e.what());
  } catch (...) {
    Log::Exception("Routine: unknown exception");
  }
}
}  // namespace

bool RoutineScheduler::Step(size_t index, float delta, float unscaledDelta, int64_t frame) {
  const uint32_t id = entries_[index].id;
  const Routine::Handle root = entries_[index].root;
  Routine::Handle h = Deepest(root);
  auto& p = h.promise();
  bool ready = false;
  switch (p.wait) {
    case Routine::Wait::None: ready = true; break;
    case Routine::Wait::Seconds:
      // A wait begun in frame 10 first counts down in frame 11. The slack absorbs float rounding:
      // 0.3f less three deltas of 0.1f leaves about 7e-9, which would otherwise cost a fourth
      // frame.
      if (p.suspendedFrame < frame) {
        p.remaining -= delta;
        ready = p.remaining <= 1e-5;
      }
      break;
    case Routine::Wait::SecondsRealtime:
      if (p.suspendedFrame < frame) {
        p.remaining -= unscaledDelta;
        ready = p.remaining <= 1e-5;
      }
      break;
    case Routine::Wait::NextFrame: ready = p.suspendedFrame < frame; break;
    case Routine::Wait::Until: ready = p.suspendedFrame < frame && (!p.until || p.until()); break;
    case Routine::Wait::Child: ready = false; break;
  }
  if (!ready) return false;

  // Routines can start routines: if 4 starts 7, running_ goes 4, 7, 4, so Compact stays held off
  // until 4 returns.
  uint32_t outerRunning = running_;
  running_ = id;
  h.resume();
  // Finished nested routines hand control back to their parents at once.
  bool finished = false;
  while (true) {
    Entry* e = FindEntry(id);
    if (!e || e->stopped) break;
    h = Deepest(root);
    if (!h.done()) break;
    // An error in a nested routine is logged here and not rethrown, so its parent carries on after
    // the co_await.
    ReportError(h);
    if (h == root) {
      finished = true;
      break;
    }
    Routine::Handle parent = h.promise().parent;
    // Unlinked before the destroy, or Deepest would follow a dead handle. The resumed parent may
    // await another child, hence the fresh Deepest each round.
    parent.promise().child = {};
    h.destroy();
    parent.resume();
  }
  running_ = outerRunning;
  return finished;
}

void RoutineScheduler::Tick(float delta, float unscaledDelta, int64_t frame) {
  ticking_ = true;
  // Indexed, with the size read each round, since a step may append entries. Compact is held off
  // meanwhile, so no index shifts.
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].stopped) continue;
    if (!entries_[i].owner) {
      entries_[i].stopped = true;
      continue;
    }
    if (Step(i, delta, unscaledDelta, frame)) entries_[i].stopped = true;
  }
  ticking_ = false;
  Compact();
}

void RoutineScheduler::Compact() {
  bool any = false;
  for (auto& e : entries_) {
    if (!e.stopped) continue;
    DestroyChain(e.root);
    e.root = {};
    any = true;
  }
  if (any) std::erase_if(entries_, [](const Entry& e) { return e.stopped; });
}

}  // namespace tb
