#pragma once
// AnimationState: what a skeleton plays. Track 0 holds one entry at a time; setting a new
// animation replaces it (optionally cross-fading from the old pose). Update advances the
// entry and fires its callbacks:
//   - events: each event key fires exactly once per pass through the animation, in time
//     order, also when one update jumps over several keys or a loop boundary;
//   - completion: once when a one-shot animation reaches its end (it then holds its last
//     pose), and at the end of every pass of a looping one, after that pass's events.
// A handler may set a new animation (or clear the track): the old entry's remaining keys
// are then dropped. Handlers run on the main thread inside Update; an exception escaping
// one is logged and the update goes on.
//
// TrackEntry is a small value that is safe to keep across frames: it always tells its
// animation's name, and IsCurrent() says whether it is still the entry playing.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation.h"
#include "platform/anim/skeleton_data.h"

namespace tb {

class AnimationState;
class Skeleton;
class TrackEntry;

using CompleteHandler = std::function<void(TrackEntry entry)>;
using AnimEventHandler = std::function<void(TrackEntry entry, const EventData& event)>;

class TrackEntry {
 public:
  TrackEntry() = default;

  // The animation's name; "" for an empty entry (an unknown name, no animation). Readable
  // after the entry was replaced, for as long as the skeleton data lives.
  const std::string& animationName() const;
  const Animation* animation() const { return animation_; }
  bool loop() const { return loop_; }
  bool empty() const { return animation_ == nullptr; }
  // Still the entry playing on its track: false once replaced or cleared, or when its state
  // is gone.
  bool IsCurrent() const;
  // Seconds played since it started, over all passes; 0 when not current.
  float trackTime() const;
  // Seconds into the current pass; 0 when not current.
  float animationTime() const;

  // Sets the entry's own handler (replacing the one set before, also from inside that
  // handler). Ignored when the entry is no longer current. Set them right after
  // SetAnimation, before the next update.
  void SetComplete(CompleteHandler handler) const;
  void SetEvent(AnimEventHandler handler) const;

  // The same entry (one SetAnimation call).
  bool operator==(const TrackEntry& o) const {
    return serial_ == o.serial_ && stateSlot_ == o.stateSlot_ && stateGeneration_ == o.stateGeneration_;
  }

 private:
  friend class AnimationState;
  AnimationState* State() const;

  const Animation* animation_ = nullptr;
  uint32_t stateSlot_ = 0;
  uint32_t stateGeneration_ = 0;
  uint32_t serial_ = 0;
  bool loop_ = false;
};

class AnimationState {
 public:
  explicit AnimationState(const SkeletonData& data);
  ~AnimationState();
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  const SkeletonData& data() const { return *data_; }

  // Plays the named animation on `track` from its start, looping or once, and returns its
  // entry. Only track 0 exists. An unknown name (an asset fault) or another track leaves the
  // track as it was, returns an empty entry and logs one error line per name.
  TrackEntry SetAnimation(int track, std::string_view name, bool loop);
  TrackEntry SetAnimation(int track, const Animation* animation, bool loop);
  // The entry playing on `track`; empty when none.
  TrackEntry GetCurrent(int track = 0) const;
  // Stops the track; the skeleton returns to its setup pose at the next Apply.
  void ClearTrack(int track = 0);

  // Seconds over which a new animation fades in from the pose of the one it replaces
  // (0: it takes over at once). Events and completions come from the new entry only.
  float defaultMix = 0;

  // Handlers for every entry, called after the entry's own handler. A listener may replace
  // itself while it runs.
  void SetCompleteListener(CompleteHandler handler) { completeListener_ = std::move(handler); }
  void SetEventListener(AnimEventHandler handler) { eventListener_ = std::move(handler); }

  // Advances by `delta` seconds and fires the callbacks due. Calls from inside a handler
  // of this state are ignored.
  void Update(float delta);
  // Poses the skeleton (its local pose; call UpdateWorldTransform after).
  void Apply(Skeleton& skeleton);

  // A name for messages (the object's name); empty: the skeleton's name.
  void SetOwnerName(std::string_view name) { ownerName_.assign(name); }

 private:
  friend class TrackEntry;

  struct Record {
    uint32_t serial = 0;
    const Animation* animation = nullptr;
    bool loop = false;
    bool completed = false;  // a one-shot that reached its end
    float time = 0;          // within the current pass
    float trackTime = 0;     // since the start
    CompleteHandler onComplete;
    AnimEventHandler onEvent;
  };
  static constexpr int kRecords = 4;  // current, previous, one in a handler, one free

  TrackEntry MakeEntry(int record) const;
  int FreeRecord() const;
  void Retire(int record);
  template <class Handler, class... Args>
  void Call(Handler& slot, int record, uint32_t serial, const char* what, Args&&... args);
  template <class Handler, class... Args>
  void CallListener(Handler& slot, const char* what, Args&&... args);
  bool StillCurrent(int record, uint32_t serial) const {
    return current_ == record && records_[static_cast<size_t>(record)].serial == serial;
  }
  void UpdateCurrent(float delta);
  // Fires the event keys in the window; false when the entry stopped being current.
  bool FireEvents(int record, uint32_t serial, float from, float to, bool includeEnd);
  bool FireComplete(int record, uint32_t serial);
  static void Advance(Record& r, float delta);
  static float SampleTime(const Record& r);
  void ReportMissing(std::string_view name);
  std::string OwnerName() const;

  const SkeletonData* data_;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
  std::array<Record, kRecords> records_;
  int current_ = -1;
  int previous_ = -1;      // fading out during a mix
  int dispatching_ = -1;   // record whose handler is running
  uint32_t nextSerial_ = 1;
  float mixTime_ = 0;
  float mixDuration_ = 0;
  bool updating_ = false;
  bool resetPose_ = false;
  bool reportedTrack_ = false;
  CompleteHandler completeListener_;
  AnimEventHandler eventListener_;
  Pose mixFrom_, mixTo_;
  std::vector<std::string> reported_;
  std::string ownerName_;
};

}  // namespace tb
