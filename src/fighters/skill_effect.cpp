/*
 * Plays and draws one special skill's beam or blast at a time. Play fixes the direction, duration
 * and first sparks; Update then ages the effect by game time, follows the anchor and moves the
 * sparks; Draw turns the elapsed share t of the duration into sizes and alphas. skill_ doubles as
 * the playing flag, so with None both Update and Draw return at once. Spark positions are offsets
 * from origin_, which is why they travel with the caster.
 */
#include "fighters/skill_effect.h"

#include <algorithm>
#include <cmath>

#include "match/camera_controller.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/draw_context.h"
#include "platform/storage/settings.h"

namespace tb {
namespace {

const Color kBeamGlow = Color::FromRgb(0x0EA5E9);
const Color kBeamBody = Color::FromRgb(0x7DD3FC);
const Color kBlastGlow = Color::FromRgb(0x8B5CF6);
const Color kBlastRing = Color::FromRgb(0xC4B5FD);
const Color kBlastEdge = Color::FromRgb(0x60A5FA);

// Cubic ease for t in 0 to 1, fast at first: halfway through, 1 - 0.5 * 0.5 * 0.5 gives 0.875 of
// the way.
float EaseOut(float t) { return 1 - (1 - t) * (1 - t) * (1 - t); }

}  // namespace

// The multiply and add wrap modulo 2^32 on purpose. Dropping the low 8 bits leaves 24, which a
// float holds exactly, so the result lies in 0 to just under 1.
float SkillEffect::NextUnit() {
  seed_ = seed_ * 1664525u + 1013904223u;
  return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

// Restarts from zero even while another effect plays, but None leaves a running one alone. The
// anchor is kept as a raw pointer and read on each Update, so it has to outlive the effect.
void SkillEffect::Play(CharacterSkill skill, const Transform* anchor, Vector2 origin, bool facingRight) {
  if (skill == CharacterSkill::None) return;
  skill_ = skill;
  anchor_ = anchor;
  origin_ = origin;
  direction_ = facingRight ? 1.0f : -1.0f;
  elapsed_ = 0;
  // Each effect begins with the same seed_; mixing in the object's id gives fighters different
  // sparks.
  seed_ ^= static_cast<uint32_t>(GetInstanceID()) * 2654435761u;
  const bool beam = skill == CharacterSkill::Kame;
  duration_ = beam ? kBeamSeconds : kBlastSeconds;
  for (Spark& s : sparks_) {
    if (beam) {
      s.life = 0;  // the beam's sparks are born as it crackles
      continue;
    }
    const float a = NextUnit() * 2 * Mathf::kPi;
    const float speed = 9 + NextUnit() * 9;
    s.position = {0, 0};
    s.velocity = {std::cos(a) * speed, std::sin(a) * speed};
    // At most 0.85 s, so each blast spark burns out within the blast's 0.9 s.
    s.life = 0.45f + NextUnit() * 0.4f;
    s.size = 0.08f + NextUnit() * 0.1f;
  }
  // The menu's sparring has no camera controller to shake.
  if (CameraController* cam = CameraController::instance()) cam->Shake(beam ? 0.22f : 0.35f, beam ? 0.45f : 0.35f);
}

void SkillEffect::Update() {
  if (!isPlaying()) return;
  const float dt = Time::DeltaTime();
  elapsed_ += dt;
  if (elapsed_ >= duration_) {
    Stop();
    return;
  }
  if (anchor_) origin_ = anchor_->position().xy();
  const bool beam = skill_ == CharacterSkill::Kame;
  const float t = elapsed_ / duration_;
  for (Spark& s : sparks_) {
    if (s.life > 0) {
      s.life -= dt;
      s.position += s.velocity * dt;
      s.velocity *= beam ? 0.97f : 0.93f;
    } else if (beam && t < 0.75f) {
      // New sparks ride out along the beam from anywhere on it.
      const float reach = kBeamLength * std::min(1.0f, t / 0.12f);
      // The reach grows linearly here but eased in DrawBeam, so sparks stay behind the head: at t
      // = 0.06 they reach 11 units, the drawn beam 19.25.
      s.position = {NextUnit() * reach * direction_, (NextUnit() - 0.5f) * kBeamWidth * 0.7f};
      s.velocity = {direction_ * (8 + NextUnit() * 10), (NextUnit() - 0.5f) * 5};
      s.life = 0.15f + NextUnit() * 0.3f;
      s.size = 0.06f + NextUnit() * 0.08f;
    }
  }
}

void SkillEffect::Draw(DrawContext& context) {
  if (!isPlaying()) return;
  const float t = std::clamp(elapsed_ / duration_, 0.0f, 1.0f);
  if (skill_ == CharacterSkill::Kame)
    DrawBeam(context, origin_, t);
  else
    DrawBlast(context, origin_, t);
}

void SkillEffect::DrawBeam(DrawContext& context, Vector2 origin, float t) {
  const float flash = SettingsStore::FlashStrength();  // white glare, toned down on request
  // Shoots out in the first tenth, holds with a flicker, thins and fades at the end.
  const float reach = kBeamLength * EaseOut(std::min(1.0f, t / 0.12f));
  // Full until t = 0.7, then down in a straight line: 0.5 at t = 0.85.
  const float fade = t < 0.7f ? 1.0f : 1 - (t - 0.7f) / 0.3f;
  const float flicker = 1 + 0.07f * std::sin(elapsed_ * 55) + 0.04f * std::sin(elapsed_ * 131);
  const float w = kBeamWidth * 0.62f * flicker * (0.35f + 0.65f * fade);
  // It leaves the hands a little ahead of the caster, who stays in sight behind its glow.
  const Vector2 start{origin.x + 0.35f * direction_, origin.y};
  const Vector2 end{origin.x + reach * direction_, origin.y};
  // Widest and faintest first, so the narrow bright core lands on top. Only white parts are scaled
  // by flash; the blue keeps the beam visible when glare is turned down.
  context.DrawThickLine(start, end, w * 1.45f, kBeamGlow.WithAlpha(0.22f * fade), true);
  context.DrawThickLine(start, end, w * 1.05f, kBeamGlow.WithAlpha(0.55f * fade), true);
  context.DrawThickLine(start, end, w * 0.75f, kBeamBody.WithAlpha(0.9f * fade), true);
  context.DrawThickLine(start, end, w * 0.36f, Color::White().WithAlpha(fade * flash), true);
  // The charge in the hands and the head of the beam burn brightest.
  context.DrawCircle(start, w * 0.55f, Color::White().WithAlpha(fade * flash), kBeamGlow.WithAlpha(0));
  context.DrawCircle(end, w * 0.75f, Color::White().WithAlpha(0.9f * fade * flash), kBeamBody.WithAlpha(0));
  for (const Spark& s : sparks_) {
    if (s.life <= 0) continue;
    const Vector2 p = origin + s.position;
    const Vector2 tail = p - s.velocity * 0.03f;
    context.DrawThickLine(tail, p, s.size, Color::White().WithAlpha(std::min(1.0f, s.life * 4) * fade * flash), true);
  }
}

void SkillEffect::DrawBlast(DrawContext& context, Vector2 origin, float t) {
  const float flash = SettingsStore::FlashStrength();  // white glare, toned down on request
  const float grow = EaseOut(t);
  const float fade = 1 - t * t;
  // The core flares and shrinks; two rings race out to the blast's edge.
  const float core = 1.9f * (1 - 0.6f * t) * (1 + 0.06f * std::sin(elapsed_ * 60));
  context.DrawCircle(origin, core * 1.5f, kBlastGlow.WithAlpha(0.45f * fade), kBlastGlow.WithAlpha(0));
  context.DrawCircle(origin, core, Color::White().WithAlpha(fade * flash), kBlastRing.WithAlpha(0));
  const float r = kBlastRadius * grow;
  context.DrawRing(origin, r, 0.55f * (1 - t) + 0.12f, kBlastRing.WithAlpha(0.85f * fade));
  context.DrawRing(origin, r, 1.4f * (1 - t) + 0.2f, kBlastEdge.WithAlpha(0.25f * fade));
  if (t > 0.12f) {
    // The second ring starts late, so the remaining 0.88 is stretched back to 0 to 1. It ends at
    // 5.6 units, inside the first ring's 7.
    const float r2 = kBlastRadius * EaseOut((t - 0.12f) / 0.88f) * 0.8f;
    context.DrawRing(origin, r2, 0.3f * (1 - t) + 0.06f, Color::White().WithAlpha(0.6f * fade * flash));
  }
  for (const Spark& s : sparks_) {
    if (s.life <= 0) continue;
    const Vector2 p = origin + s.position;
    const Vector2 tail = p - s.velocity * 0.04f;
    // Follows the spark's own life, not the blast's fade: full until its last third of a second.
    const float a = std::min(1.0f, s.life * 3);
    context.DrawThickLine(tail, p, s.size * 1.6f, kBlastRing.WithAlpha(0.5f * a), true);
    context.DrawThickLine(tail, p, s.size * 0.7f, Color::White().WithAlpha(a * flash), true);
  }
}

}  // namespace tb
