#include "platform/ui/focus_navigator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/render/draw_context.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace tb {
namespace {

void Collect(Transform& node, std::vector<Selectable*>& out) {
  if (!node.gameObject().activeInHierarchy()) return;
  if (auto* b = node.gameObject().GetComponent<Button>(); b && b->enabled() && b->IsInteractable()) out.push_back(b);
  if (auto* f = node.gameObject().GetComponent<InputField>(); f && f->enabled() && f->IsInteractable())
    out.push_back(f);
  for (int i = 0; i < node.childCount(); ++i) Collect(*node.GetChild(i), out);
}

// The widget's centre in canvas units.
Vector2 CentreOf(Selectable* s) {
  auto* rect = s->GetComponent<RectTransform>();
  return rect ? rect->LocalToCanvas().Apply(rect->rect().Center()) : Vector2{};
}

}  // namespace

void FocusRing::DrawGraphic(DrawContext& context, const Rect&, float alpha) {
  RectTransform* t = target.Get();
  RectTransform* self = GetComponent<RectTransform>();
  if (!t || !self || !t->gameObject().activeInHierarchy()) return;
  // The target's corners, brought into this graphic's space, a little outside the widget.
  const Rect r = t->rect();
  const Matrix2D toSelf = self->LocalToCanvas().Inverse() * t->LocalToCanvas();
  const float pad = width;
  const Vector2 corners[4] = {toSelf.Apply({r.x - pad, r.y - pad}), toSelf.Apply({r.xMax() + pad, r.y - pad}),
                              toSelf.Apply({r.xMax() + pad, r.yMax() + pad}),
                              toSelf.Apply({r.x - pad, r.yMax() + pad})};
  // A slow pulse, so the ring reads as the focus and not as part of the art.
  const float pulse = 0.75f + 0.25f * std::sin(static_cast<float>(Time::UnscaledTime()) * 6.0f);
  Color c = Effective(alpha);
  c.a *= pulse;
  for (int i = 0; i < 4; ++i) context.DrawThickLine(corners[i], corners[(i + 1) % 4], width, c, true);
}

void FocusNavigator::Awake() {
  GameObject& ringObject = gameObject().engine().CreateObject("FocusRing");
  RectTransform& rect = ringObject.AddComponent<RectTransform>();
  ringObject.transform().SetParent(&transform(), false);
  rect.Stretch();
  ring_ = &ringObject.AddComponent<FocusRing>();
  ring_->color = ringColor;
  ringObject.SetActive(false);
}

void FocusNavigator::OnEnable() {
  if (keysInUse_ && firstSelected && firstSelected->gameObject().activeInHierarchy() && firstSelected->IsInteractable())
    Focus(firstSelected);
}

void FocusNavigator::OnDisable() {
  focused_ = nullptr;
  if (ring_) ring_->gameObject().SetActive(false);
}

void FocusNavigator::Candidates(std::vector<Selectable*>& out) const {
  out.clear();
  for (int i = 0; i < transform().childCount(); ++i) Collect(*transform().GetChild(i), out);
}

bool FocusNavigator::Waiting() const {
  for (GameObject* o : overlays)
    if (o && o->activeInHierarchy()) return true;
  const UiSystem* ui = UiSystem::Current();
  const InputField* editing = ui ? ui->selected() : nullptr;
  return editing && editing->isFocused();
}

void FocusNavigator::Focus(Selectable* widget) {
  focused_ = widget;
  if (!ring_) return;
  ring_->target = widget ? widget->GetComponent<RectTransform>() : nullptr;
  ring_->gameObject().SetActive(widget != nullptr);
  ring_->transform().SetAsLastSibling();
}

void FocusNavigator::Next(int step) {
  Candidates(scratch_);
  if (scratch_.empty()) return Focus(nullptr);
  auto it = std::find(scratch_.begin(), scratch_.end(), focused_.Get());
  if (it == scratch_.end()) {
    auto first = std::find(scratch_.begin(), scratch_.end(), firstSelected);
    return Focus(first != scratch_.end() ? *first : step > 0 ? scratch_.front() : scratch_.back());
  }
  const int n = static_cast<int>(scratch_.size());
  const int at = static_cast<int>(it - scratch_.begin());
  Focus(scratch_[static_cast<size_t>(((at + step) % n + n) % n)]);
}

void FocusNavigator::Move(int dx, int dy) {
  Candidates(scratch_);
  Selectable* from = focused_.Get();
  if (!from || std::find(scratch_.begin(), scratch_.end(), from) == scratch_.end()) return Next(1);
  const Vector2 at = CentreOf(from);
  Selectable* best = nullptr;
  float bestScore = 0;
  for (Selectable* s : scratch_) {
    if (s == from) continue;
    const Vector2 d = CentreOf(s) - at;
    const float along = d.x * static_cast<float>(dx) + d.y * static_cast<float>(dy);
    if (along <= 1) continue;  // not that way
    const float across = std::abs(dx != 0 ? d.y : d.x);
    if (across > 2 * along) continue;  // far off to the side: not that way either
    // Straight ahead beats off to the side.
    const float score = along + 2.5f * across;
    if (!best || score < bestScore) {
      best = s;
      bestScore = score;
    }
  }
  if (best) Focus(best);
}

void FocusNavigator::Submit() {
  Selectable* s = focused_.Get();
  if (!s || !s->gameObject().activeInHierarchy() || !s->IsInteractable()) return;
  if (auto* b = dynamic_cast<Button*>(s)) {
    b->Press();
  } else if (auto* f = dynamic_cast<InputField*>(s)) {
    if (UiSystem* ui = UiSystem::Current()) ui->Select(f);
    f->Focus();
  }
}

void FocusNavigator::Update() {
  // The key that ended an edit (Return, Escape) belongs to the field, not to the screen.
  const bool waited = waited_;
  waited_ = Waiting();
  if (waited_ || waited) return;
  // The focus went away under us (a hidden or greyed button): the ring goes too.
  if (Selectable* s = focused_.Get(); s && (!s->gameObject().activeInHierarchy() || !s->IsInteractable())) Focus(nullptr);
  for (const char* key : {"UiNext", "UiLeft", "UiRight", "UiUp", "UiDown", "Submit", "Cancel"})
    if (Input::GetButtonDown(key)) keysInUse_ = true;
  if (Input::GetButtonDown("UiNext")) {
    const bool back = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    Next(back ? -1 : 1);
  }
  if (Input::GetButtonDown("UiLeft")) Move(-1, 0);
  if (Input::GetButtonDown("UiRight")) Move(1, 0);
  if (Input::GetButtonDown("UiUp")) Move(0, 1);
  if (Input::GetButtonDown("UiDown")) Move(0, -1);
  if (Input::GetButtonDown("Submit")) {
    if (focused_.Get())
      Submit();
    else
      Next(1);  // the first press shows where the focus is
  }
  if (Input::GetButtonDown("Cancel") && cancelButton && cancelButton->gameObject().activeInHierarchy() &&
      cancelButton->IsInteractable())
    cancelButton->Press();
}

}  // namespace tb
