#pragma once
// Animation: keyed changes to a skeleton's pose over time, and the named events keyed on it.
// Bone values are offsets from the setup pose (rotation and translation add, scale
// multiplies); slot colours and attachments are absolute. Sampling never allocates.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace tb {

class SkeletonData;

// How a key eases into the next one.
enum class CurveType : uint8_t { Linear, Stepped, Bezier };

// The local pose of every bone and slot of one skeleton; sized once at load.
struct BonePose {
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};
struct SlotPose {
  int attachment = -1;  // attachment name id, -1: empty
  Color color = Color::White();
};
struct Pose {
  std::vector<BonePose> bones;
  std::vector<SlotPose> slots;

  void SetToSetup(const SkeletonData& data);
  // this = a blended toward b by alpha in [0, 1]: bone values and colours interpolate
  // (rotation the short way round); attachments come from b. All three have one size.
  void Blend(const Pose& a, const Pose& b, float alpha);
};

// A timeline of keys with `stride` float values each (rotate 1, translate 2, scale 2,
// colour 4), eased by each key's curve toward the next.
class CurveTimeline {
 public:
  // Samples taken of each Bezier curve at load; runtime easing interpolates between them.
  static constexpr int kBezierSamples = 24;

  CurveTimeline(int target, int stride) : target_(target), stride_(stride) {}

  int target() const { return target_; }
  int stride() const { return stride_; }
  int keyCount() const { return static_cast<int>(times_.size()); }
  float time(int key) const { return times_[static_cast<size_t>(key)]; }
  float lastTime() const { return times_.empty() ? 0.0f : times_.back(); }

  // Appends a key; times must increase (the loader checks). Bezier control points are
  // (cx1, cy1) and (cx2, cy2) of a curve from (0, 0) to (1, 1), cx in [0, 1].
  void AddKey(float time, const float* values);
  void SetStepped(int key);
  void SetBezier(int key, float cx1, float cy1, float cx2, float cy2);

  // Writes `stride` values at time t: before the first key, the first key's values; after
  // the last, the last key's.
  void Sample(float t, float* out) const;
  // The eased fraction of curve `key` at linear fraction u in [0, 1].
  float Ease(int key, float u) const;

 private:
  int target_;
  int stride_;
  std::vector<float> times_;
  std::vector<float> values_;
  std::vector<CurveType> curves_;
  std::vector<int> bezierIndex_;  // per key: offset into bezier_, or -1
  std::vector<float> bezier_;     // kBezierSamples (x, y) pairs per Bezier key
};

// Slot attachment changes: stepped, an attachment name id (or -1 to empty the slot).
class AttachmentTimeline {
 public:
  explicit AttachmentTimeline(int slot) : slot_(slot) {}
  int slot() const { return slot_; }
  void AddKey(float time, int nameId) {
    times_.push_back(time);
    names_.push_back(nameId);
  }
  int keyCount() const { return static_cast<int>(times_.size()); }
  float lastTime() const { return times_.empty() ? 0.0f : times_.back(); }
  // The attachment at time t; `setup` before the first key.
  int Sample(float t, int setup) const;

 private:
  int slot_;
  std::vector<float> times_;
  std::vector<int> names_;
};

struct EventKey {
  float time = 0;
  int event = 0;  // index into SkeletonData::events()
};

class Animation {
 public:
  explicit Animation(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  // The length of one pass: the explicit duration of the file, else the last key's time.
  float duration() const { return duration_; }
  void SetDuration(float d) { duration_ = d; }

  std::vector<CurveTimeline>& rotateTimelines() { return rotate_; }
  std::vector<CurveTimeline>& translateTimelines() { return translate_; }
  std::vector<CurveTimeline>& scaleTimelines() { return scale_; }
  std::vector<CurveTimeline>& colorTimelines() { return color_; }
  std::vector<AttachmentTimeline>& attachmentTimelines() { return attachments_; }
  std::vector<EventKey>& events() { return events_; }
  const std::vector<EventKey>& events() const { return events_; }

  // The latest time any key of this animation uses.
  float LastKeyTime() const;

  // Writes the animation's values at `time` (already wrapped or clamped into the pass)
  // over `pose`, whose unkeyed parts stay as they are; `setup` gives the offsets' base.
  void Apply(const Pose& setup, Pose& pose, float time) const;

  // Index range [first, last) of the event keys with from <= time < to, or <= to when
  // `includeEnd`; the keys are in time order.
  void EventsIn(float from, float to, bool includeEnd, int& first, int& last) const;

 private:
  std::string name_;
  float duration_ = 0;
  std::vector<CurveTimeline> rotate_, translate_, scale_, color_;
  std::vector<AttachmentTimeline> attachments_;
  std::vector<EventKey> events_;
};

}  // namespace tb
