#include "hud/offscreen_arrows.h"

#include <algorithm>
#include <cmath>

#include "fighters/char_ui.h"
#include "fighters/character.h"
#include "fighters/fighter_look.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/draw_context.h"
#include "platform/render/sprite.h"

namespace tb {
namespace {

// Fighters come and go only at the start, at deaths and at a respawn.
constexpr int kArrowRescanFrames = 15;
// Where a fighter's body is, above its feet, for "is it in view".
constexpr float kBodyMiddle = 1.0f;
const Color kArrowInk = Color::FromRgb(0x0F172A);

}  // namespace

OffscreenArrows::OffscreenArrows() {
  // Over the arena and the plates, under the HUD's widgets.
  SetSortingLayer("UI");
  SetSortingOrder(900);
  // Room for a match's fighters and a few more (respawns, bodies still leaving), made with
  // the scene so the match's frames allocate nothing.
  found_.reserve(16);
  tracked_.reserve(16);
  live_.reserve(16);
  pointers_.reserve(16);
  plates_.reserve(16);
}

Rect OffscreenArrows::Reach(const Pointer& p) {
  const float ring = kBadgeRadius + 0.12f;
  const Vector2 tip = p.at + p.direction * (kBadgeRadius * 2.0f + 0.08f);
  const float x0 = std::min(p.at.x - ring, tip.x), x1 = std::max(p.at.x + ring, tip.x);
  const float y0 = std::min(p.at.y - ring, tip.y), y1 = std::max(p.at.y + ring, tip.y);
  return {x0, y0, x1 - x0, y1 - y0};
}

void OffscreenArrows::Place(const std::vector<Character*>& fighters, Vector2 centre, Vector2 half,
                            std::vector<Pointer>& out, std::span<const Rect> plates) {
  out.clear();
  const Vector2 inner{std::max(0.0f, half.x - kInset), std::max(0.0f, half.y - kInset)};
  // The HUD holds the corners (controls below, the avatars, clock and banner above): a pointer
  // on a side keeps to the band between them, one above or below to the middle.
  const float sideLow = centre.y + kSideBandLow * half.y, sideHigh = centre.y + kSideBandHigh * half.y;
  const float middle = kMiddleBand * half.x;
  auto target = [](const Character* c) {
    const Vector3 p3 = c->transform().position();
    return Vector2{p3.x, p3.y + kBodyMiddle};
  };
  auto aim = [&](Pointer& q) {
    const Vector2 to = target(q.fighter) - q.at;
    const float length = std::sqrt(to.x * to.x + to.y * to.y);
    q.direction = length > 1e-4f ? to * (1 / length) : Vector2{1, 0};
  };
  for (const Character* c : fighters) {
    const Vector2 p = target(c);
    const Vector2 d = p - centre;
    // Still in view while any of its body shows.
    if (std::abs(d.x) <= half.x + 0.3f && std::abs(d.y) <= half.y + 0.3f) continue;
    // Where the line from the view's centre to the fighter leaves the inset view.
    float t = 1;
    if (std::abs(d.x) > 1e-4f) t = std::min(t, inner.x / std::abs(d.x));
    if (std::abs(d.y) > 1e-4f) t = std::min(t, inner.y / std::abs(d.y));
    Vector2 at = centre + d * t;
    if (std::abs(at.x - centre.x) >= inner.x - 1e-3f) {
      at.y = std::clamp(at.y, sideLow, sideHigh);
    } else {
      at.x = std::clamp(at.x, centre.x - middle, centre.x + middle);
      if (at.y > centre.y) at.y = std::min(at.y, sideHigh);
    }
    Pointer q{c, at, {}};
    aim(q);
    out.push_back(q);
  }
  // A pointer moves along the edge it stands on: up and down on a side, left and right above
  // or below.
  auto onSide = [&](const Pointer& q) { return std::abs(q.at.x - centre.x) >= inner.x - 1e-3f; };
  // Two fighters out the same way: their badges side by side, not one over the other, with
  // room for a pointer's head between them (it leans toward its fighter).
  const float apart = kBadgeRadius * 3.0f;
  auto spread = [&] {
    bool moved = false;
    for (size_t i = 0; i < out.size(); ++i)
      for (size_t j = i + 1; j < out.size(); ++j) {
        Vector2 gap = out[j].at - out[i].at;
        if (gap.x * gap.x + gap.y * gap.y >= apart * apart) continue;
        const Vector2 axis = onSide(out[i]) ? Vector2{0, 1} : Vector2{1, 0};
        float along = gap.x * axis.x + gap.y * axis.y;
        const float push = (apart - std::abs(along)) / 2 + 1e-3f;
        const float sign = along > 0 || (along == 0 && out[i].fighter->GetInstanceID() < out[j].fighter->GetInstanceID()) ? 1.0f : -1.0f;
        out[i].at = out[i].at - axis * (push * sign);
        out[j].at = out[j].at + axis * (push * sign);
        moved = true;
      }
    return moved;
  };
  // A pointer over a fighter's plate at that edge steps off it, to the nearer side that keeps
  // to the pointer's band (else to the nearer one inside the view).
  auto clearPlates = [&] {
    bool moved = false;
    for (Pointer& q : out)
      for (const Rect& plate : plates) {
        const Rect r = Reach(q);
        const Rect keep{plate.x - kPlateGap, plate.y - kPlateGap, plate.w + 2 * kPlateGap, plate.h + 2 * kPlateGap};
        if (r.xMax() <= keep.x || keep.xMax() <= r.x || r.yMax() <= keep.y || keep.yMax() <= r.y) continue;
        const bool side = onSide(q);
        const float now = side ? q.at.y : q.at.x;
        const float steps[2] = {side ? keep.yMax() - r.y : keep.xMax() - r.x, side ? keep.y - r.yMax() : keep.x - r.xMax()};
        const float bandLow = side ? sideLow : centre.x - middle, bandHigh = side ? sideHigh : centre.x + middle;
        const float viewLow = side ? centre.y - inner.y : centre.x - inner.x;
        const float viewHigh = side ? centre.y + inner.y : centre.x + inner.x;
        auto rank = [&](float step) {
          const float to = now + step;
          const int fit = to >= bandLow && to <= bandHigh ? 0 : to >= viewLow && to <= viewHigh ? 1 : 2;
          return std::pair{fit, std::abs(step)};
        };
        const float step = rank(steps[0]) <= rank(steps[1]) ? steps[0] : steps[1];
        (side ? q.at.y : q.at.x) += step + (step > 0 ? 1e-3f : -1e-3f);
        aim(q);
        moved = true;
      }
    return moved;
  };
  for (int pass = 0; pass < 8; ++pass) {
    const bool spreadMoved = spread();
    for (Pointer& q : out) aim(q);
    if (!clearPlates() && !spreadMoved) break;
  }
}

void OffscreenArrows::LateUpdate() {
  if (--rescanIn_ <= 0) {
    rescanIn_ = kArrowRescanFrames;
    found_.clear();
    engine().FindObjectsOfType(found_);
    tracked_.clear();
    for (Character* c : found_) tracked_.emplace_back(c);
  }
  live_.clear();
  for (const Ref<Character>& r : tracked_)
    if (Character* c = r.Get(); c && c->IsLive() && c->gameObject().activeInHierarchy()) live_.push_back(c);
  pointers_.clear();
  const Camera* camera = Camera::main();
  if (!camera) return;
  const Vector3 at = camera->transform().position();
  const Vector2 half{camera->viewWidth() / 2, camera->viewHeight() / 2};
  // The plates that show, wholly or in part.
  plates_.clear();
  for (const CharUI* plate : CharUI::Shown()) {
    if (!plate->gameObject().activeInHierarchy()) continue;
    const Rect r = plate->WorldRect();
    if (r.xMax() > at.x - half.x && r.x < at.x + half.x && r.yMax() > at.y - half.y && r.y < at.y + half.y)
      plates_.push_back(r);
  }
  Place(live_, {at.x, at.y}, half, pointers_, plates_);
}

void OffscreenArrows::Draw(DrawContext& dc) {
  if (pointers_.empty()) return;
  dc.ResetModel();
  for (const Pointer& p : pointers_) {
    const SkinColor color = p.fighter->FighterColor();
    const Color tint = FighterLook::Tint(color);
    const Vector2 d = p.direction;
    const Vector2 side{-d.y, d.x};
    // The pointer's head, outside the badge toward the fighter, with a dark rim.
    const float r = kBadgeRadius;
    const Vector2 tip = p.at + d * (r * 2.0f);
    const Vector2 base = p.at + d * (r * 0.6f);
    const Vector2 rim[3] = {tip + d * 0.08f, base + side * (r * 0.95f), base - side * (r * 0.95f)};
    const Vector2 head[3] = {tip, base + side * (r * 0.75f), base - side * (r * 0.75f)};
    dc.DrawPolygon(rim, 3, kArrowInk);
    dc.DrawPolygon(head, 3, tint);
    dc.DrawCircle(p.at, r + 0.07f, kArrowInk);
    dc.DrawCircle(p.at, r, tint);
    // The colour's mark in white on the badge; without marks, the badge alone.
    if (FighterLook::MarksShown())
      if (const Sprite* mark = FighterLook::Mark(color)) {
        const float m = r * 1.3f;
        dc.DrawSpriteRect(*mark, {p.at.x - m / 2, p.at.y - m / 2, m, m}, Color::White());
      }
    // The player's own fighter gets a gold ring, like its gold name.
    if (p.fighter->isPlayer()) dc.DrawRing(p.at, r + 0.12f, 0.07f, Color::FromRgb(0xFFD54F));
  }
}

}  // namespace tb
