/*
 * Turns keyed timelines into skeleton poses. Keys are appended to a timeline first and given their
 * curves afterwards; from then on Animation::Apply samples each timeline at one time and writes
 * the result over a pose, relative to the setup pose for bones. Blend mixes two finished poses,
 * and EventsIn picks the event keys that a step in time passes over. The searches rely on keys
 * being in time order.
 */
#include "platform/anim/animation.h"

#include <algorithm>

#include "platform/anim/skeleton_data.h"

namespace tb {

// ---- pose ------------------------------------------------------------------------------

void Pose::SetToSetup(const SkeletonData& data) {
  const auto& bd = data.bones();
  bones.resize(bd.size());
  for (size_t i = 0; i < bd.size(); ++i)
    bones[i] = {bd[i].x, bd[i].y, bd[i].rotation, bd[i].scaleX, bd[i].scaleY};
  const auto& sd = data.slots();
  slots.resize(sd.size());
  for (size_t i = 0; i < sd.size(); ++i) slots[i] = {sd[i].attachment, sd[i].color};
}

namespace {
// The signed turn from one angle to the other, within -180 to 180. From 350 to 10 the difference
// is -340, which becomes +20; from 10 to 350 it is 340, which becomes -20.
float ShortAngle(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}
}  // namespace

void Pose::Blend(const Pose& a, const Pose& b, float alpha) {
  alpha = Mathf::Clamp01(alpha);
  for (size_t i = 0; i < bones.size(); ++i) {
    const BonePose& p = a.bones[i];
    const BonePose& q = b.bones[i];
    bones[i] = {p.x + (q.x - p.x) * alpha, p.y + (q.y - p.y) * alpha,
                p.rotation + ShortAngle(p.rotation, q.rotation) * alpha,
                p.scaleX + (q.scaleX - p.scaleX) * alpha, p.scaleY + (q.scaleY - p.scaleY) * alpha};
  }
  for (size_t i = 0; i < slots.size(); ++i) {
    // Attachment ids cannot be interpolated, so the slot shows b's attachment from the first
    // moment of a blend, even at alpha 0.
    slots[i].attachment = b.slots[i].attachment;
    slots[i].color = Color::Lerp(a.slots[i].color, b.slots[i].color, alpha);
  }
}

// ---- curve timeline --------------------------------------------------------------------

void CurveTimeline::AddKey(float time, const float* values) {
  // The per-key arrays grow together so that one key index fits them all. A key starts out linear;
  // SetStepped or SetBezier changes that afterwards.
  times_.push_back(time);
  values_.insert(values_.end(), values, values + stride_);
  curves_.push_back(CurveType::Linear);
  bezierIndex_.push_back(-1);
}

void CurveTimeline::SetStepped(int key) { curves_[static_cast<size_t>(key)] = CurveType::Stepped; }

void CurveTimeline::SetBezier(int key, float cx1, float cy1, float cx2, float cy2) {
  auto k = static_cast<size_t>(key);
  curves_[k] = CurveType::Bezier;
  // An offset in floats, not in samples: the second Bezier key of a timeline starts at 2 *
  // kBezierSamples = 48.
  bezierIndex_[k] = static_cast<int>(bezier_.size());
  for (int i = 0; i < kBezierSamples; ++i) {
    // Runs from exactly 0 to exactly 1, so the table includes both curve ends and Ease needs no
    // extra end points.
    float s = static_cast<float>(i) / (kBezierSamples - 1);
    float is = 1 - s;
    float x = 3 * is * is * s * cx1 + 3 * is * s * s * cx2 + s * s * s;
    float y = 3 * is * is * s * cy1 + 3 * is * s * s * cy2 + s * s * s;
    bezier_.push_back(x);
    bezier_.push_back(y);
  }
}

float CurveTimeline::Ease(int key, float u) const {
  auto k = static_cast<size_t>(key);
  switch (curves_[k]) {
    case CurveType::Linear: return u;
    case CurveType::Stepped: return 0;
    case CurveType::Bezier: break;
  }
  const float* s = bezier_.data() + bezierIndex_[k];
  // x grows with the curve parameter (control x within [0, 1]), so search the samples.
  int lo = 0, hi = kBezierSamples - 1;
  // Narrows 23 intervals down to the one whose x values enclose u; lo and hi end up as
  // neighbouring samples.
  while (hi - lo > 1) {
    int mid = (lo + hi) / 2;
    if (s[2 * mid] <= u) lo = mid;
    else hi = mid;
  }
  float x0 = s[2 * lo], y0 = s[2 * lo + 1], x1 = s[2 * hi], y1 = s[2 * hi + 1];
  // Two samples at nearly the same x form a vertical step; taking the later y avoids dividing by
  // almost zero.
  if (x1 - x0 < 1e-7f) return y1;
  return y0 + (y1 - y0) * (u - x0) / (x1 - x0);
}

void CurveTimeline::Sample(float t, float* out) const {
  const size_t n = times_.size();
  if (n == 0) return;
  const auto stride = static_cast<size_t>(stride_);
  if (t <= times_[0] || n == 1) {
    std::copy_n(values_.data(), stride, out);
    return;
  }
  if (t >= times_[n - 1]) {
    std::copy_n(values_.data() + (n - 1) * stride, stride, out);
    return;
  }
  // The last key at or before t. With keys at 0, 1 and 2 and t = 1, upper_bound gives index 2, so
  // k = 1 and u = 0. The early returns above guarantee that key k + 1 exists.
  size_t k = static_cast<size_t>(std::upper_bound(times_.begin(), times_.end(), t) - times_.begin()) - 1;
  const float* v0 = values_.data() + k * stride;
  const float* v1 = v0 + stride;
  float u = (t - times_[k]) / (times_[k + 1] - times_[k]);
  float e = Ease(static_cast<int>(k), u);
  for (size_t i = 0; i < stride; ++i) out[i] = v0[i] + (v1[i] - v0[i]) * e;
}

int AttachmentTimeline::Sample(float t, int setup) const {
  if (times_.empty() || t < times_[0]) return setup;
  size_t k = static_cast<size_t>(std::upper_bound(times_.begin(), times_.end(), t) - times_.begin()) - 1;
  return names_[k];
}

// ---- animation -------------------------------------------------------------------------

float Animation::LastKeyTime() const {
  // Only the last key of each list is looked at, which is enough because keys are in time order.
  // Without any keys the result is 0.
  float last = 0;
  for (const auto* list : {&rotate_, &translate_, &scale_, &color_})
    for (const auto& tl : *list) last = std::max(last, tl.lastTime());
  for (const auto& tl : attachments_) last = std::max(last, tl.lastTime());
  if (!events_.empty()) last = std::max(last, events_.back().time);
  return last;
}

void Animation::Apply(const Pose& setup, Pose& pose, float time) const {
  // Large enough for the widest timeline, a colour with four values; Sample writes a full stride
  // without checking the size.
  float v[4];
  for (const auto& tl : rotate_) {
    auto b = static_cast<size_t>(tl.target());
    tl.Sample(time, v);
    pose.bones[b].rotation = setup.bones[b].rotation + v[0];
  }
  for (const auto& tl : translate_) {
    auto b = static_cast<size_t>(tl.target());
    tl.Sample(time, v);
    pose.bones[b].x = setup.bones[b].x + v[0];
    pose.bones[b].y = setup.bones[b].y + v[1];
  }
  for (const auto& tl : scale_) {
    auto b = static_cast<size_t>(tl.target());
    tl.Sample(time, v);
    pose.bones[b].scaleX = setup.bones[b].scaleX * v[0];
    pose.bones[b].scaleY = setup.bones[b].scaleY * v[1];
  }
  for (const auto& tl : color_) {
    tl.Sample(time, v);
    pose.slots[static_cast<size_t>(tl.target())].color = {v[0], v[1], v[2], v[3]};
  }
  for (const auto& tl : attachments_) {
    auto s = static_cast<size_t>(tl.slot());
    pose.slots[s].attachment = tl.Sample(time, setup.slots[s].attachment);
  }
}

// Leaving out the end lets consecutive windows meet without firing a key twice. With keys at 0,
// 0.5 and 1, the window 0 to 0.5 gives [0, 1), and 0.5 to 1 with includeEnd gives [1, 3).
void Animation::EventsIn(float from, float to, bool includeEnd, int& first, int& last) const {
  auto byTime = [](const EventKey& e, float t) { return e.time < t; };
  auto lo = std::lower_bound(events_.begin(), events_.end(), from, byTime);
  auto hi = includeEnd ? std::upper_bound(events_.begin(), events_.end(), to,
                                          [](float t, const EventKey& e) { return t < e.time; })
                       : std::lower_bound(events_.begin(), events_.end(), to, byTime);
  first = static_cast<int>(lo - events_.begin());
  // Keeps the range empty rather than negative when `to` lies before `from`.
  last = std::max(first, static_cast<int>(hi - events_.begin()));
}

}  // namespace tb
