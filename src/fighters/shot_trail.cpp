/*
 * Draws a short flash where a shot began and a streak behind its bullet. Fire stores the start and
 * direction and restarts the clock, Update advances it, and Draw works both shapes out from these.
 */
#include "fighters/shot_trail.h"

#include <algorithm>
#include <cmath>

#include "fighters/bullet.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/draw_context.h"

namespace tb {
namespace {

const Color kFlash = Color::FromRgb(0xFFF3B0);
const Color kTracer = Color::FromRgb(0xFFD54F);

}  // namespace

void ShotTrail::Fire(Vector2 direction) {
  // Kept as a copy, because the transform moves on with the shot while the flash stays here.
  muzzle_ = transform().position().xy();
  direction_ = direction;
  elapsed_ = 0;
}

void ShotTrail::Update() { elapsed_ += Time::DeltaTime(); }

void ShotTrail::Draw(DrawContext& dc) {
  dc.ResetModel();
  if (elapsed_ < kFlashSeconds) {
    // The muzzle flash: a white core and a star of short rays along the shot.
    const float t = elapsed_ / kFlashSeconds;
    const float a = 1 - t;
    dc.DrawCircle(muzzle_, 0.38f * (1 - 0.4f * t), Color::White().WithAlpha(a), kFlash.WithAlpha(0));
    // The direction turned a quarter: a shot along (1, 0) gets its cross ray along (0, 1).
    const Vector2 side{-direction_.y, direction_.x};
    dc.DrawThickLine(muzzle_, muzzle_ + direction_ * (0.75f * (1 - 0.3f * t)), 0.16f * a + 0.02f, kFlash.WithAlpha(a), true);
    dc.DrawThickLine(muzzle_ - side * 0.25f, muzzle_ + side * 0.25f, 0.08f * a + 0.02f, kFlash.WithAlpha(a * 0.8f), true);
  }
  // Checked after the flash, which may outlast the bullet.
  if (!bullet || !bullet->isLive) return;
  // The tracer: from the bullet back toward the muzzle, never past it.
  const Vector2 head = transform().position().xy();
  const Vector2 back = head - muzzle_;
  const float flown = std::sqrt(back.x * back.x + back.y * back.y);
  // A bullet 0.5 out, with kTracerLength longer than that, gets a 0.5 streak whose tail lies on
  // the muzzle. This needs direction_ to have length 1.
  const float length = std::min(flown, kTracerLength);
  if (length < 0.05f) return;
  const Vector2 tail = head - direction_ * length;
  const Vector2 mid = head - direction_ * (length * 0.45f);
  dc.DrawThickLine(tail, mid, 0.07f, kTracer.WithAlpha(0.35f), true);
  dc.DrawThickLine(mid, head, 0.12f, kTracer.WithAlpha(0.85f), true);
  dc.DrawThickLine(head - direction_ * (length * 0.25f), head, 0.06f, Color::White(), true);
}

}  // namespace tb
