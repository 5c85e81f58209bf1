/*
 * Turns a widget's rectangle, sprite and colour into draw calls. Drawing first fits the rectangle
 * to the sprite's shape, then either builds a triangle mesh for a partial fill or hands the whole
 * rectangle to the context. The fill outline is worked out in own space, y up, and texture
 * coordinates are derived from it afterwards. Preparing reserves the buffers that drawing then
 * clears and refills.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/render/draw_context.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/ui/rect_transform.h"

namespace tb {

void Image::SetNativeSize() {
  // sizeDelta adds to the anchored region, so the widget gets exactly the sprite's size only while
  // its anchors coincide.
  if (sprite) rectTransform().sizeDelta = {float(sprite->width()), float(sprite->height())};
}

Rect Image::DrawRect(const Rect& r) const {
  if (!preserveAspect || !sprite || sprite->width() <= 0 || sprite->height() <= 0 || r.w <= 0 || r.h <= 0) return r;
  float aspect = float(sprite->width()) / sprite->height();
  // A rectangle wider than the sprite keeps its height and is centred sideways: 200 x 100 with a
  // square sprite gives w = 100, moved in by 50.
  if (r.w / r.h > aspect) {
    float w = r.h * aspect;
    return {r.x + (r.w - w) / 2, r.y, w, r.h};
  }
  float h = r.w / aspect;
  return {r.x, r.y + (r.h - h) / 2, r.w, h};
}

namespace {
// Where a ray from the centre at `angle` (radians) leaves the rectangle.
Vector2 Edge(const Rect& r, float angle) {
  Vector2 c = r.Center();
  Vector2 d{std::cos(angle), std::sin(angle)};
  float hw = r.w / 2, hh = r.h / 2;
  // A ray almost parallel to a pair of sides never reaches them; the huge distance lets the other
  // pair win the min and avoids dividing by zero.
  float tx = std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : 1e30f;
  float ty = std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : 1e30f;
  return c + d * std::min(tx, ty);
}
// The mesh of a partly filled image: at most seven corners (centre, start, four corners,
// end), so the room made when one is prepared lasts.
struct FillMesh {
  std::vector<Vertex> verts;
  std::vector<int> idx;
};
FillMesh& Scratch() {
  // One mesh per thread, shared by the images drawn on it, so its contents last only until the
  // next partial fill.
  static thread_local FillMesh mesh;
  return mesh;
}
constexpr size_t kFillCorners = 8;
}  // namespace

void Image::FillPolygon(const Rect& r, std::vector<Vector2>& out) const {
  out.clear();
  const float f = Mathf::Clamp01(fillAmount);
  if (f <= 0 || r.w <= 0 || r.h <= 0) return;
  if (fillMethod == FillMethod::Horizontal) {
    float w = r.w * f;
    float x = fillOrigin == 1 ? r.xMax() - w : r.x;
    out = {{x, r.y}, {x + w, r.y}, {x + w, r.yMax()}, {x, r.yMax()}};
    return;
  }
  if (fillMethod == FillMethod::Vertical) {
    float h = r.h * f;
    float y = fillOrigin == 1 ? r.yMax() - h : r.y;
    out = {{r.x, y}, {r.xMax(), y}, {r.xMax(), y + h}, {r.x, y + h}};
    return;
  }
  const float pi = Mathf::kPi;
  const float starts[4] = {-pi / 2, 0, pi / 2, pi};  // bottom, right, top, left
  const float start = starts[std::clamp(fillOrigin, 0, 3)];
  // Angles grow counter-clockwise with y up, so clockwise is negative.
  const float dir = fillClockwise ? -1.0f : 1.0f;
  const float sweep = f * 2 * pi;
  out.push_back(r.Center());
  out.push_back(Edge(r, start));
  // The rectangle's corners that the sweep passes, in sweep order.
  const float corner = std::atan2(r.h, r.w);
  const float corners[4] = {corner, pi - corner, pi + corner, 2 * pi - corner};
  float passed[4];
  int n = 0;
  for (float c : corners) {
    // Distance from the start along the sweep; adding 4 pi keeps fmod's input positive. A
    // clockwise quarter of a square from the top passes only the top right corner, at pi/4, giving
    // centre, top middle, corner, right middle.
    float along = std::fmod((c - start) * dir + 4 * pi, 2 * pi);
    // Corners lying on the start or the end are left out, as those points are added anyway.
    if (along > 1e-5f && along < sweep - 1e-5f) passed[n++] = along;
  }
  for (int i = 1; i < n; ++i)  // at most four: insertion sort
    for (int j = i; j > 0 && passed[j - 1] > passed[j]; --j) std::swap(passed[j - 1], passed[j]);
  for (int i = 0; i < n; ++i) out.push_back(Edge(r, start + dir * passed[i]));
  out.push_back(Edge(r, start + dir * sweep));
}

void Image::DrawGraphic(DrawContext& dc, const Rect& rect, float alpha) {
  Color c = Effective(alpha);
  if (c.a <= 0) return;
  Rect r = DrawRect(rect);
  // A full fill needs no mesh and is drawn below like a simple image.
  if (type == ImageType::Filled && fillAmount < 1) {
    FillPolygon(r, poly_);
    if (poly_.size() < 3) return;
    const Sprite& s = sprite ? *sprite : Sprites::White();
    Color32 k = Color32::From(c);
    std::vector<Vertex>& verts = Scratch().verts;
    std::vector<int>& idx = Scratch().idx;
    verts.clear();
    idx.clear();
    for (const Vector2& p : poly_) {
      // Coordinates are relative to the whole rectangle, so a partial fill uncovers the picture
      // instead of squeezing it; v0 is at the top.
      float u = s.u0() + (p.x - r.x) / r.w * (s.u1() - s.u0());
      float v = s.v0() + (r.yMax() - p.y) / r.h * (s.v1() - s.v0());
      verts.push_back({p, k, {u, v}});
    }
    const int n = static_cast<int>(verts.size());
    if (fillMethod == FillMethod::Radial360) {
      // A fan around the centre stays correct for sweeps past half a turn, where the outline is no
      // longer convex.
      for (int i = 1; i + 1 < n; ++i) idx.insert(idx.end(), {0, i, i + 1});
    } else {
      idx = {0, 1, 2, 0, 2, 3};
    }
    dc.DrawTriangles(verts.data(), n, idx.data(), static_cast<int>(idx.size()), &s.texture());
    return;
  }
  if (!sprite) {
    if (cornerRadius > 0)
      dc.DrawRoundedRect(r, cornerRadius, c);
    else
      dc.DrawRect(r, c);
    return;
  }
  if (type == ImageType::Sliced)
    dc.DrawSpriteSliced(*sprite, r, c, 1);
  else
    dc.DrawSpriteRect(*sprite, r, c);
}

void Image::PrepareGraphic(DrawContext& dc, const Rect&) {
  if (sprite) dc.PrepareTexture(sprite->texture());
  if (type == ImageType::Filled) {
    // A fill without a picture draws with the plain white one: made now, not mid-match.
    if (!sprite) dc.PrepareTexture(Sprites::White().texture());
    poly_.reserve(kFillCorners);
    Scratch().verts.reserve(kFillCorners);
    Scratch().idx.reserve(3 * kFillCorners);
  }
}

// The whole rectangle takes pointers, including the unfilled part and the margins left by
// preserveAspect.
bool Image::Hit(const Rect& rect, Vector2 p) const { return rect.Contains(p); }

}  // namespace tb
