/*
 * Shows a health change as a number that rises and fades, and keeps numbers near one spot apart.
 * The enabled views share one static list: OnEnable and OnDisable keep it, and Show reads it to
 * see which places its neighbours hold. A view holds its place from Show until it is disabled.
 */
#include "fighters/hp_effect_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "common/object_pool.h"
#include "platform/core/engine.h"
#include "platform/tween/tween.h"
#include "platform/ui/text.h"

namespace tb {
namespace {

// Places around the start point, in the order they are taken: centre, then alternately right
// and left, the outer ones a little higher.
constexpr std::array<Vector2, 6> kNumberPlaces{
    {{0, 0}, {0.55f, 0.2f}, {-0.55f, 0.2f}, {1.1f, 0.4f}, {-1.1f, 0.4f}, {0, 0.6f}}};

std::vector<HpEffectView*>& LiveNumbers() {
  static std::vector<HpEffectView*> views = [] {
    std::vector<HpEffectView*> v;
    v.reserve(32);
    return v;
  }();
  return views;
}

}  // namespace

void HpEffectView::OnEnable() {
  auto& views = LiveNumbers();
  if (std::find(views.begin(), views.end(), this) == views.end()) views.push_back(this);
}

void HpEffectView::OnDisable() {
  place_ = -1;
  std::erase(LiveNumbers(), this);
}

void HpEffectView::Show(int dt) {
  if (!hpText) return;
  hpText->SetText(dt <= 0 ? std::to_string(dt) : "+" + std::to_string(dt));
  hpText->color = dt > 0 ? Color::FromRgb(0x6BE675) : Color::FromRgb(0xFF5A4E);

  // The first place that no other showing number near the same spot holds.
  origin_ = transform().position();
  // Bit i stands for place i. Neighbours are compared by the point where the pool put them, not by
  // where they were moved to; otherwise numbers already pushed apart could stop counting as near.
  unsigned taken = 0;
  for (const HpEffectView* other : LiveNumbers()) {
    if (other == this || other->place_ < 0) continue;
    if (std::abs(other->origin_.x - origin_.x) < kNear && std::abs(other->origin_.y - origin_.y) < kNear)
      taken |= 1u << other->place_;
  }
  // With places 0 and 1 taken the mask is 3 and this stops at 2, left of centre. With all six
  // taken it stops at 5, which is then shared.
  place_ = 0;
  while (place_ + 1 < static_cast<int>(kNumberPlaces.size()) && (taken & (1u << place_))) ++place_;
  const Vector2 at = kNumberPlaces[static_cast<size_t>(place_)];
  transform().SetPosition({origin_.x + at.x, origin_.y + kAbovePlate + at.y, origin_.z});

  Transform& t = hpText->transform();
  t.SetLocalPosition({0, 0, 0});
  hpText->SetAlpha(1);
  // An earlier sequence still running on this object would release it at its own end and cut the
  // new number short.
  Tweens::Kill(gameObject());
  Ref<GameObject> self(gameObject());
  Sequence s = Tweens::CreateSequence();
  s.Append(Tweens::MoveLocal(t, {0, 60, 0}, 0.3f))
      .Append(Tweens::Fade(*hpText, 0.2f, 0.2f))
      .OnComplete([self] {
        if (GameObject* o = self.Get(); o && ObjectPool::Instance) ObjectPool::Instance->ReleaseObject(*o);
      })
      .SetTarget(gameObject());
}

}  // namespace tb
