/*
 * Flattens a tree of widgets into a list in draw order, works out where each node goes, and draws
 * and hit-tests from the result. Control enters through EnsureLayout: Rebuild runs when the
 * structure version has moved, and Layout runs when Changed finds a different input. Layout fills
 * placed_, which Draw reads, and hits_, which Raycast reads. nodes_, placed_ and inputs_ share one
 * index, as do graphics_ and graphicInputs_, so they must be resized together. A canvas under
 * another one keeps its lists empty, because the outermost canvas walks its widgets too. Prepare
 * walks the live tree instead, so that hidden widgets are included.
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

namespace {
// One value shared by every canvas. CanvasInputsNow copies it, so a new scale makes each canvas
// lay out again without being told. Zero or a negative scale is stored as 1, which keeps
// scaleFactor from reaching zero.
float gUserScale = 1;
}

float Canvas::userScale() { return gUserScale; }
void Canvas::SetUserScale(float scale) { gUserScale = scale > 0 ? scale : 1; }

// Blends the width and height ratios in log space, so doubling one and halving the other cancel
// out at a match of 0.5. With a 1280x720 reference on a 2560x720 screen, the logs are 1 and 0:
// match 1 gives 1, match 0 gives 2 and match 0.5 gives about 1.41. Without a usable screen or
// reference size it returns 1, and callers can divide by it.
float Canvas::scaleFactor() const {
  float sw = float(Screen::width()), sh = float(Screen::height());
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || sw <= 0 || sh <= 0) return 1;
  float lw = std::log2(sw / referenceResolution.x), lh = std::log2(sh / referenceResolution.y);
  return std::exp2(lw + (lh - lw) * Mathf::Clamp01(matchWidthOrHeight)) * gUserScale;
}

// In world space the rectangle is offset by the pivot, so the transform's origin falls on the
// pivot: a 200x100 size with pivot (0.5, 0.5) gives (-100, -50, 200, 100). Without a RectTransform
// it is empty.
Rect Canvas::rootRect() const {
  if (renderMode == CanvasRenderMode::WorldSpace) {
    if (auto* rt = GetComponent<RectTransform>())
      return {-rt->pivot.x * rt->sizeDelta.x, -rt->pivot.y * rt->sizeDelta.y, rt->sizeDelta.x, rt->sizeDelta.y};
    return {};
  }
  float s = scaleFactor();
  return {0, 0, Screen::width() / s, Screen::height() / s};
}

// The walk starts at the parent, so a canvas never finds itself.
Canvas* Canvas::parentCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>()) return c;
  return nullptr;
}

DrawSpace Canvas::drawSpace() const {
  return renderMode == CanvasRenderMode::WorldSpace ? DrawSpace::World : DrawSpace::Screen;
}

// One group that is not interactable, at any height up to the top of the hierarchy, is enough to
// refuse. A group further down cannot turn interaction back on.
bool GroupsAllowInteraction(const Component& widget) {
  for (const Transform* t = &widget.transform(); t; t = t->parent())
    if (auto* g = t->gameObject().GetComponent<CanvasGroup>())
      if (!g->interactable) return false;
  return true;
}

// Appends the node before its children, so a parent's index is always lower than its children's
// and a subtree is one unbroken run. Layout's single forward pass and Draw's mask handling both
// depend on this order.
void Canvas::AddNode(Transform& node, int parent) {
  GameObject& go = node.gameObject();
  go.WatchStructure();
  Node n{&node, nullptr, nullptr, 0, nullptr, false, parent, 0, static_cast<uint32_t>(graphics_.size()), 0};
  for (const auto& c : go.components()) {
    Component* comp = c.get();
    if (auto* g = dynamic_cast<Graphic*>(comp)) {
      graphics_.push_back(g);
      ++n.graphicCount;
    } else if (auto* rt = dynamic_cast<RectTransform*>(comp)) {
      // The first component of a kind wins; later ones on the same object are ignored.
      if (!n.rect) n.rect = rt;
    } else if (auto* layout = dynamic_cast<LayoutGroup*>(comp)) {
      if (!n.layout) {
        n.layout = layout;
        n.layoutKind = dynamic_cast<HorizontalLayoutGroup*>(layout) ? 1
                       : dynamic_cast<VerticalLayoutGroup*>(layout) ? 2
                       : dynamic_cast<GridLayoutGroup*>(layout)     ? 3
                                                                    : 0;
      }
    } else if (auto* group = dynamic_cast<CanvasGroup*>(comp)) {
      if (!n.group) n.group = group;
    } else if (dynamic_cast<RectMask*>(comp)) {
      n.mask = true;
    }
  }
  const int self = static_cast<int>(nodes_.size());
  nodes_.push_back(n);
  for (int i = 0; i < node.childCount(); ++i) {
    Transform* child = node.GetChild(i);
    // Inactive children are watched too: switching one on changes the tree.
    child->gameObject().WatchStructure();
    if (child->gameObject().activeSelf()) AddNode(*child, self);
  }
  // Written through the index because the recursion may have reallocated nodes_. A node at 3 with
  // two leaf children at 4 and 5 gets end 6; a leaf gets its own index plus one.
  nodes_[self].end = static_cast<uint32_t>(nodes_.size());
}

namespace {
// Every node and graphic under `node`, shown or not.
void CountTree(const Transform& node, size_t& nodes, size_t& graphics) {
  ++nodes;
  for (const auto& c : node.gameObject().components())
    if (dynamic_cast<const Graphic*>(c.get())) ++graphics;
  for (int i = 0; i < node.childCount(); ++i) CountTree(*node.GetChild(i), nodes, graphics);
}
}  // namespace

// Reserving changes capacity only, so the sizes and contents that a finished layout relies on stay
// as they are.
void Canvas::ReserveFor(size_t nodes, size_t graphics) {
  nodes_.reserve(nodes);
  placed_.reserve(nodes);
  inputs_.reserve(nodes);
  graphics_.reserve(graphics);
  graphicInputs_.reserve(graphics);
  hits_.reserve(graphics);
}

void Canvas::Rebuild() {
  nodes_.clear();
  graphics_.clear();
  gameObject().WatchStructure();
  nested_ = parentCanvas() != nullptr;
  // A canvas that joins another later is seen by its parent's watch on the new child.
  for (const Transform* t = transform().parent(); t; t = t->parent()) t->gameObject().WatchStructure();
  if (!nested_ && !treeCounted_) {
    // Room for the whole tree once, as drawing's preparation makes it: a panel shown
    // mid-match then grows no list (a headless run never prepares).
    treeCounted_ = true;
    size_t nodes = 0, graphics = 0;
    for (int i = 0; i < transform().childCount(); ++i) CountTree(*transform().GetChild(i), nodes, graphics);
    ReserveFor(nodes, graphics);
  }
  if (!nested_)
    for (int i = 0; i < transform().childCount(); ++i) {
      Transform* child = transform().GetChild(i);
      child->gameObject().WatchStructure();
      if (child->gameObject().activeSelf()) AddNode(*child, -1);
    }
  // From here until the structure version moves again, the raw pointers in nodes_ and graphics_
  // are reused without another lookup.
  builtVersion_ = GameObject::structureVersion();
  placed_.resize(nodes_.size());
  inputs_.resize(nodes_.size());
  graphicInputs_.resize(graphics_.size());
  // The resized inputs match no layout yet, so this makes Changed return true before it compares
  // them.
  settled_ = false;
}

// Anything Layout reads from a node must be copied here, or a change to it will go unnoticed.
// Fields of absent components keep their defaults and so compare equal.
Canvas::NodeInputs Canvas::InputsOf(const Node& n) const {
  NodeInputs in;
  const Transform& t = *n.transform;
  in.position = t.localPosition();
  in.scale = t.localScale();
  in.rotation = t.localRotation();
  if (n.rect) {
    in.anchorMin = n.rect->anchorMin;
    in.anchorMax = n.rect->anchorMax;
    in.pivot = n.rect->pivot;
    in.sizeDelta = n.rect->sizeDelta;
  }
  if (n.group) {
    in.alpha = n.group->alpha;
    in.blocksRaycasts = n.group->blocksRaycasts;
  }
  if (n.layout) {
    const LayoutGroup& l = *n.layout;
    in.layoutOn = l.enabled();
    in.padding = l.padding;
    in.alignment = static_cast<int>(l.childAlignment);
    in.fitWidth = l.fitWidth;
    in.fitHeight = l.fitHeight;
    if (n.layoutKind == 1) in.spacing = {static_cast<const HorizontalLayoutGroup&>(l).spacing, 0};
    if (n.layoutKind == 2) in.spacing = {static_cast<const VerticalLayoutGroup&>(l).spacing, 0};
    if (n.layoutKind == 3) {
      const auto& grid = static_cast<const GridLayoutGroup&>(l);
      in.cellSize = grid.cellSize;
      in.spacing = grid.spacing;
      in.constraint = static_cast<int>(grid.constraint);
      in.constraintCount = grid.constraintCount;
    }
  }
  return in;
}

Canvas::CanvasInputs Canvas::CanvasInputsNow() const {
  CanvasInputs in;
  in.screenW = Screen::width();
  in.screenH = Screen::height();
  in.mode = renderMode;
  in.reference = referenceResolution;
  in.match = matchWidthOrHeight;
  in.userScale = gUserScale;
  // The canvas's own rectangle matters only in world space, where rootRect reads it; in screen
  // space a change to it causes no new layout.
  if (renderMode == CanvasRenderMode::WorldSpace)
    if (auto* rt = GetComponent<RectTransform>()) {
      in.ownPivot = rt->pivot;
      in.ownSize = rt->sizeDelta;
    }
  return in;
}

bool Canvas::Changed() const {
  if (!settled_ || !(CanvasInputsNow() == canvasInputs_)) return true;
  for (size_t i = 0; i < nodes_.size(); ++i)
    if (!(InputsOf(nodes_[i]) == inputs_[i])) return true;
  for (size_t i = 0; i < graphics_.size(); ++i)
    if (graphicInputs_[i] != uint8_t(graphics_[i]->raycastTarget)) return true;
  return false;
}

void Canvas::Layout() {
  ++layoutPasses_;
  hits_.clear();
  // Taken before any group moves a child, so that the comparison at the end can tell what this
  // pass changed.
  for (size_t i = 0; i < nodes_.size(); ++i) inputs_[i] = InputsOf(nodes_[i]);
  const Rect root = rootRect();
  // Graphics of a world-space canvas start with raycasts off, so they never become hit targets.
  const WalkState rootState{1, renderMode == CanvasRenderMode::ScreenSpace, false, {}};
  for (size_t i = 0; i < nodes_.size(); ++i) {
    const Node& n = nodes_[i];
    const Rect& parentRect = n.parent < 0 ? root : placed_[n.parent].rect;
    const Matrix2D parentToCanvas = n.parent < 0 ? Matrix2D{} : placed_[n.parent].toCanvas;
    WalkState st = n.parent < 0 ? rootState : placed_[n.parent].children;
    const bool layoutOn = n.layout && n.layout->enabled();
    // Fit comes before the rectangle is computed, since it may change the node's size. Arrange
    // needs the finished rectangle, and runs before the loop reaches the children it places.
    if (layoutOn) n.layout->Fit();
    Placed& p = placed_[i];
    if (n.rect) {
      p.rect = n.rect->RectIn(parentRect);
      p.toCanvas = parentToCanvas * n.rect->LocalMatrixIn(parentRect);
    } else {
      p.rect = parentRect;
      p.toCanvas = parentToCanvas * n.transform->LocalMatrix();
    }
    if (n.group) {
      st.alpha *= n.group->alpha;
      st.raycasts = st.raycasts && n.group->blocksRaycasts;
    }
    if (layoutOn) n.layout->Arrange(p.rect);
    // Saved before the mask is applied below, so a mask clips its descendants but not its own
    // graphics.
    p.own = st;
    const bool invertible = std::fabs(p.toCanvas.Determinant()) > 1e-9f;
    for (uint32_t k = n.firstGraphic; k < n.firstGraphic + n.graphicCount; ++k) {
      Graphic* g = graphics_[k];
      // Recorded for disabled graphics too, because Changed compares every entry.
      graphicInputs_[k] = g->raycastTarget;
      if (!g->isActiveAndEnabled()) continue;
      // A widget scaled to nothing (a button about to grow in) cannot be hit.
      if (g->raycastTarget && st.raycasts && invertible) hits_.push_back({g, p.toCanvas.Inverse(), p.rect, st.clip, st.clipped});
    }
    if (n.mask) {
      Vector2 a = p.toCanvas.Apply({p.rect.x, p.rect.y}), b = p.toCanvas.Apply({p.rect.xMax(), p.rect.yMax()});
      Rect own{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
      // Nested masks intersect. If this one spans x 0 to 100 and the outer one 60 to 200, the
      // result starts at 60 and is 40 wide; masks that do not overlap give a size of zero, not a
      // negative one.
      if (st.clipped) {
        float x0 = std::max(own.x, st.clip.x), y0 = std::max(own.y, st.clip.y);
        float x1 = std::min(own.xMax(), st.clip.xMax()), y1 = std::min(own.yMax(), st.clip.yMax());
        own = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
      }
      st.clip = own;
      st.clipped = true;
    }
    p.children = st;
  }
  canvasInputs_ = CanvasInputsNow();
  // What the layout itself moved (children placed by a group, a fitted size) is read again
  // next time: the layout runs until a pass changes nothing, as laying out every frame would.
  bool moved = false;
  for (size_t i = 0; i < nodes_.size(); ++i) {
    NodeInputs after = InputsOf(nodes_[i]);
    if (after == inputs_[i]) continue;
    moved = true;
    inputs_[i] = after;
  }
  // If a group moved a child in this pass, the next call lays out again; once a pass moves
  // nothing, later frames skip the work.
  settled_ = !moved;
}

void Canvas::EnsureLayout() {
  // The rebuild must come first: Changed follows pointers in nodes_ that a structure change may
  // have made stale.
  if (builtVersion_ != GameObject::structureVersion()) Rebuild();
  if (Changed()) Layout();
}

void Canvas::UpdateLayout() { EnsureLayout(); }

void Canvas::Draw(DrawContext& dc) {
  EnsureLayout();
  if (nested_) return;  // drawn as part of the canvas above
  Matrix2D toPixels;
  if (renderMode == CanvasRenderMode::WorldSpace) {
    toPixels = dc.view() * transform().LocalToWorld();
  } else {
    float s = scaleFactor();
    // Canvas y points up and pixel y points down, so y is flipped and shifted by the output
    // height. At scale 2 on a 1440-pixel-high output, canvas point (10, 20) lands on pixel (20,
    // 1400).
    toPixels = {s, 0, 0, -s, 0, float(dc.outputSize().y)};
  }
  // Masks open in draw order and close at the end of their subtree.
  uint32_t maskEnds[32];
  int open = 0;
  for (uint32_t i = 0; i < nodes_.size(); ++i) {
    // Inner masks end no later than outer ones, so checking the top of the stack is enough.
    // Several can close at the same node.
    while (open > 0 && maskEnds[open - 1] <= i) {
      dc.PopClip();
      --open;
    }
    const Node& n = nodes_[i];
    const Placed& p = placed_[i];
    if (p.own.alpha > 0)
      for (uint32_t k = n.firstGraphic; k < n.firstGraphic + n.graphicCount; ++k) {
        Graphic* g = graphics_[k];
        if (!g->isActiveAndEnabled()) continue;
        dc.SetView(toPixels);
        dc.SetModel(p.toCanvas);
        g->DrawGraphic(dc, p.rect, p.own.alpha);
      }
    if (n.mask) {
      dc.SetView(toPixels);
      dc.PushClip(p.children.clip);
      if (open < 32) {
        maskEnds[open++] = n.end;
      } else {
        dc.PopClip();  // deeper than any screen needs: drawn unclipped rather than unbalanced
      }
    }
  }
  // Masks whose subtree runs to the end of the list are still open here; each push needs its pop.
  while (open > 0) {
    dc.PopClip();
    --open;
  }
}

void Canvas::Prepare(DrawContext& dc) {
  // Asks the hierarchy and not nested_, which is only set once Rebuild has run.
  if (parentCanvas()) return;  // prepared with the canvas above
  Matrix2D toPixels;
  if (renderMode == CanvasRenderMode::WorldSpace) {
    toPixels = dc.view() * transform().LocalToWorld();
  } else {
    const float s = scaleFactor();
    toPixels = {s, 0, 0, -s, 0, float(dc.outputSize().y)};
  }
  size_t nodes = 0, graphics = 0;
  for (int i = 0; i < transform().childCount(); ++i)
    if (Transform* child = transform().GetChild(i)) PrepareNode(dc, *child, toPixels, {1, 1}, nodes, graphics);
  // Room for the whole tree, so a panel that shows later grows no list.
  ReserveFor(nodes, graphics);
  // The root's own graphics (a canvas can carry one).
  for (const auto& c : gameObject().components())
    if (auto* g = dynamic_cast<Graphic*>(c.get())) {
      dc.SetView(toPixels);
      g->PrepareGraphic(dc, g->rectTransform().rect());
    }
}

void Canvas::PrepareNode(DrawContext& dc, Transform& node, const Matrix2D& toPixels, Vector2 scale, size_t& nodes,
                         size_t& graphics) {
  ++nodes;
  // Only the size the text will have matters here. A node scaled to nothing is one that
  // pops in: it is drawn at its full size.
  const Vector3 own = node.localScale();
  // Scales multiply down the tree: 0.5 under 0.5 prepares at 0.25, while 0 under 0.5 stays at 0.5.
  if (std::fabs(own.x) > 1e-3f && std::fabs(own.y) > 1e-3f) scale = {scale.x * own.x, scale.y * own.y};
  for (const auto& c : node.gameObject().components())
    if (auto* g = dynamic_cast<Graphic*>(c.get())) {
      ++graphics;
      dc.SetView(toPixels);
      dc.SetModel(Matrix2D::TRS({}, 0, scale));
      g->PrepareGraphic(dc, g->rectTransform().rect());
    }
  for (int i = 0; i < node.childCount(); ++i)
    if (Transform* child = node.GetChild(i)) PrepareNode(dc, *child, toPixels, scale, nodes, graphics);
}

// Takes canvas units and walks the targets backwards, so the graphic drawn last is tried first. It
// does no layout itself and answers from the last one.
Graphic* Canvas::Raycast(Vector2 p) const {
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
    Graphic* g = it->graphic.Get();
    // The targets date from the last layout, so a graphic that has since gone or been switched off
    // is passed over.
    if (!g || !g->isActiveAndEnabled()) continue;
    if (it->clipped && !it->clip.Contains(p)) continue;
    if (g->Hit(it->rect, it->canvasToLocal.Apply(p))) return g;
  }
  return nullptr;
}

}  // namespace tb
