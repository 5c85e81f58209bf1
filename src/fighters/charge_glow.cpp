#include "fighters/charge_glow.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "fighters/character.h"
#include "platform/core/time.h"
#include "platform/render/draw_context.h"

namespace tb {
namespace {

// The hold before the charge takes (the power-attack entry) and how long a release shows.
constexpr float kHoldSeconds = 0.5f;
constexpr float kReleaseSeconds = 0.3f;
constexpr float kRadius = 1.05f;
constexpr float kMiddle = 1.0f;  // above the feet
const Color kGlow = Color::FromRgb(0xFFD54F);
const Color kHot = Color::FromRgb(0xFF7A1A);

bool Has(std::string_view name, std::string_view part) { return name.find(part) != std::string_view::npos; }

}  // namespace

void ChargeGlow::LateUpdate() {
  const Phase was = phase_;
  phase_ = Phase::None;
  level_ = 0;
  if (owner && owner->IsLive()) {
    const std::string_view anim = owner->CurrentAnimName();
    if (owner->characterState == CharacterState::PowerAttack) {
      if (Has(anim, "power_4") || Has(anim, "power_5")) {
        phase_ = Phase::Release;
      } else if (Has(anim, "power_3")) {
        phase_ = Phase::Full;
        level_ = 1;
      } else {
        phase_ = Phase::Charging;
        level_ = Has(anim, "power_2") ? 0.75f : 0.45f;
      }
    } else if (owner->attackBtnDown && owner->powerTimeCnt > 0.05f) {
      phase_ = Phase::Holding;
      level_ = std::min(1.0f, owner->powerTimeCnt / kHoldSeconds) * 0.35f;
    }
  }
  if (phase_ == Phase::Release) {
    if (was != Phase::Release) releaseElapsed_ = 0;
    releaseElapsed_ += Time::DeltaTime();
  }
  pulse_ += Time::DeltaTime();
}

void ChargeGlow::Draw(DrawContext& dc) {
  if (phase_ == Phase::None || !owner) return;
  dc.ResetModel();
  const Vector3 p = owner->transform().position();
  const Vector2 c{p.x, p.y + kMiddle};
  if (phase_ == Phase::Release) {
    // One bright ring racing out and fading, with a flash at its heart.
    const float t = std::min(1.0f, releaseElapsed_ / kReleaseSeconds);
    if (t >= 1) return;
    const float grow = 1 - (1 - t) * (1 - t);
    dc.DrawCircle(c, kRadius * 0.9f * (1 - t), Color::White().WithAlpha(0.8f * (1 - t)), kGlow.WithAlpha(0));
    dc.DrawRing(c, kRadius * (0.8f + 1.6f * grow), 0.16f * (1 - t) + 0.03f, kHot.WithAlpha(1 - t));
    return;
  }
  // The meter: a dim track, then the arc filled so far, clockwise from the top.
  dc.DrawRing(c, kRadius, 0.09f, Color{0, 0, 0, 0.28f});
  constexpr int kSteps = 32;
  const int filled = static_cast<int>(std::round(level_ * kSteps));
  const Color arc = Color::Lerp(kGlow, kHot, level_);
  for (int i = 0; i < filled; ++i) {
    const float a0 = Mathf::kPi / 2 - (2 * Mathf::kPi) * i / kSteps;
    const float a1 = Mathf::kPi / 2 - (2 * Mathf::kPi) * (i + 1) / kSteps;
    dc.DrawThickLine(c + Vector2{std::cos(a0), std::sin(a0)} * kRadius, c + Vector2{std::cos(a1), std::sin(a1)} * kRadius,
                     0.12f, arc, true);
  }
  if (phase_ == Phase::Charging || phase_ == Phase::Full) {
    // The glow round the body: it builds with the charge and pulses once it is full.
    float glow = 0.18f + 0.3f * level_;
    if (phase_ == Phase::Full) glow += 0.15f * (0.5f + 0.5f * std::sin(pulse_ * 14));
    dc.DrawCircle(c, kRadius * 0.95f, arc.WithAlpha(glow), arc.WithAlpha(0));
  }
}

}  // namespace tb
