/*
 * Works out where a widget lies from its anchors, pivot, sizeDelta and Transform. RectIn gives the
 * size around the pivot and LocalMatrixIn the place in the parent; Resolve chains both down from
 * the root canvas for rect(), ParentRect() and LocalToCanvas(). Nothing is cached, so a changed
 * anchor or position counts at the next query, and each query walks up the hierarchy again.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"

namespace tb {

Vector2 RectTransform::anchoredPosition() const { return transform().localPosition().xy(); }

void RectTransform::SetAnchoredPosition(Vector2 p) {
  // The depth in z is kept, since only x and y belong to the layout.
  Vector3 l = transform().localPosition();
  transform().SetLocalPosition({p.x, p.y, l.z});
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  // Negative, because sizeDelta adds to the anchored region: insets of 16 left and right in a
  // parent 200 wide give -32, so a width of 168.
  sizeDelta = {-(left + right), -(bottom + top)};
  // The insets move the pivot by left * (1 - pivot) - right * pivot from the region's.
  SetAnchoredPosition({left * (1 - pivot.x) - right * pivot.x, bottom * (1 - pivot.y) - top * pivot.y});
}

void RectTransform::Anchor(Vector2 anchorAndPivot, Vector2 position, Vector2 size) {
  anchorMin = anchorMax = pivot = anchorAndPivot;
  sizeDelta = size;
  SetAnchoredPosition(position);
}

Rect RectTransform::RectIn(const Rect& p) const {
  float ax0 = p.x + anchorMin.x * p.w, ax1 = p.x + anchorMax.x * p.w;
  float ay0 = p.y + anchorMin.y * p.h, ay1 = p.y + anchorMax.y * p.h;
  float w = (ax1 - ax0) + sizeDelta.x, h = (ay1 - ay0) + sizeDelta.y;
  // The pivot is the origin, so a width of 100 with pivot 0.5 spans -50 to 50. The anchored
  // position plays no part here; LocalMatrixIn adds it.
  return {-pivot.x * w, -pivot.y * h, w, h};
}

Matrix2D RectTransform::LocalMatrixIn(const Rect& p) const {
  float ax0 = p.x + anchorMin.x * p.w, ax1 = p.x + anchorMax.x * p.w;
  float ay0 = p.y + anchorMin.y * p.h, ay1 = p.y + anchorMax.y * p.h;
  Vector2 pos{ax0 + (ax1 - ax0) * pivot.x, ay0 + (ay1 - ay0) * pivot.y};
  pos += anchoredPosition();
  Vector3 s = transform().localScale();
  return Matrix2D::TRS(pos, transform().localRotation(), {s.x, s.y});
}

Canvas* RectTransform::canvas() const {
  Canvas* found = nullptr;
  // The walk goes on after a match, so the outermost canvas wins over nested ones. It starts at
  // the parent: a canvas on this same object is not counted.
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>()) found = c;
  return found;
}

namespace {
// The rectangle and own-to-canvas matrix of a node, walking up to the root canvas.
void Resolve(const Transform& t, Rect& rect, Matrix2D& toCanvas) {
  const GameObject& go = t.gameObject();
  const Transform* parent = t.parent();
  auto* canvas = go.GetComponent<Canvas>();
  // Only a root canvas ends the recursion; a nested one is resolved like any other node.
  if (canvas && !canvas->parentCanvas()) {
    rect = canvas->rootRect();
    toCanvas = {};
    return;
  }
  Rect parentRect{};
  Matrix2D parentToCanvas{};
  if (parent) Resolve(*parent, parentRect, parentToCanvas);
  if (auto* rt = go.GetComponent<RectTransform>()) {
    rect = rt->RectIn(parentRect);
    toCanvas = parentToCanvas * rt->LocalMatrixIn(parentRect);
  } else {
    // A plain object under a canvas passes its parent's rectangle through.
    rect = parentRect;
    toCanvas = parentToCanvas * t.LocalMatrix();
  }
}
}  // namespace

Rect RectTransform::ParentRect() const {
  Rect r{};
  Matrix2D m{};
  if (transform().parent()) Resolve(*transform().parent(), r, m);
  return r;
}

Rect RectTransform::rect() const { return RectIn(ParentRect()); }

void RectTransform::SetWidth(float width) {
  Rect p = ParentRect();
  // Takes off what the anchors already give: a width of 300 stretched over a parent of 800 needs
  // -500. The parent's width is read now, so if it changes later a stretched widget must be set
  // again.
  sizeDelta.x = width - (anchorMax.x - anchorMin.x) * p.w;
}

void RectTransform::SetHeight(float height) {
  Rect p = ParentRect();
  sizeDelta.y = height - (anchorMax.y - anchorMin.y) * p.h;
}

Matrix2D RectTransform::LocalToCanvas() const {
  Rect r{};
  Matrix2D m{};
  Resolve(transform(), r, m);
  return m;
}

Vector2 RectTransform::CanvasToLocal(Vector2 canvasPoint) const { return LocalToCanvas().Inverse().Apply(canvasPoint); }

Vector2 RectTransform::ScreenPoint(Vector2 localPoint) const {
  Vector2 c = LocalToCanvas().Apply(localPoint);
  Canvas* root = canvas();
  return root ? root->CanvasToScreen(c) : c;
}

void RectTransform::SetPivotPositionInParent(Vector2 parentPoint) {
  Rect p = ParentRect();
  float ax0 = p.x + anchorMin.x * p.w, ax1 = p.x + anchorMax.x * p.w;
  float ay0 = p.y + anchorMin.y * p.h, ay1 = p.y + anchorMax.y * p.h;
  // The same reference point as in LocalMatrixIn; the two must agree, or the pivot would miss
  // parentPoint.
  Vector2 ref{ax0 + (ax1 - ax0) * pivot.x, ay0 + (ay1 - ay0) * pivot.y};
  SetAnchoredPosition(parentPoint - ref);
}

}  // namespace tb
