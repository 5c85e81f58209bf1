#include "fighters/hit_effect.h"

#include <cmath>

#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/render/draw_context.h"
#include "platform/storage/settings.h"

namespace tb {

void HitEffect::Play() {
  elapsed_ = 0;
  // A spark's turn is for the eye only: it draws from its own stream, so the match's draws
  // do not depend on how many sparks the pool had to make (a replay starts with none).
  static RandomStream looks(0x5eed);
  angle_ = looks.Range(0.0f, 360.0f);
}

void HitEffect::Draw(DrawContext& context) {
  const float flash = SettingsStore::FlashStrength();  // white glare, toned down on request
  if (!isPlaying()) return;
  float t = elapsed_ / duration;                 // 0 .. 1
  float grow = 1 - (1 - t) * (1 - t);            // fast out
  float alpha = 1 - t * t;
  Vector2 c = transform().position().xy();
  // A bright core that shrinks, and rays that shoot out and thin.
  context.DrawCircle(c, radius * 0.35f * (1 - t), Color::White().WithAlpha(alpha * flash), color.WithAlpha(0));
  constexpr int kRays = 8;
  for (int i = 0; i < kRays; ++i) {
    float a = (angle_ + i * 360.0f / kRays) * Mathf::kDeg2Rad;
    float len = (i % 2 ? 0.7f : 1.0f) * radius;
    Vector2 dir{std::cos(a), std::sin(a)};
    Vector2 from = c + dir * (len * grow * 0.45f);
    Vector2 to = c + dir * (len * grow);
    context.DrawThickLine(from, to, 0.09f * (1 - t) + 0.02f, color.WithAlpha(alpha), true);
  }
  context.DrawRing(c, radius * grow * 0.8f, 0.05f * (1 - t) + 0.01f, Color::White().WithAlpha(alpha * 0.6f * flash));
}

}  // namespace tb
