/*
 * Lays out, draws and hit-tests a tree of widgets. Walk goes down from the canvas, turning each
 * parent rect into the child's rect and matrix, drawing a node's graphics before its children and
 * noting raycast targets in hits_. Draw and UpdateLayout both clear and refill that list, so
 * Raycast answers from whichever ran last. A canvas nested under another leaves its own list
 * empty, since the outer canvas walks its nodes.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/draw_context.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"

namespace tb {

Canvas::Canvas() {
  SetSortingLayer("UI");
  hits_.reserve(64);
}

float Canvas::scaleFactor() const {
  float sw = float(Screen::width()), sh = float(Screen::height());
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || sw <= 0 || sh <= 0) return 1;
  float lw = std::log2(sw / referenceResolution.x), lh = std::log2(sh / referenceResolution.y);
  // The two ratios are blended as logarithms, so opposite ones cancel: twice the reference width
  // and half its height at a match of 0.5 give a factor of 1.
  return std::exp2(lw + (lh - lw) * Mathf::Clamp01(matchWidthOrHeight));
}

Rect Canvas::rootRect() const {
  if (renderMode == CanvasRenderMode::WorldSpace) {
    // The canvas origin lies at the pivot, so a pivot of 0.5 puts half the size on either side.
    if (auto* rt = GetComponent<RectTransform>())
      return {-rt->pivot.x * rt->sizeDelta.x, -rt->pivot.y * rt->sizeDelta.y, rt->sizeDelta.x, rt->sizeDelta.y};
    return {};
  }
  float s = scaleFactor();
  return {0, 0, Screen::width() / s, Screen::height() / s};
}

Canvas* Canvas::parentCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>()) return c;
  return nullptr;
}

DrawSpace Canvas::drawSpace() const {
  return renderMode == CanvasRenderMode::WorldSpace ? DrawSpace::World : DrawSpace::Screen;
}

bool GroupsAllowInteraction(const Component& widget) {
  // One non-interactable group on the widget itself or anywhere above it is enough to block it.
  for (const Transform* t = &widget.transform(); t; t = t->parent())
    if (auto* g = t->gameObject().GetComponent<CanvasGroup>())
      if (!g->interactable) return false;
  return true;
}

void Canvas::Walk(Transform& node, const Rect& parentRect, const Matrix2D& parentToCanvas, WalkState st,
                  DrawContext* dc, const Matrix2D& canvasToPixels) {
  GameObject& go = node.gameObject();
  auto* layout = go.GetComponent<LayoutGroup>();
  if (layout && layout->enabled()) layout->Fit();
  Rect rect = parentRect;
  Matrix2D toCanvas = parentToCanvas * node.LocalMatrix();
  if (auto* rt = go.GetComponent<RectTransform>()) {
    rect = rt->RectIn(parentRect);
    toCanvas = parentToCanvas * rt->LocalMatrixIn(parentRect);
  }
  if (auto* group = go.GetComponent<CanvasGroup>()) {
    // st was passed by value, so siblings keep their own alpha, raycast and clip state.
    st.alpha *= group->alpha;
    st.raycasts = st.raycasts && group->blocksRaycasts;
  }
  if (layout && layout->enabled()) layout->Arrange(rect);

  for (const auto& c : go.components()) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (!g || !g->isActiveAndEnabled()) continue;
    if (dc && st.alpha > 0) {
      dc->SetView(canvasToPixels);
      dc->SetModel(toCanvas);
      g->DrawGraphic(*dc, rect, st.alpha);
    }
    // A widget scaled to nothing (a button about to grow in) cannot be hit.
    if (g->raycastTarget && st.raycasts && std::fabs(toCanvas.Determinant()) > 1e-9f)
      hits_.push_back({g, toCanvas.Inverse(), rect, st.clip, st.clipped});
  }

  // Set up after the node's own graphics, so the mask clips its children but not itself.
  const bool mask = go.GetComponent<RectMask>() != nullptr;
  if (mask) {
    Vector2 a = toCanvas.Apply({rect.x, rect.y}), b = toCanvas.Apply({rect.xMax(), rect.yMax()});
    Rect own{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    if (st.clipped) {
      float x0 = std::max(own.x, st.clip.x), y0 = std::max(own.y, st.clip.y);
      float x1 = std::min(own.xMax(), st.clip.xMax()), y1 = std::min(own.yMax(), st.clip.yMax());
      // Areas that do not overlap give an empty clip rather than a negative size.
      own = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    st.clip = own;
    st.clipped = true;
    if (dc) {
      dc->SetView(canvasToPixels);
      dc->PushClip(own);
    }
  }
  for (int i = 0; i < node.childCount(); ++i) {
    Transform* child = node.GetChild(i);
    if (child->gameObject().activeSelf()) Walk(*child, rect, toCanvas, st, dc, canvasToPixels);
  }
  if (mask && dc) dc->PopClip();
}

void Canvas::UpdateLayout() {
  hits_.clear();
  if (parentCanvas()) return;
  Rect root = rootRect();
  // The null context below makes Walk refresh the layout and the hit list without drawing.
  WalkState st{1, true, false, {}};
  for (int i = 0; i < transform().childCount(); ++i) {
    Transform* child = transform().GetChild(i);
    if (child->gameObject().activeSelf()) Walk(*child, root, {}, st, nullptr, {});
  }
}

void Canvas::Draw(DrawContext& dc) {
  hits_.clear();
  if (parentCanvas()) return;  // drawn as part of the canvas above
  Matrix2D toPixels;
  if (renderMode == CanvasRenderMode::WorldSpace) {
    toPixels = dc.view() * transform().LocalToWorld();
  } else {
    float s = scaleFactor();
    // Canvas y grows upward and pixel y downward: at scale 2 on an output 800 high, canvas y 100
    // lands on pixel row 600.
    toPixels = {s, 0, 0, -s, 0, float(dc.outputSize().y)};
  }
  Rect root = rootRect();
  WalkState st{1, renderMode == CanvasRenderMode::ScreenSpace, false, {}};
  for (int i = 0; i < transform().childCount(); ++i) {
    Transform* child = transform().GetChild(i);
    if (child->gameObject().activeSelf()) Walk(*child, root, {}, st, &dc, toPixels);
  }
}

Graphic* Canvas::Raycast(Vector2 p) const {
  // What was drawn last is on top, so the list is searched from its end. Entries may outlive their
  // widgets, hence the check through Get. p is in canvas units, not pixels.
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
    Graphic* g = it->graphic.Get();
    if (!g || !g->isActiveAndEnabled()) continue;
    if (it->clipped && !it->clip.Contains(p)) continue;
    if (g->Hit(it->rect, it->canvasToLocal.Apply(p))) return g;
  }
  return nullptr;
}

}  // namespace tb
