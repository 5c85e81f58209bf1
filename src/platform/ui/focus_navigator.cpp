#include "platform/ui/focus_navigator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/render/draw_context.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"

namespace tb {
namespace {

void Collect(Transform& node, std::vector<Selectable*>& out) {
  if (!node.gameObject().activeInHierarchy()) return;
  if (auto* b = node.gameObject().GetComponent<Button>(); b && b->enabled() && b->IsInteractable()) out.push_back(b);
  if (auto* f = node.gameObject().GetComponent<InputField>(); f && f->enabled() && f->IsInteractable())
    out.push_back(f);
  if (auto* sl = node.gameObject().GetComponent<Slider>(); sl && sl->enabled() && sl->IsInteractable())
    out.push_back(sl);
  for (int i = 0; i < node.childCount(); ++i) Collect(*node.GetChild(i), out);
}

// The widget's rectangle in canvas units (axis-aligned; screens do not turn their widgets).
Rect CanvasRect(const RectTransform& rect) {
  const Rect own = rect.rect();
  const Matrix2D m = rect.LocalToCanvas();
  const Vector2 a = m.Apply({own.x, own.y}), b = m.Apply({own.xMax(), own.yMax()});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// The widget's centre in canvas units.
Vector2 CentreOf(Selectable* s) {
  auto* rect = s->GetComponent<RectTransform>();
  return rect ? rect->LocalToCanvas().Apply(rect->rect().Center()) : Vector2{};
}

int AxisStep(const char* axis) {
  const float v = Input::GetAxisRaw(axis);
  return v > 0.5f ? 1 : v < -0.5f ? -1 : 0;
}

bool Pressable(const Selectable* s) { return s && s->gameObject().activeInHierarchy() && s->IsInteractable(); }

bool KeysLast() { return Input::lastDevice() != InputDevice::Pointer; }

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
  if (holdKeys) Input::HoldKeysForUi(true);
  if (modal) ++modals_;
  enabledFrame_ = Time::FrameCount();
  waited_ = Waiting();
  shown_ = false;
  moved_ = false;
  lastAxisX_ = lastAxisY_ = 0;
  if ((keysInUse_ || KeysLast()) && Pressable(firstSelected)) {
    shown_ = true;
    Focus(firstSelected);
  } else {
    ShowRing();
  }
}

void FocusNavigator::OnDisable() {
  if (holdKeys) Input::HoldKeysForUi(false);
  if (modal && modals_ > 0) --modals_;
  focused_ = nullptr;
  if (ring_) ring_->gameObject().SetActive(false);
}

void FocusNavigator::Candidates(std::vector<Selectable*>& out) const {
  // Where the widgets are now: a list rebuilt this frame has not been laid out yet.
  if (auto* rect = GetComponent<RectTransform>())
    if (Canvas* canvas = rect->canvas()) canvas->UpdateLayout();
  out.clear();
  for (int i = 0; i < transform().childCount(); ++i) Collect(*transform().GetChild(i), out);
}

bool FocusNavigator::Waiting() const {
  if (!modal && modals_ > 0) return true;
  for (GameObject* o : overlays)
    if (o && o->activeInHierarchy()) return true;
  const UiSystem* ui = UiSystem::Current();
  const InputField* editing = ui ? ui->selected() : nullptr;
  return editing && editing->isFocused();
}

bool FocusNavigator::Covered() const {
  UiSystem* ui = UiSystem::Current();
  auto* rect = GetComponent<RectTransform>();
  if (!ui || !rect) return false;
  // What a touch in the middle would hit: ours, or someone else's. HandlerAt gathers the
  // canvases as they stand now; Raycast then names the graphic on top.
  const Vector2 centre = rect->ScreenCenter();
  ui->HandlerAt(centre);
  Graphic* top = ui->Raycast(centre);
  return top && !top->transform().IsChildOf(transform());
}

void FocusNavigator::ShowRing() {
  if (!ring_) return;
  Selectable* widget = focused_.Get();
  const bool show = shown_ && widget && !waited_;
  ring_->target = widget ? widget->GetComponent<RectTransform>() : nullptr;
  if (ring_->gameObject().activeSelf() != show) ring_->gameObject().SetActive(show);
  if (show) ring_->transform().SetAsLastSibling();
}

void FocusNavigator::Focus(Selectable* widget) {
  focused_ = widget;
  ShowRing();
}

void FocusNavigator::Offer(Selectable* widget, bool main) {
  if (!Pressable(widget)) return;
  if (Pressable(focused_.Get()) && focused_.Get() != widget && !(main && !moved_)) return;
  if (keysInUse_ || KeysLast()) shown_ = true;
  Focus(widget);
}

void FocusNavigator::FocusByKeys(Selectable* widget) {
  Focus(widget);
  if (widget) Reveal(*widget);
}

void FocusNavigator::Step(int step) {
  Candidates(scratch_);
  if (scratch_.empty()) return Focus(nullptr);
  auto it = std::find(scratch_.begin(), scratch_.end(), focused_.Get());
  if (it == scratch_.end()) {
    auto first = std::find(scratch_.begin(), scratch_.end(), firstSelected);
    return FocusByKeys(first != scratch_.end() ? *first : step > 0 ? scratch_.front() : scratch_.back());
  }
  const int n = static_cast<int>(scratch_.size());
  const int at = static_cast<int>(it - scratch_.begin());
  FocusByKeys(scratch_[static_cast<size_t>(((at + step) % n + n) % n)]);
}

void FocusNavigator::Next(int step) {
  Step(step);
  if (focused_.Get()) onMove.Invoke();
}

void FocusNavigator::Move(int dx, int dy) {
  Candidates(scratch_);
  Selectable* from = focused_.Get();
  if (!from || std::find(scratch_.begin(), scratch_.end(), from) == scratch_.end()) return Step(1);
  const Vector2 at = CentreOf(from);
  Selectable* best = nullptr;
  float bestScore = 0;
  for (Selectable* s : scratch_) {
    if (s == from) continue;
    const Vector2 d = CentreOf(s) - at;
    const float along = d.x * static_cast<float>(dx) + d.y * static_cast<float>(dy);
    if (along <= 1) continue;  // not that way
    const float across = std::abs(dx != 0 ? d.y : d.x);
    if (across > sideReach * along) continue;  // far off to the side: not that way either
    // Straight ahead beats off to the side.
    const float score = along + 2.5f * across;
    if (!best || score < bestScore) {
      best = s;
      bestScore = score;
    }
  }
  if (!best) return;
  FocusByKeys(best);
  onMove.Invoke();
}

void FocusNavigator::Reveal(Selectable& widget) {
  for (ScrollRect* list : scrollLists) {
    if (!list || !list->content) continue;
    if (!widget.transform().IsChildOf(list->content->transform())) continue;
    RectTransform& view = *list->GetComponent<RectTransform>();
    const Rect v = CanvasRect(view), e = CanvasRect(*widget.GetComponent<RectTransform>());
    const float range = list->content->size().y - view.size().y;
    if (range <= 0) return;
    float shift = 0;  // canvas units the content must move up (+) or down (-)
    if (e.yMax() > v.yMax()) shift = -(e.yMax() - v.yMax() + 8);
    if (e.y < v.y) shift = v.y - e.y + 8;
    if (shift == 0) return;
    // Normalised y 1 shows the top; moving the content up scrolls down the list.
    Vector2 n = list->normalizedPosition();
    n.y = std::clamp(n.y - shift / range, 0.0f, 1.0f);
    list->StopMovement();
    list->SetNormalizedPosition(n);
  }
}

void FocusNavigator::Submit() {
  Selectable* s = focused_.Get();
  if (!Pressable(s)) return;
  if (auto* b = dynamic_cast<Button*>(s)) {
    b->Press();
  } else if (auto* f = dynamic_cast<InputField*>(s)) {
    if (UiSystem* ui = UiSystem::Current()) ui->Select(f);
    f->Focus();
  }
}

void FocusNavigator::Update() {
  // The axes are read every frame, so that a push is told from a hold.
  const int ax = AxisStep("Horizontal"), ay = AxisStep("Vertical");
  int dx = ax != lastAxisX_ ? ax : 0;
  int dy = ay != lastAxisY_ ? ay : 0;
  lastAxisX_ = ax;
  lastAxisY_ = ay;
  // The key that ended an edit (Return, Escape) belongs to the field, not to the screen.
  const bool waited = waited_;
  waited_ = Waiting();
  if (waited_ != waited) ShowRing();  // hidden while a screen over this one has the keys
  if (waited_ || waited) return;
  if (enabledFrame_ == Time::FrameCount()) return;
  // A press released within the frame still counts.
  if (Input::GetButtonDown("UiRight")) dx = 1;
  if (Input::GetButtonDown("UiLeft")) dx = -1;
  if (Input::GetButtonDown("UiUp")) dy = 1;
  if (Input::GetButtonDown("UiDown")) dy = -1;
  if (dx != 0) dy = 0;
  const bool tab = Input::GetButtonDown("UiNext");
  const bool submit = Input::GetButtonDown("Submit");
  const bool back = Input::GetButtonDown("Cancel");
  // Escape without a way back is left to whoever else listens (the pause, a popup's own).
  if (!tab && dx == 0 && dy == 0 && !submit && !(back && Pressable(cancelButton))) return;
  // Another popup over this one (the reward, an advertisement) has the keys.
  if (onlyOnTop && Covered()) return;
  // A popup that closed on this press leaves it to no one under it.
  if (Input::uiPressClaimed()) return;
  keysInUse_ = true;

  if (tab) {
    shown_ = true;
    moved_ = true;
    Next(Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift) ? -1 : 1);
  } else if (dx != 0 || dy != 0) {
    // A focus the screen put shows first; the next push moves it.
    const bool reveal = !shown_ && focused_.Get();
    shown_ = true;
    auto* slider = dynamic_cast<Slider*>(focused_.Get());
    if (reveal) {
      ShowRing();
    } else if (slider && dx != 0 && Pressable(slider)) {
      // Left and right move a focused slider's value; up and down leave it.
      const float step = slider->wholeNumbers ? 1.0f : (slider->maxValue - slider->minValue) / 20;
      slider->SetValue(slider->value() + step * static_cast<float>(dx));
    } else {
      moved_ = true;
      Move(dx, dy);
    }
  } else if (submit) {
    shown_ = true;
    if (focused_.Get())
      Submit();
    else
      Next(1);  // the first press shows where the focus is
    ShowRing();
  } else if (back && Pressable(cancelButton)) {
    cancelButton->Press();
  }
  if (!gameObject().activeInHierarchy()) Input::ClaimUiPress();
}

}  // namespace tb
