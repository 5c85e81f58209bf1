/*
 * Turns a frame's pointer events, typed text and keys into calls on widgets. Root screen canvases
 * are gathered and sorted front to back, a raycast finds the graphic under the pointer, and a
 * climb through its parents finds the component that handles it. A press is remembered per
 * pointer, so later moves and the release go to the handler that took it, wherever the pointer is
 * by then, unless a list takes the drag over. Presses, the hovered component and the selected
 * field are held through Ref and looked up again, since a callback may remove them.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/render/drawable.h"
#include "platform/render/render_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/pointer_handler.h"

namespace tb {

UiSystem::UiSystem() {
  canvases_.reserve(16);
  presses_.reserve(16);
}

UiSystem* UiSystem::Current() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->GetSystem<UiSystem>() : nullptr;
}

void UiSystem::GatherCanvases() {
  canvases_.clear();
  Engine& engine = Engine::Current();
  for (Drawable* d : Drawable::All()) {
    // Only screen canvases take presses; the cheap test first (every frame when not drawing).
    if (d->drawSpace() != DrawSpace::Screen) continue;
    auto* c = dynamic_cast<Canvas*>(d);
    if (!c || !c->isActiveAndEnabled() || c->isDestroying() || &c->engine() != &engine) continue;
    // A canvas inside another canvas is left out, so the list holds roots only.
    if (c->renderMode != CanvasRenderMode::ScreenSpace || c->parentCanvas()) continue;
    c->UpdateLayout();
    canvases_.push_back(c);
  }
  // Front to back, so the first hit is the topmost. With equal layers, orders 0, 5, 5 and serials
  // 1, 2, 3 sort to serials 3, 2, 1.
  std::sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingLayerIndex() != b->sortingLayerIndex()) return a->sortingLayerIndex() > b->sortingLayerIndex();
    if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() > b->sortingOrder();
    return a->creationSerial() > b->creationSerial();
  });
}

// Works on the list as last gathered. hitCanvas is written only on a hit, so a caller that reads
// it afterwards must set it to null first.
Graphic* UiSystem::Raycast(Vector2 screen, Canvas** hitCanvas) {
  for (Canvas* c : canvases_) {
    if (Graphic* g = c->Raycast(c->ScreenToCanvas(screen))) {
      if (hitCanvas) *hitCanvas = c;
      return g;
    }
  }
  return nullptr;
}

// The climb starts at the graphic's own object, so a press on a label reaches the button around
// it. An object that carries a Canvas is still searched before the climb ends there.
Component* UiSystem::HandlerOf(Graphic* g) {
  if (!g) return nullptr;
  for (Transform* t = &g->transform(); t; t = t->parent()) {
    for (const auto& c : t->gameObject().components())
      if (dynamic_cast<PointerHandler*>(c.get()) && c->isActiveAndEnabled()) return c.get();
    if (t->gameObject().GetComponent<Canvas>()) break;
  }
  return nullptr;
}

Component* UiSystem::HandlerAt(Vector2 screen) {
  GatherCanvases();
  return HandlerOf(Raycast(screen));
}

void UiSystem::Select(InputField* field) {
  InputField* old = selected_.Get();
  if (old == field) return;
  // The new field is stored before the old one ends its edit, so a Deselect(old) made during
  // EndEdit no longer matches and cannot clear the new selection.
  selected_ = field;
  if (old) old->EndEdit();
}

void UiSystem::Deselect(InputField* field) {
  if (selected_.Get() == field) selected_.Reset();
}

bool UiSystem::HandOver(Press& press, const PointerEventData& data) {
  Component* current = press.handler.Get();
  auto* h = dynamic_cast<PointerHandler*>(current);
  // A handler that wants drags itself keeps the press, and so does a list, which is why a press
  // already handed over stays where it is.
  if (!current || !h || h->takesChildDrags() || h->wantsDrag()) return false;
  // A few canvas units of movement tell a drag from a tap that wobbles.
  constexpr float kDragThreshold = 12;
  // Measured from the start of the press, not from the last move: 11 units straight up is still a
  // tap, 12 is a drag.
  if ((data.canvasPosition - data.pressCanvasPosition).Magnitude() < kDragThreshold) return false;
  for (Transform* t = current->transform().parent(); t; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      auto* list = dynamic_cast<PointerHandler*>(c.get());
      if (!list || !list->takesChildDrags() || !c->isActiveAndEnabled()) continue;
      PointerEventData up = data;
      up.over = false;
      h->OnPointerUp(up);  // the button lets go, no click
      press.handler = c.get();
      PointerEventData down = data;
      list->OnPointerDown(down);
      return true;
    }
    if (t->gameObject().GetComponent<Canvas>()) break;
  }
  return false;
}

void UiSystem::OnRender() {
  // Drawing lays the canvases out; without it the layout (and what a press hits) is made here.
  RenderSystem* render = RenderSystem::Current();
  if (!render || !render->drawing()) GatherCanvases();
}

void UiSystem::OnFrameBegin() {
  auto events = Input::pointerEvents();
  if (!events.empty()) GatherCanvases();
  for (const InputEvent& e : events) {
    Canvas* canvas = nullptr;
    Graphic* hit = Raycast(e.position, &canvas);
    Component* handler = HandlerOf(hit);
    PointerEventData data;
    data.pointerId = e.pointerId;
    data.screenPosition = e.position;
    data.canvas = canvas;
    data.canvasPosition = canvas ? canvas->ScreenToCanvas(e.position) : e.position;
    using T = InputEvent::Type;
    switch (e.type) {
      case T::PointerDown: {
        if (InputField* sel = selected_.Get(); sel && sel != handler) sel->EndEdit();
        if (!handler) break;
        // One press per pointer: a second down without an up between them replaces the first.
        std::erase_if(presses_, [&](const Press& p) { return p.pointer == e.pointerId; });
        presses_.push_back({e.pointerId, handler, canvas, e.position});
        data.pressCanvasPosition = data.canvasPosition;
        if (auto* h = dynamic_cast<PointerHandler*>(handler)) h->OnPointerDown(data);
        break;
      }
      case T::PointerMove: {
        // Only the mouse hovers; touches cause no enter or exit calls.
        if (e.pointerId == kMousePointerId && hover_.Get() != handler) {
          if (auto* old = dynamic_cast<PointerHandler*>(hover_.Get())) old->OnPointerExit();
          hover_ = handler;
          if (auto* now = dynamic_cast<PointerHandler*>(handler)) now->OnPointerEnter();
        }
        for (size_t i = 0; i < presses_.size(); ++i) {
          if (presses_[i].pointer != e.pointerId) continue;
          Canvas* pc = presses_[i].canvas.Get();
          PointerEventData d = data;
          d.canvas = pc;
          d.canvasPosition = pc ? pc->ScreenToCanvas(e.position) : e.position;
          // The start is kept in screen pixels and converted on each move, so both points are in
          // the press's own canvas even when the pointer is now over another one.
          d.pressCanvasPosition = pc ? pc->ScreenToCanvas(presses_[i].start) : presses_[i].start;
          if (HandOver(presses_[i], d)) continue;
          if (auto* h = dynamic_cast<PointerHandler*>(presses_[i].handler.Get())) h->OnDrag(d);
        }
        break;
      }
      case T::PointerUp:
      case T::PointerCancel: {
        auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointer == e.pointerId; });
        if (it == presses_.end()) break;
        // Copied and erased before the callbacks run, so the press is already over when the
        // handler hears of it.
        Press press = *it;
        presses_.erase(it);
        Component* target = press.handler.Get();
        auto* h = dynamic_cast<PointerHandler*>(target);
        if (!h) break;
        Canvas* pc = press.canvas.Get();
        data.canvas = pc;
        data.canvasPosition = pc ? pc->ScreenToCanvas(e.position) : e.position;
        data.over = e.type == T::PointerUp && handler == target;
        data.pressCanvasPosition = pc ? pc->ScreenToCanvas(press.start) : press.start;
        h->OnPointerUp(data);
        // OnPointerUp may destroy the handler, so the Ref is tested again before the click. A
        // cancel never clicks, because `over` needs a PointerUp.
        if (data.over && press.handler.Get()) h->OnPointerClick(data);
        break;
      }
      case T::Wheel: {
        for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
          PointerHandler* found = nullptr;
          for (const auto& c : t->gameObject().components())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && h->wantsScroll() && c->isActiveAndEnabled())
              found = h;
          if (found) {
            found->OnScroll(data, e.value);
            break;
          }
          if (t->gameObject().GetComponent<Canvas>()) break;
        }
        break;
      }
      default: break;
    }
  }
  // Runs after the pointer events, so a field selected by one of them gets this frame's typing.
  // Text goes in before the keys, and a key that clears the selection stops the rest.
  if (InputField* field = selected_.Get(); field && field->isFocused()) {
    if (!Input::inputString().empty()) field->Insert(Input::inputString());
    for (const KeyEvent& k : Input::keyEvents()) {
      if (!selected_.Get()) break;
      field->HandleKey(k);
    }
  }
}

}  // namespace tb
