#include "fighters/hp_effect_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "common/object_pool.h"
#include "platform/core/engine.h"
#include "platform/tween/tween.h"
#include "platform/ui/text.h"

namespace tb {
namespace {

// Places around the start point, in the order they are taken: centre, then right and left a
// number's width apart, then a row higher; a three-digit number is about 0.8 wide.
constexpr std::array<Vector2, 6> kNumberPlaces{
    {{0, 0}, {0.9f, 0.25f}, {-0.9f, 0.25f}, {0, 0.6f}, {0.9f, 0.85f}, {-0.9f, 0.85f}}};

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
  follow_ = {};
  std::erase(LiveNumbers(), this);
}

Color HpEffectView::ColorFor(int dt, HpNumberKind kind) {
  if (dt > 0) return Color::FromRgb(0x6BE675);
  switch (kind) {
    case HpNumberKind::PlayerHurt: return Color::FromRgb(0xFF4D4D);
    case HpNumberKind::PlayerBlow: return Color::FromRgb(0xFFD54F);
    case HpNumberKind::Other: break;
  }
  // The bots' exchanges among themselves: grey and a little see-through, in the background.
  Color background = Color::FromRgb(0xE2E8F0);
  background.a = 0.8f;
  return background;
}

void HpEffectView::LateUpdate() {
  if (place_ < 0) return;
  if (GameObject* o = follow_.Get()) {
    const Vector3 at = o->transform().position();
    transform().SetPosition(at + fromFollow_);
    origin_ = at + originFromFollow_;  // so numbers shown later near it still make room
  }
}

void HpEffectView::Show(int dt, HpNumberKind kind, Transform* follow) {
  if (!hpText) return;
  char digits[16];
  std::snprintf(digits, sizeof digits, dt <= 0 ? "%d" : "+%d", dt);
  hpText->SetText(digits);
  hpText->color = ColorFor(dt, kind);
  // The bots' exchanges stay at the size of the others (a smaller one would need glyphs of its
  // own made mid-match); their colour sets them back.

  // The first place that no other showing number holds: one near the same spot, or one of
  // another fighter standing close (fighters in a heap each get their numbers).
  origin_ = transform().position();
  unsigned taken = 0;
  for (const HpEffectView* other : LiveNumbers()) {
    if (other == this || other->place_ < 0) continue;
    if (std::abs(other->origin_.x - origin_.x) < kNear && std::abs(other->origin_.y - origin_.y) < kNear)
      taken |= 1u << other->place_;
  }
  auto overlapsAnother = [this](Vector2 at) {
    for (const HpEffectView* other : LiveNumbers()) {
      if (other == this || other->place_ < 0) continue;
      const Vector3 there = other->transform().position();
      if (std::abs(there.x - at.x) < kNumberWidth && std::abs(there.y - at.y) < kNumberHeight) return true;
    }
    return false;
  };
  auto placeAt = [&](int place) {
    const Vector2 offset = kNumberPlaces[static_cast<size_t>(place)];
    return Vector2{origin_.x + offset.x, origin_.y + kAbovePlate + offset.y};
  };
  place_ = 0;
  while (place_ + 1 < static_cast<int>(kNumberPlaces.size()) &&
         ((taken & (1u << place_)) || overlapsAnother(placeAt(place_))))
    ++place_;
  const Vector2 at = placeAt(place_);
  transform().SetPosition({at.x, at.y, origin_.z});
  follow_ = follow ? Ref<GameObject>(&follow->gameObject()) : Ref<GameObject>();
  if (follow) {
    fromFollow_ = transform().position() - follow->position();
    originFromFollow_ = origin_ - follow->position();
  }

  Transform& t = hpText->transform();
  t.SetLocalPosition({0, 0, 0});
  hpText->SetAlpha(hpText->color.a);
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
