/*
 * Turns each frame's keys into at most one action on a popup: a step through its buttons, a move
 * towards an arrow, a press or a cancel. Step and Move gather the buttons afresh through Collect,
 * keep the choice in focused_ and bring it into view with Reveal; LateUpdate then draws the frame
 * round it. keyboardUsed_ decides whether that frame shows. OnEnable takes the hold on the keys
 * and OnDisable gives it back.
 */
#include "screens/popup_navigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "sound/audio_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_factory.h"

namespace tb {
namespace popup_navigation {

constexpr float kBar = 5;
constexpr float kGap = 5;
const Color kFocusColor = Color::FromRgb(0xFFD43B);

// The button's rectangle in canvas space (axis-aligned; the popups do not turn buttons).
Rect CanvasRect(const RectTransform& rect) {
  const Rect own = rect.rect();
  const Matrix2D m = rect.LocalToCanvas();
  const Vector2 a = m.Apply({own.x, own.y}), b = m.Apply({own.xMax(), own.yMax()});
  // Min and abs keep the size positive even when a mirroring scale swaps the two corners.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Depth first, a parent before its children, which gives Tab its order. An inactive object cuts
// off its whole subtree; a button that is skipped still has its children walked.
void Walk(Transform& t, std::vector<Button*>& out) {
  GameObject& o = t.gameObject();
  if (!o.activeSelf()) return;
  if (Button* b = o.GetComponent<Button>(); b && b->targetGraphic && b->IsInteractable()) out.push_back(b);
  for (int i = 0; i < t.childCount(); ++i) Walk(*t.GetChild(i), out);
}

}  // namespace popup_navigation


void PopupNavigator::Awake() {
  // A frame set beforehand is kept as it is, and no bars are made for it.
  if (frame) return;
  frame = &Ui::CreateRect(transform(), "FocusFrame", Ui::kCenter, {0, 0}, {10, 10});
  // One anchor pair per edge of the frame: top, bottom, left, right. Anchored so, the bars follow
  // when PlaceFrame resizes the frame.
  const Vector2 anchors[4][2] = {{{0, 1}, {1, 1}}, {{0, 0}, {1, 0}}, {{0, 0}, {0, 1}}, {{1, 0}, {1, 1}}};
  for (const auto& a : anchors) {
    Image& bar = Ui::CreateImage(frame->transform(), "Bar", Ui::kCenter, {0, 0}, {popup_navigation::kBar, popup_navigation::kBar}, popup_navigation::kFocusColor);
    RectTransform& r = bar.rectTransform();
    r.anchorMin = a[0];
    r.anchorMax = a[1];
    r.pivot = {0.5f, 0.5f};
    r.sizeDelta = {popup_navigation::kBar, popup_navigation::kBar};
    r.SetAnchoredPosition({0, 0});
    // The bars lie round a button and must not take its touches.
    bar.raycastTarget = false;
    bars_.push_back(&bar);
  }
  frame->gameObject().SetActive(false);
}

void PopupNavigator::OnEnable() {
  Input::HoldKeysForUi(true);
  // From zero, a stick already pushed when the popup opens counts as a push in the first Update.
  // The focus itself survives a disable; only its frame is hidden.
  lastAxisX_ = lastAxisY_ = 0;
  if (frame) frame->gameObject().SetActive(false);
  keyboardUsed_ = false;
}

void PopupNavigator::OnDisable() { Input::HoldKeysForUi(false); }

void PopupNavigator::Focus(Button* button) { focused_ = button; }

void PopupNavigator::Collect(std::vector<Button*>& out) const {
  // Where the buttons are now: a list rebuilt this frame has not been laid out yet.
  if (auto* rect = GetComponent<RectTransform>())
    if (Canvas* canvas = rect->canvas()) canvas->UpdateLayout();
  out.clear();
  // Starts at the children, so a button on the popup's own object is not listed.
  for (int i = 0; i < transform().childCount(); ++i) popup_navigation::Walk(*transform().GetChild(i), out);
}

void PopupNavigator::Update() {
  const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
  const int ax = Input::GetAxisRaw("Horizontal") > 0.5f ? 1 : Input::GetAxisRaw("Horizontal") < -0.5f ? -1 : 0;
  const int ay = Input::GetAxisRaw("Vertical") > 0.5f ? 1 : Input::GetAxisRaw("Vertical") < -0.5f ? -1 : 0;
  // A move per push, not per frame held: a key's press (even one released within the same
  // frame), or a stick or d-pad leaving the middle.
  auto pushed = [](KeyCode a, KeyCode b) { return Input::GetKeyDown(a) || Input::GetKeyDown(b); };
  int dx = ax != lastAxisX_ ? ax : 0;
  int dy = ay != lastAxisY_ ? ay : 0;
  // A tap shorter than a frame may leave the axis at 0, so the presses are read as well. With both
  // directions pressed in one frame, left wins over right and down over up.
  if (pushed(KeyCode::RightArrow, KeyCode::D)) dx = 1;
  if (pushed(KeyCode::LeftArrow, KeyCode::A)) dx = -1;
  if (pushed(KeyCode::UpArrow, KeyCode::W)) dy = 1;
  if (pushed(KeyCode::DownArrow, KeyCode::S)) dy = -1;
  // Move searches along one axis, so a diagonal push counts as horizontal.
  if (dx != 0) dy = 0;
  // Stored before the returns below, so a stick held while another popup covers this one is not a
  // new push once that popup goes.
  lastAxisX_ = ax;
  lastAxisY_ = ay;
  const bool tab = Input::GetKeyDown(KeyCode::Tab);
  const bool submit = Input::GetButtonDown("Submit");
  const bool back = Input::GetButtonDown("Cancel");
  if (!tab && dx == 0 && dy == 0 && !submit && !back) return;
  // Another popup over this one (the reward, an advertisement) has the keys.
  if (Covered()) return;

  if (tab) {
    keyboardUsed_ = true;
    Step(shift ? -1 : 1);
  } else if (dx != 0 || dy != 0) {
    // When a focus was set through Focus, the first arrow only shows it. With no focus set, Move
    // picks the first button.
    const bool first = !keyboardUsed_;
    keyboardUsed_ = true;
    if (!first || !focused_) Move(dx, dy);
  } else if (submit) {
    keyboardUsed_ = true;
    // The focused button may have been hidden or disabled since it was chosen.
    Button* b = focused_.Get();
    if (b && b->gameObject().activeInHierarchy() && b->IsInteractable()) b->Press();
  } else if (back) {
    if (cancel && cancel->gameObject().activeInHierarchy()) cancel->Press();
  }
}

bool PopupNavigator::Covered() const {
  UiSystem* ui = UiSystem::Current();
  auto* rect = GetComponent<RectTransform>();
  if (!ui || !rect) return false;
  // What a touch in the middle of this popup would hit: ours, or someone else's. HandlerAt
  // gathers the canvases as they stand now; Raycast then names the graphic on top.
  const Vector2 centre = rect->ScreenCenter();
  ui->HandlerAt(centre);
  Graphic* top = ui->Raycast(centre);
  return top && !top->transform().IsChildOf(transform());
}

void PopupNavigator::Step(int by) {
  std::vector<Button*> all;
  Collect(all);
  if (all.empty()) return;
  auto it = std::find(all.begin(), all.end(), focused_.Get());
  // Without a valid focus, Tab starts at -1 and lands on the first button; Shift+Tab starts at 0
  // and wraps to the last.
  int i = it == all.end() ? (by > 0 ? -1 : 0) : static_cast<int>(it - all.begin());
  const int n = static_cast<int>(all.size());
  // The remainder keeps its sign in C++, hence the added n: from 0 back by one among 4 gives -1,
  // then 3.
  i = ((i + by) % n + n) % n;
  focused_ = all[static_cast<size_t>(i)];
  Reveal(*all[static_cast<size_t>(i)]);
  if (AudioManager::instance) AudioManager::instance->PlaySoundUI(AudioType::NormalClick);
}

void PopupNavigator::Move(int dx, int dy) {
  std::vector<Button*> all;
  Collect(all);
  if (all.empty()) return;
  Button* from = focused_.Get();
  // A focus that has left the list cannot serve as a start, so any direction goes to the first
  // button.
  if (!from || std::find(all.begin(), all.end(), from) == all.end()) {
    focused_ = all.front();
    Reveal(*all.front());
    return;
  }
  const Vector2 c = popup_navigation::CanvasRect(*from->GetComponent<RectTransform>()).Center();
  Button* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Button* b : all) {
    if (b == from) continue;
    const Vector2 p = popup_navigation::CanvasRect(*b->GetComponent<RectTransform>()).Center();
    const float along = dx != 0 ? (p.x - c.x) * static_cast<float>(dx) : (p.y - c.y) * static_cast<float>(dy);
    const float across = dx != 0 ? std::abs(p.y - c.y) : std::abs(p.x - c.x);
    // Drops the buttons behind and those level with the start.
    if (along <= 1) continue;
    // Straying sideways costs more than distance: a button 100 away in line scores 100, one 60
    // away and 40 aside scores 160 and loses. On a tie the earlier in tree order stays.
    const float score = along + 2.5f * across;
    if (score < bestScore) {
      bestScore = score;
      best = b;
    }
  }
  if (!best) return;
  focused_ = best;
  Reveal(*best);
  if (AudioManager::instance) AudioManager::instance->PlaySoundUI(AudioType::NormalClick);
}

void PopupNavigator::Reveal(Button& button) {
  for (ScrollRect* list : scrollLists) {
    if (!list || !list->content) continue;
    if (!button.transform().IsChildOf(list->content->transform())) continue;
    RectTransform& view = *list->GetComponent<RectTransform>();
    const Rect v = popup_navigation::CanvasRect(view), e = popup_navigation::CanvasRect(*button.GetComponent<RectTransform>());
    const float contentHeight = list->content->size().y;
    const float range = contentHeight - view.size().y;
    // The content fits the view, so there is nothing to scroll, and the division by range below
    // stays valid.
    if (range <= 0) return;
    float shift = 0;  // canvas units the content must move up (+) or down (-)
    if (e.yMax() > v.yMax()) shift = -(e.yMax() - v.yMax() + 8);
    // Checked last, so an entry taller than the view is aligned by its bottom edge.
    if (e.y < v.y) shift = v.y - e.y + 8;
    if (shift == 0) return;
    // Normalised y 1 shows the top; moving the content up scrolls down the list.
    Vector2 n = list->normalizedPosition();
    // With a range of 400, an entry reaching 32 below the view gives a shift of 40, and y falls by
    // 0.1.
    n.y = std::clamp(n.y - shift / range, 0.0f, 1.0f);
    list->StopMovement();
    list->SetNormalizedPosition(n);
  }
}

// Placed after Update, so the frame follows this frame's focus and scrolling.
void PopupNavigator::LateUpdate() { PlaceFrame(); }

void PopupNavigator::PlaceFrame() {
  if (!frame) return;
  Button* b = focused_.Get();
  const bool show = keyboardUsed_ && b && b->gameObject().activeInHierarchy();
  if (frame->gameObject().activeSelf() != show) frame->gameObject().SetActive(show);
  if (!show) return;
  const Rect r = popup_navigation::CanvasRect(*b->GetComponent<RectTransform>());
  auto* parent = transform().gameObject().GetComponent<RectTransform>();
  const Vector2 lo = parent->CanvasToLocal({r.x - popup_navigation::kGap, r.y - popup_navigation::kGap});
  const Vector2 hi = parent->CanvasToLocal({r.xMax() + popup_navigation::kGap, r.yMax() + popup_navigation::kGap});
  frame->anchorMin = frame->anchorMax = {0.5f, 0.5f};
  frame->pivot = {0.5f, 0.5f};
  // The parent's own space has its pivot at the origin; the frame's centre sits there too.
  const Rect pr = parent->rect();
  // Anchored positions count from the parent's centre, lo and hi from its pivot. With the pivot on
  // the left edge of a parent 400 wide, a span from 250 to 350 has its middle at 300 and gets x
  // 100.
  frame->SetAnchoredPosition({(lo.x + hi.x) / 2 - (pr.x + pr.w / 2), (lo.y + hi.y) / 2 - (pr.y + pr.h / 2)});
  frame->sizeDelta = {std::abs(hi.x - lo.x), std::abs(hi.y - lo.y)};
  // Later siblings draw on top, so the frame stays over content added after it.
  frame->transform().SetAsLastSibling();
}

}  // namespace tb
