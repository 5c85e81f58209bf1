#include "fighters/char_ui.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "fighters/fighter_look.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"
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

Rect CharUI::WorldRect() const {
  const Vector3 at = transform().position();
  return {at.x - kWidth / 2, at.y, kWidth, kHeight};
}

std::span<CharUI* const> CharUI::Shown() { return LivePlates(); }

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

namespace {

struct PlateSlot {
  CharUI* plate;
  float x, y;
  int64_t id;
};

// Pushes plates that stand at about one height apart until each pair has a plate's width and
// the gap between them. Each pass moves both plates of an overlapping pair half the missing
// room; a handful of fighters settles in a few passes, the cap only guards a pathological pile.
void Separate(std::vector<PlateSlot>& slots) {
  std::sort(slots.begin(), slots.end(), [](const PlateSlot& a, const PlateSlot& b) {
    if (a.x != b.x) return a.x < b.x;
    return a.id < b.id;
  });
  const float room = CharUI::kWidth + CharUI::kGap;
  for (int pass = 0; pass < 64; ++pass) {
    bool moved = false;
    for (size_t i = 0; i < slots.size(); ++i)
      for (size_t j = i + 1; j < slots.size(); ++j) {
        if (std::abs(slots[i].y - slots[j].y) >= CharUI::kHeight) continue;
        float missing = room - (slots[j].x - slots[i].x);
        if (missing <= 1e-4f) continue;
        slots[i].x -= missing / 2 + 1e-4f;
        slots[j].x += missing / 2 + 1e-4f;
        moved = true;
      }
    if (!moved) break;
  }
}

}  // namespace

void CharUI::ShowMark(SkinColor color) {
  markColor_ = color;
  markShown_ = FighterLook::MarksShown();
  if (!markImg) return;
  const Sprite* mark = FighterLook::MarksShown() ? FighterLook::Mark(color) : nullptr;
  markImg->sprite = mark;
  markImg->color = FighterLook::Tint(color);
  if (markImg->gameObject().activeSelf() != (mark != nullptr)) markImg->gameObject().SetActive(mark != nullptr);
}

void CharUI::SetInFront(bool front) {
  if (Canvas* canvas = GetComponent<Canvas>()) canvas->SetSortingOrder(front ? 1 : 0);
}

void CharUI::SpreadAll(float easing) {
  static std::vector<PlateSlot> slots;
  slots.clear();
  // The plate stands at its anchor plus the nudge it was given, whether its fighter placed it
  // this frame (Follow) or it rides along as the fighter's child.
  for (CharUI* p : LivePlates()) {
    Vector3 at = p->transform().position();
    p->anchor_ = {at.x - p->offset_, at.y, at.z};
    slots.push_back({p, p->anchor_.x, at.y, p->GetInstanceID()});
  }
  // Where each plate would rest: apart from the others, as near its fighter as that allows.
  Separate(slots);
  for (PlateSlot& s : slots) {
    CharUI& p = *s.plate;
    p.target_ = s.x - p.anchor_.x;
    // On the way there, eased; then apart from the others also on the way.
    s.x = p.anchor_.x + p.offset_ + (p.target_ - p.offset_) * easing;
  }
  Separate(slots);
  for (const PlateSlot& s : slots) s.plate->offset_ = s.x - s.plate->anchor_.x;
}

void CharUI::LateUpdate() {
  // The settings switch the marks on and off mid-match.
  if (markShown_ != FighterLook::MarksShown()) ShowMark(markColor_);
  if (plateSpreadFrame != Time::FrameCount()) {
    plateSpreadFrame = Time::FrameCount();
    // Unscaled: the plates settle also while a skill freezes the match.
    SpreadAll(std::min(1.0f, Time::UnscaledDeltaTime() * 12));
  }
  Vector3 at = transform().position();
  transform().SetPosition({anchor_.x + offset_, at.y, at.z});
}

}  // namespace tb
