/*
 * Plays one animation at a time on a skeleton, with an optional fading predecessor, and reports
 * events and completions. Update moves time on and runs handlers; Apply then turns the current
 * times into a pose. Playing entries live in a small fixed set of records, and a TrackEntry finds
 * its record through a slot table and a serial number, so a stale entry is recognised instead of
 * reaching into reused storage. Since handlers may replace or clear the animation, code that runs
 * them checks afterwards whether its record is still the current one.
 */
#include "platform/anim/animation_state.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/anim/skeleton.h"
#include "platform/core/log.h"

namespace tb {

namespace {

// Live states by slot and generation, so entries can tell when their state is gone.
struct StateSlot {
  AnimationState* state = nullptr;
  uint32_t generation = 1;
};
struct StateTable {
  std::vector<StateSlot> slots{1};  // slot 0 means "none"
  std::vector<uint32_t> free;
};
StateTable& Table() {
  static auto* table = new StateTable();  // outlives every static state
  return *table;
}

// A loop shorter than this completes once per update instead of spinning.
constexpr float kMinLoop = 1e-4f;
// Passes one update may run through (a huge delta on a short loop).
constexpr int kMaxPasses = 256;

// Stops exceptions at the handler call, so the code after it still runs and restores dispatching_
// and updating_. If one escaped, updating_ would stay true and later updates would return at once.
template <class F>
void Guarded(const std::string& owner, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Exception(std::string(what) + " of '" + owner + "': " + e.what());
  } catch (...) {
    Log::Exception(std::string(what) + " of '" + owner + "': unknown exception");
  }
}

const std::string kEmptyName;

}  // namespace

// ---- entry -----------------------------------------------------------------------------

AnimationState* TrackEntry::State() const {
  if (stateSlot_ == 0) return nullptr;
  auto& slots = Table().slots;
  // A slot may since have gone to another state; its generation then differs from the one this
  // entry recorded.
  if (stateSlot_ >= slots.size() || slots[stateSlot_].generation != stateGeneration_) return nullptr;
  return slots[stateSlot_].state;
}

const std::string& TrackEntry::animationName() const { return animation_ ? animation_->name() : kEmptyName; }

// Comparing the record index alone would not do, as records are reused. The serial is new for each
// SetAnimation, and a retired record has 0.
bool TrackEntry::IsCurrent() const {
  AnimationState* s = State();
  return s && animation_ && s->current_ >= 0 &&
         s->records_[static_cast<size_t>(s->current_)].serial == serial_;
}

float TrackEntry::trackTime() const {
  if (!IsCurrent()) return 0;
  AnimationState* s = State();
  return s->records_[static_cast<size_t>(s->current_)].trackTime;
}

float TrackEntry::animationTime() const {
  if (!IsCurrent()) return 0;
  AnimationState* s = State();
  return AnimationState::SampleTime(s->records_[static_cast<size_t>(s->current_)]);
}

// The handler is stored in the record, not in this entry, so any copy of the entry can set it.
void TrackEntry::SetComplete(CompleteHandler handler) const {
  if (!IsCurrent()) return;
  AnimationState* s = State();
  s->records_[static_cast<size_t>(s->current_)].onComplete = std::move(handler);
}

void TrackEntry::SetEvent(AnimEventHandler handler) const {
  if (!IsCurrent()) return;
  AnimationState* s = State();
  s->records_[static_cast<size_t>(s->current_)].onEvent = std::move(handler);
}

// ---- state -----------------------------------------------------------------------------

AnimationState::AnimationState(const SkeletonData& data) : data_(&data) {
  StateTable& t = Table();
  if (!t.free.empty()) {
    slot_ = t.free.back();
    t.free.pop_back();
  } else {
    slot_ = static_cast<uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  t.slots[slot_].state = this;
  generation_ = t.slots[slot_].generation;
  // Gives both scratch poses their full size now, so that copying an equally sized setup pose into
  // them during a mix needs no new memory.
  mixFrom_.SetToSetup(data);
  mixTo_ = mixFrom_;
}

AnimationState::~AnimationState() {
  StateTable& t = Table();
  t.slots[slot_].state = nullptr;
  // Must change before the slot is handed out again: it makes all entries of this state report
  // that their state is gone.
  ++t.slots[slot_].generation;
  t.free.push_back(slot_);
}

TrackEntry AnimationState::MakeEntry(int record) const {
  TrackEntry e;
  if (record < 0) return e;
  const Record& r = records_[static_cast<size_t>(record)];
  e.animation_ = r.animation;
  e.stateSlot_ = slot_;
  e.stateGeneration_ = generation_;
  e.serial_ = r.serial;
  e.loop_ = r.loop;
  return e;
}

// The record of a running handler is excluded even after it was retired, because Call still reads
// its serial and handler slot when the handler returns.
int AnimationState::FreeRecord() const {
  for (int i = 0; i < kRecords; ++i)
    if (i != current_ && i != previous_ && i != dispatching_) return i;
  return -1;  // cannot happen: at most three are in use
}

void AnimationState::Retire(int record) {
  if (record < 0) return;
  Record& r = records_[static_cast<size_t>(record)];
  r.animation = nullptr;
  r.serial = 0;
  r.onComplete = nullptr;
  r.onEvent = nullptr;
}

std::string AnimationState::OwnerName() const { return ownerName_.empty() ? data_->name() : ownerName_; }

void AnimationState::ReportMissing(std::string_view name) {
  if (std::find(reported_.begin(), reported_.end(), name) != reported_.end()) return;
  reported_.emplace_back(name);
  Log::Error("Skeleton '" + data_->name() + "' has no animation '" + std::string(name) + "' (" +
             OwnerName() + ")");
}

TrackEntry AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
  const Animation* a = data_->FindAnimation(name);
  if (!a) {
    ReportMissing(name);
    return {};
  }
  return SetAnimation(track, a, loop);
}

TrackEntry AnimationState::SetAnimation(int track, const Animation* animation, bool loop) {
  if (track != 0) {
    if (!reportedTrack_) Log::Error("Skeleton '" + data_->name() + "': only track 0 plays (" + OwnerName() + ")");
    reportedTrack_ = true;
    return {};
  }
  if (!animation) return {};
  // Chosen before anything is retired, so the new entry never lands in the record it replaces.
  int next = FreeRecord();
  if (current_ >= 0 && defaultMix > 0) {
    // Fade from whatever shows now: the old entry keeps moving underneath.
    Retire(previous_);
    previous_ = current_;
    mixTime_ = 0;
    mixDuration_ = defaultMix;
  } else {
    Retire(current_);
  }
  Record& r = records_[static_cast<size_t>(next)];
  r.serial = nextSerial_++;
  // Serial 0 marks retired records, so it is skipped when the counter wraps.
  if (nextSerial_ == 0) nextSerial_ = 1;
  r.animation = animation;
  r.loop = loop;
  r.completed = false;
  r.time = 0;
  r.trackTime = 0;
  r.onComplete = nullptr;
  r.onEvent = nullptr;
  current_ = next;
  // Cancels a reset left by ClearTrack; Apply starts from the setup pose anyway while something
  // plays.
  resetPose_ = false;
  return MakeEntry(next);
}

TrackEntry AnimationState::GetCurrent(int track) const {
  if (track != 0) return {};
  return MakeEntry(current_);
}

void AnimationState::ClearTrack(int track) {
  if (track != 0) return;
  Retire(current_);
  Retire(previous_);
  current_ = previous_ = -1;
  resetPose_ = true;
}

void AnimationState::Advance(Record& r, float delta) {
  float d = r.animation->duration();
  r.trackTime += delta;
  r.time += delta;
  if (r.loop) {
    if (d > kMinLoop) r.time = std::fmod(r.time, d);
    else r.time = 0;
  } else if (r.time > d) {
    r.time = d;
  }
}

float AnimationState::SampleTime(const Record& r) { return std::min(r.time, r.animation->duration()); }

void AnimationState::Update(float delta) {
  if (updating_) return;
  // The negated test also catches NaN, for which every comparison is false. Time never runs
  // backwards here.
  if (!(delta > 0)) delta = 0;  // also NaN
  updating_ = true;
  // The fade is settled before the current entry's handlers run, so a mix started by a handler
  // keeps its full duration until the next update.
  if (previous_ >= 0) {
    Advance(records_[static_cast<size_t>(previous_)], delta);
    mixTime_ += delta;
    if (mixTime_ >= mixDuration_) {
      Retire(previous_);
      previous_ = -1;
    }
  }
  if (current_ >= 0) UpdateCurrent(delta);
  updating_ = false;
}

void AnimationState::UpdateCurrent(float delta) {
  const int idx = current_;
  Record& r = records_[static_cast<size_t>(idx)];
  // Remembered because a handler may change current_ or retire the record; record and serial
  // together identify the entry this update began with.
  const uint32_t serial = r.serial;
  const float dur = r.animation->duration();
  r.trackTime += delta;

  if (!r.loop) {
    if (r.completed) return;
    float from = r.time, to = from + delta;
    bool ends = to >= dur;
    // The last window includes its end, so a key placed exactly at the duration still fires. With
    // length 1, time 0.9 and delta 0.3, the window is 0.9 to 1 inclusive.
    if (!FireEvents(idx, serial, from, ends ? dur : to, ends)) return;
    r.time = ends ? dur : to;
    if (ends) {
      // Set before the handler runs, and checked above, so completion is reported once while the
      // entry holds its last pose.
      r.completed = true;
      FireComplete(idx, serial);
    }
    return;
  }

  if (dur <= kMinLoop) {
    // A zero delta fires nothing, so a paused game does not complete the loop on every update.
    if (delta > 0 && FireEvents(idx, serial, 0, dur, true)) FireComplete(idx, serial);
    return;
  }
  // Each turn of the loop plays up to the end of one pass. With length 1, time 0.9 and delta 1.3,
  // it fires 0.9 to 1 and a completion, then 0 to 1 and a completion, then 0 to 0.2 without its
  // end, and leaves the time at 0.2.
  float from = r.time, remaining = delta;
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    float to = from + remaining;
    if (to < dur) {
      if (FireEvents(idx, serial, from, to, false)) r.time = to;
      return;
    }
    if (!FireEvents(idx, serial, from, dur, true)) return;
    remaining = to - dur;
    from = 0;
    r.time = 0;  // the completion handler sees the next pass about to start
    if (!FireComplete(idx, serial)) return;
  }
  r.time = std::fmod(remaining, dur);  // a backlog past the cap is dropped
}

// A handler runs from a local copy moved out of its slot (no allocation), so it may replace
// itself, set a new animation or clear the track while it runs; it goes back to its slot
// afterwards unless something new took the slot or the entry ended.
template <class Handler, class... Args>
void AnimationState::Call(Handler& slot, int record, uint32_t serial, const char* what, Args&&... args) {
  Handler running = std::move(slot);
  slot = nullptr;
  Guarded(OwnerName(), what, [&] { running(std::forward<Args>(args)...); });
  // Handlers of a retired entry are not put back, since its serial no longer matches.
  Record& r = records_[static_cast<size_t>(record)];
  if (r.serial == serial && !slot) slot = std::move(running);
}

// Unlike Call, this has no serial check: a listener belongs to the state and outlasts the entry it
// was called for.
template <class Handler, class... Args>
void AnimationState::CallListener(Handler& slot, const char* what, Args&&... args) {
  Handler running = std::move(slot);
  slot = nullptr;
  Guarded(OwnerName(), what, [&] { running(std::forward<Args>(args)...); });
  if (!slot) slot = std::move(running);
}

bool AnimationState::FireEvents(int record, uint32_t serial, float from, float to, bool includeEnd) {
  Record& r = records_[static_cast<size_t>(record)];
  int first = 0, last = 0;
  r.animation->EventsIn(from, to, includeEnd, first, last);
  const auto& keys = r.animation->events();
  for (int i = first; i < last; ++i) {
    const EventData& ev = data_->events()[static_cast<size_t>(keys[static_cast<size_t>(i)].event)];
    TrackEntry entry = MakeEntry(record);
    // Saved and restored rather than set to -1, so an enclosing dispatch would keep its record
    // reserved.
    int outer = dispatching_;
    dispatching_ = record;
    if (r.onEvent) Call(r.onEvent, record, serial, "Animation event handler", entry, ev);
    if (StillCurrent(record, serial) && eventListener_)
      CallListener(eventListener_, "Animation event listener", entry, ev);
    dispatching_ = outer;
    // Ends the window as soon as a handler replaces or clears the entry; the false result also
    // makes UpdateCurrent stop without touching the time.
    if (!StillCurrent(record, serial)) return false;
  }
  return true;
}

bool AnimationState::FireComplete(int record, uint32_t serial) {
  Record& r = records_[static_cast<size_t>(record)];
  TrackEntry entry = MakeEntry(record);
  int outer = dispatching_;
  dispatching_ = record;
  if (r.onComplete) Call(r.onComplete, record, serial, "Animation completion handler", entry);
  if (StillCurrent(record, serial) && completeListener_)
    CallListener(completeListener_, "Animation completion listener", entry);
  dispatching_ = outer;
  // Tells the loop in UpdateCurrent whether another pass of the same entry may begin.
  return StillCurrent(record, serial);
}

void AnimationState::Apply(Skeleton& skeleton) {
  Pose& pose = skeleton.pose();
  const Pose& setup = skeleton.setupPose();
  if (current_ < 0 && previous_ < 0) {
    // The reset happens once; afterwards an idle state leaves the skeleton's pose alone.
    if (resetPose_) {
      skeleton.SetToSetupPose();
      resetPose_ = false;
    }
    return;
  }
  if (previous_ >= 0 && mixDuration_ > 0) {
    const Record& p = records_[static_cast<size_t>(previous_)];
    // Both sides start from the setup pose, so a bone keyed in only one animation fades to or from
    // its setup value. At 0.1 s of a 0.2 s mix, alpha is 0.5.
    mixFrom_ = setup;
    p.animation->Apply(setup, mixFrom_, SampleTime(p));
    mixTo_ = setup;
    if (current_ >= 0) {
      const Record& c = records_[static_cast<size_t>(current_)];
      c.animation->Apply(setup, mixTo_, SampleTime(c));
    }
    pose.Blend(mixFrom_, mixTo_, mixTime_ / mixDuration_);
    return;
  }
  // The full copy clears whatever the previous animation or other code left on parts this
  // animation does not key.
  pose = setup;
  const Record& c = records_[static_cast<size_t>(current_)];
  c.animation->Apply(setup, pose, SampleTime(c));
}

}  // namespace tb
