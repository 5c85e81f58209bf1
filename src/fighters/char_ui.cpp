#include "fighters/char_ui.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/time.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace tb {
namespace {

// The plates on screen. A match has a handful, so the list never grows after the first ones.
std::vector<CharUI*>& LivePlates() {
  static std::vector<CharUI*> plates = [] {
    std::vector<CharUI*> v;
    v.reserve(16);
    return v;
  }();
  return plates;
}

int64_t plateSpreadFrame = -1;

}  // namespace

void CharUI::ShowHpSlider(int hp, int currentHp) {
  if (!hpSlider) return;
  hpSlider->minValue = 0;
  hpSlider->maxValue = static_cast<float>(hp);
  hpSlider->SetValueWithoutNotify(static_cast<float>(currentHp));
}

void CharUI::ShowNameFlag(std::string_view name, const Sprite* flag) {
  if (nameTxt) nameTxt->SetText(name);
  if (flag && flagImg) flagImg->sprite = flag;
}

void CharUI::Follow(Vector3 anchor) { transform().SetPosition({anchor.x + offset_, anchor.y, anchor.z}); }

void CharUI::OnEnable() {
  auto& plates = LivePlates();
  if (std::find(plates.begin(), plates.end(), this) == plates.end()) plates.push_back(this);
}

void CharUI::OnDisable() {
  std::erase(LivePlates(), this);
  // Back over the fighter, so a plate shown again starts from there.
  Vector3 at = transform().position();
  transform().SetPosition({at.x - offset_, at.y, at.z});
  offset_ = target_ = 0;
}

void CharUI::SpreadAll() {
  // Left to right by where the fighters want them (ties by creation, so the order is stable),
  // then a few relaxation passes: two plates that overlap both ways each move half of the
  // missing room apart. Four fighters settle in two or three passes.
  static std::vector<CharUI*> order;
  static std::vector<float> x;
  order.clear();
  // The plate stands at its anchor plus the nudge it was given, whether its fighter placed it
  // this frame (Follow) or it rides along as the fighter's child.
  for (CharUI* p : LivePlates()) {
    Vector3 at = p->transform().position();
    p->anchor_ = {at.x - p->offset_, at.y, at.z};
    order.push_back(p);
  }
  std::sort(order.begin(), order.end(), [](const CharUI* a, const CharUI* b) {
    if (a->anchor_.x != b->anchor_.x) return a->anchor_.x < b->anchor_.x;
    return a->GetInstanceID() < b->GetInstanceID();
  });
  x.resize(order.size());
  for (size_t i = 0; i < order.size(); ++i) x[i] = order[i]->anchor_.x;
  const float room = kWidth + kGap;
  for (int pass = 0; pass < 8; ++pass) {
    bool moved = false;
    for (size_t i = 0; i < order.size(); ++i)
      for (size_t j = i + 1; j < order.size(); ++j) {
        if (std::abs(order[i]->anchor_.y - order[j]->anchor_.y) >= kHeight) continue;
        float missing = room - (x[j] - x[i]);
        if (missing <= 1e-4f) continue;
        x[i] -= missing / 2;
        x[j] += missing / 2;
        moved = true;
      }
    if (!moved) break;
  }
  for (size_t i = 0; i < order.size(); ++i) order[i]->target_ = x[i] - order[i]->anchor_.x;
}

void CharUI::LateUpdate() {
  if (plateSpreadFrame != Time::FrameCount()) {
    plateSpreadFrame = Time::FrameCount();
    SpreadAll();
  }
  // Unscaled: the plates settle also while a skill freezes the match.
  float f = std::min(1.0f, Time::UnscaledDeltaTime() * 12);
  const float before = offset_;
  offset_ += (target_ - offset_) * f;
  Vector3 at = transform().position();
  transform().SetPosition({at.x + offset_ - before, at.y, at.z});
}

}  // namespace tb
