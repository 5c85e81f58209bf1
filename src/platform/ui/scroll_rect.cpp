/*
 * Scrolls a content rectangle inside this widget's own. Drags, the wheel, flicks and
 * SetNormalizedPosition all go through MoveContent, which applies the move, pulls the content back
 * into bounds and notifies if anything moved. One pointer at a time owns the drag; its kept moves
 * build up velocity_, which LateUpdate plays out after the release. Times are unscaled.
 */
#include "platform/ui/scroll_rect.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/ui/rect_transform.h"

namespace tb {
namespace {
// Must equal the initial value of pointer_ in the header, or the first press would be refused.
constexpr int kNoPointer = -100000;

// The content's rectangle in the viewport's own space.
Rect ContentRect(const RectTransform& viewport, const RectTransform& content) {
  Rect v = viewport.rect();
  Rect c = content.RectIn(v);
  Matrix2D m = content.LocalMatrixIn(v);
  Vector2 a = m.Apply({c.x, c.y}), b = m.Apply({c.xMax(), c.yMax()});
  // Minimum and absolute difference keep the width and height positive when a negative scale swaps
  // the corners.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// What to add to a span [lo, hi] so it covers [vlo, vhi] (or, when shorter, starts at the
// start end: the left or the top).
float Correction(float lo, float hi, float vlo, float vhi, bool startAtHigh) {
  // Content that fits is pinned to its start: spanning -90 to 60 in a view of -100 to 100, a
  // vertical list gets 100 - 60 = 40 and touches the top.
  if (hi - lo <= vhi - vlo) return startAtHigh ? vhi - hi : vlo - lo;
  if (lo > vlo) return vlo - lo;
  if (hi < vhi) return vhi - hi;
  return 0;
}
}  // namespace

Vector2 ScrollRect::Overshoot() const {
  if (!content) return {};
  const RectTransform& vp = const_cast<ScrollRect*>(this)->rectTransform();
  Rect v = vp.rect(), c = ContentRect(vp, *content);
  return {horizontal ? Correction(c.x, c.xMax(), v.x, v.xMax(), false) : 0,
          vertical ? Correction(c.y, c.yMax(), v.y, v.yMax(), true) : 0};
}

Vector2 ScrollRect::MoveContent(Vector2 delta) {
  if (!content) return {};
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  Vector2 before = content->anchoredPosition();
  content->SetAnchoredPosition(before + delta);
  content->SetAnchoredPosition(content->anchoredPosition() + Overshoot());
  // Measured after the correction: asked for 50 with 20 left before the end, it is 20.
  Vector2 kept = content->anchoredPosition() - before;
  if (kept.x != 0 || kept.y != 0) onValueChanged.Invoke(normalizedPosition());
  return kept;
}

Vector2 ScrollRect::normalizedPosition() const {
  if (!content) return {0, 1};
  const RectTransform& vp = const_cast<ScrollRect*>(this)->rectTransform();
  Rect v = vp.rect(), c = ContentRect(vp, *content);
  float rangeX = c.w - v.w, rangeY = c.h - v.h;
  float x = rangeX > 0 ? Mathf::Clamp01((v.x - c.x) / rangeX) : 0;
  // Without a range to scroll the answer is 1, the top, matching where Correction pins short
  // content.
  float y = rangeY > 0 ? Mathf::Clamp01((v.y - c.y) / rangeY) : 1;
  return {x, y};
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
  if (!content) return;
  RectTransform& vp = rectTransform();
  Rect v = vp.rect(), c = ContentRect(vp, *content);
  float rangeX = std::max(0.0f, c.w - v.w), rangeY = std::max(0.0f, c.h - v.h);
  // With content 600 high in a view of 200 the range is 400, so y = 0.25 puts the content's bottom
  // 100 below the view's.
  Vector2 want{v.x - Mathf::Clamp01(p.x) * rangeX, v.y - Mathf::Clamp01(p.y) * rangeY};
  MoveContent({want.x - c.x, want.y - c.y});
}

void ScrollRect::OnPointerDown(const PointerEventData& e) {
  if (pointer_ != kNoPointer || !content) return;
  pointer_ = e.pointerId;
  velocity_ = {};
  RectTransform& vp = rectTransform();
  // Taken from where the finger went down, not where it is now: in a drag handed over by a button,
  // the OnDrag call below makes up the distance already travelled.
  dragStart_ = vp.CanvasToLocal(e.pressCanvasPosition);
  lastPointer_ = vp.CanvasToLocal(e.canvasPosition);
  contentStart_ = content->anchoredPosition();
  lastDragTime_ = Time::UnscaledTime();
  OnDrag(e);
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  if (e.pointerId != pointer_ || !content) return;
  RectTransform& vp = rectTransform();
  Vector2 p = vp.CanvasToLocal(e.canvasPosition);
  // Measured from the start of the drag rather than step by step, so after overrunning an end the
  // content waits until the finger comes back to it.
  Vector2 target = contentStart_ + (p - dragStart_);
  Vector2 moved = MoveContent(target - content->anchoredPosition());
  double now = Time::UnscaledTime();
  double dt = now - lastDragTime_;
  // Half old, half new: from rest, 10 units in 0.02 s (500 per second) give 250, then 375 if the
  // pace holds. Tiny intervals are skipped, as dividing by them would blow the speed up.
  if (dt > 1e-4) velocity_ = Vector2::Lerp(velocity_, moved / static_cast<float>(dt), 0.5f);
  lastDragTime_ = now;
  lastPointer_ = p;
}

void ScrollRect::OnPointerUp(const PointerEventData& e) {
  if (e.pointerId != pointer_) return;
  pointer_ = kNoPointer;
  // A finger that stopped before lifting does not flick.
  if (!inertia || Time::UnscaledTime() - lastDragTime_ > 0.1) velocity_ = {};
}

void ScrollRect::OnScroll(const PointerEventData&, float notches) {
  velocity_ = {};
  // Wheel up shows what is above: the content moves down.
  MoveContent(vertical ? Vector2{0, -notches * scrollSensitivity} : Vector2{notches * scrollSensitivity, 0});
}

void ScrollRect::LateUpdate() {
  if (pointer_ != kNoPointer || (velocity_.x == 0 && velocity_.y == 0)) return;
  float dt = Time::UnscaledDeltaTime();
  Vector2 kept = MoveContent(velocity_ * dt);
  // The power of dt makes the decay independent of the frame rate.
  velocity_ *= std::pow(decelerationRate, dt);
  // Ends the flick when the content is stopped at an end or slower than one unit per second.
  if (std::fabs(kept.x) + std::fabs(kept.y) < 1e-4f || velocity_.Magnitude() < 1) velocity_ = {};
}

}  // namespace tb
