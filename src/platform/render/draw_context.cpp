/*
 * Turns shapes, sprites and text given in current-space units into pixel meshes, quads and text
 * blocks for the backend. Filled shapes share one path: the draw method fills verts_ and indices_,
 * directly or through points_ and AddFan, then SubmitMesh transforms them, culls them against the
 * output and passes them on. Single pictures and text blocks go out as TexturedQuads without
 * touching the scratch buffers. Those buffers are shared by the mesh methods, so each method
 * refills them and nothing in them outlives the next draw. SetView has to come before SetModel,
 * because it resets the model.
 */
#include "platform/render/draw_context.h"

#include <algorithm>
#include <cmath>

#include "platform/render/sprite.h"
#include "platform/render/texture.h"

namespace tb {
namespace {

// Twice the signed area of the triangle o, a, b. With y up, (0,0), (1,0), (0,1) gives 1, swapping
// the last two gives -1, and collinear points give 0.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Works for either winding: p is outside only when it lies on different sides of two edges. A zero
// counts as neither sign, so points on an edge or a corner are inside.
bool PointInTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
  bool neg = d1 < 0 || d2 < 0 || d3 < 0;
  bool pos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

}  // namespace

// Repeatedly cuts off a convex corner that holds no other vertex, until one triangle is left. With
// three or more points the result is n - 2 triangles whether it succeeds or falls back to the fan,
// so callers may draw it without checking the return value. Fewer points leave `indices` empty.
bool TriangulatePolygon(const Vector2* pts, int n, std::vector<int>& indices, std::vector<int>& work) {
  indices.clear();
  if (n < 3) return false;
  float area = 0;
  for (int i = 0; i < n; ++i) {
    const Vector2 a = pts[i], b = pts[(i + 1) % n];
    // Shoelace sum, which gives twice the signed area: a counter-clockwise unit square adds up to
    // 2.
    area += a.x * b.y - b.x * a.y;
  }
  // Drops the ears found so far and starts over from vertex 0; five points give (0,1,2), (0,2,3),
  // (0,3,4).
  auto fan = [&] {
    indices.clear();
    for (int i = 1; i + 1 < n; ++i) indices.insert(indices.end(), {0, i, i + 1});
    return false;
  };
  if (std::fabs(area) < 1e-12f) return fan();
  const float sign = area > 0 ? 1.0f : -1.0f;  // counter-clockwise when positive
  work.resize(n);
  for (int i = 0; i < n; ++i) work[i] = i;
  int remaining = n;
  int guard = 0;
  int i = 0;
  while (remaining > 3) {
    // Counts steps since the last ear. When no corner qualifies the list stops changing, so
    // without this limit the loop would never end.
    if (++guard > n * n + 8) return fan();
    int ip = work[(i + remaining - 1) % remaining], ic = work[i % remaining], in = work[(i + 1) % remaining];
    Vector2 a = pts[ip], b = pts[ic], c = pts[in];
    // Multiplying by the winding sign makes convex corners positive for both windings. Reflex and
    // collinear corners fail here.
    bool ear = Cross(a, b, c) * sign > 0;
    for (int k = 0; ear && k < remaining; ++k) {
      int v = work[k];
      // Corners are skipped by index, not by position, so another vertex at the same place as a
      // corner still blocks the ear.
      if (v == ip || v == ic || v == in) continue;
      if (PointInTriangle(pts[v], a, b, c)) ear = false;
    }
    if (ear) {
      indices.insert(indices.end(), {ip, ic, in});
      // i stays put and now refers to the following vertex, or to one past the end, hence the
      // modulo. For a square, i = 0 cuts (3,0,1) and leaves 1, 2, 3 for the last triangle.
      work.erase(work.begin() + (i % remaining));
      --remaining;
      guard = 0;
    } else {
      i = (i + 1) % remaining;
    }
  }
  indices.insert(indices.end(), {work[0], work[1], work[2]});
  return true;
}

DrawContext::DrawContext(RenderBackend& backend) : backend_(&backend) {
  // Room for the largest skeleton mesh with some to spare.
  verts_.reserve(4096);
  indices_.reserve(12288);
  points_.reserve(256);
  work_.reserve(256);
  clips_.reserve(8);
}

// Dropping the model keeps one drawable's placement from leaking into the next one's drawing.
void DrawContext::SetView(const Matrix2D& view) {
  view_ = view;
  model_ = {};
  transform_ = view_;
}

void DrawContext::SetModel(const Matrix2D& model) {
  model_ = model;
  transform_ = view_ * model_;
}

// The determinant is the area scale, so its root is the mean length scale: scales of 2 and 8 give
// 4. The absolute value is needed because flipping y makes the determinant negative.
float DrawContext::pixelsPerUnit() const { return std::sqrt(std::fabs(transform_.Determinant())); }

// One segment per five pixels of circumference: a radius of 50 pixels gives 314 / 5, so 62. The
// clamp keeps tiny circles round and bounds the vertex count of huge ones.
int DrawContext::Segments(float radius) const {
  float px = radius * pixelsPerUnit();
  return std::clamp(static_cast<int>(px * 2 * Mathf::kPi / 5.0f), 10, 96);
}

// Fills the corners from the top-left one, going down by subtracting since y is up here. Returns
// false when their pixel bounds miss the output, and callers then skip the draw.
bool DrawContext::Quad(Vector2 tl, Vector2 size, TexturedQuad& q) const {
  q.corners[0] = transform_.Apply(tl);
  q.corners[1] = transform_.Apply({tl.x + size.x, tl.y});
  q.corners[2] = transform_.Apply({tl.x + size.x, tl.y - size.y});
  q.corners[3] = transform_.Apply({tl.x, tl.y - size.y});
  Vector2Int out = backend_->outputSize();
  float minX = q.corners[0].x, maxX = minX, minY = q.corners[0].y, maxY = minY;
  for (const auto& c : q.corners) {
    minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
  }
  return maxX >= 0 && maxY >= 0 && minX <= out.x && minY <= out.y;
}

// Moves verts_ to pixels in place, so the buffer must be refilled before another call; submitting
// it twice would apply the transform twice.
void DrawContext::SubmitMesh(const Texture* texture) {
  if (verts_.empty() || indices_.empty()) return;
  Vector2Int out = backend_->outputSize();
  float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
  for (auto& v : verts_) {
    v.position = transform_.Apply(v.position);
    minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
    minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
  }
  // Compares bounding boxes only, so a mesh whose box touches the output is still sent even if no
  // triangle does.
  if (maxX < 0 || maxY < 0 || minX > out.x || minY > out.y) return;
  backend_->DrawGeometry(texture, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                         static_cast<int>(indices_.size()));
}

void DrawContext::DrawSprite(const Sprite& sprite, Color tint, bool flipX, bool flipY) {
  Vector2 size = sprite.size();
  // The pivot is a fraction of the size: a width of 2 with pivot 0.5 puts the left edge at -1.
  float l = -sprite.pivot().x * size.x, b = -sprite.pivot().y * size.y;
  Vector2 local[4] = {{l, b + size.y}, {l + size.x, b + size.y}, {l + size.x, b}, {l, b}};
  TexturedQuad q;
  Vector2Int out = backend_->outputSize();
  float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
  for (int i = 0; i < 4; ++i) {
    Vector2 p = local[i];
    // Mirrors the positions about the pivot but keeps the corner order, so the unchanged texture
    // coordinates show the picture reversed.
    if (flipX) p.x = -p.x;
    if (flipY) p.y = -p.y;
    q.corners[i] = transform_.Apply(p);
    minX = std::min(minX, q.corners[i].x), maxX = std::max(maxX, q.corners[i].x);
    minY = std::min(minY, q.corners[i].y), maxY = std::max(maxY, q.corners[i].y);
  }
  if (maxX < 0 || maxY < 0 || minX > out.x || minY > out.y) return;
  q.u0 = sprite.u0(), q.v0 = sprite.v0(), q.u1 = sprite.u1(), q.v1 = sprite.v1();
  q.tint = Color32::From(tint);
  backend_->DrawQuad(sprite.texture(), q);
}

void DrawContext::DrawSpriteRect(const Sprite& sprite, const Rect& r, Color tint) {
  DrawTextureRect(sprite.texture(), r, sprite.u0(), sprite.v0(), sprite.u1(), sprite.v1(), tint);
}

void DrawContext::DrawTextureRect(const Texture& texture, const Rect& r, float u0, float v0, float u1, float v1,
                                  Color tint) {
  TexturedQuad q;
  if (!Quad({r.x, r.y + r.h}, {r.w, r.h}, q)) return;
  q.u0 = u0, q.v0 = v0, q.u1 = u1, q.v1 = v1;
  q.tint = Color32::From(tint);
  backend_->DrawQuad(texture, q);
}

// Builds a 4 by 4 vertex grid, drawn as nine cells in a single mesh. Border sizes are scaled for
// the positions only; texture coordinates use the sprite's own border pixels.
void DrawContext::DrawSpriteSliced(const Sprite& sprite, const Rect& r, Color tint, float borderScale) {
  if (!sprite.hasBorder()) return DrawSpriteRect(sprite, r, tint);
  float bl = sprite.borderLeft() * borderScale, br = sprite.borderRight() * borderScale;
  float bb = sprite.borderBottom() * borderScale, bt = sprite.borderTop() * borderScale;
  // Borders shrink together when the rectangle is smaller than they are.
  if (bl + br > r.w && bl + br > 0) {
    // Two borders of 20 in a width of 30 get k = 0.75 and become 15 each, leaving a middle column
    // of zero width.
    float k = r.w / (bl + br);
    bl *= k, br *= k;
  }
  if (bb + bt > r.h && bb + bt > 0) {
    float k = r.h / (bb + bt);
    bb *= k, bt *= k;
  }
  const float xs[4] = {r.x, r.x + bl, r.x + r.w - br, r.x + r.w};
  const float ys[4] = {r.y + r.h, r.y + r.h - bt, r.y + bb, r.y};  // top to bottom
  const float tw = float(sprite.texture().width()), th = float(sprite.texture().height());
  const RectInt& sr = sprite.rect();
  const float us[4] = {sr.x / tw, (sr.x + sprite.borderLeft()) / tw, (sr.x + sr.w - sprite.borderRight()) / tw,
                       (sr.x + sr.w) / tw};
  const float vs[4] = {sr.y / th, (sr.y + sprite.borderTop()) / th, (sr.y + sr.h - sprite.borderBottom()) / th,
                       (sr.y + sr.h) / th};
  Color32 c = Color32::From(tint);
  verts_.clear();
  indices_.clear();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) verts_.push_back({{xs[x], ys[y]}, c, {us[x], vs[y]}});
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      // Rows are four vertices apart, so a cell's corners are i, i + 1, i + 5 and i + 4; the
      // centre cell has i = 5.
      int i = y * 4 + x;
      indices_.insert(indices_.end(), {i, i + 1, i + 5, i, i + 5, i + 4});
    }
  SubmitMesh(&sprite.texture());
}

void DrawContext::DrawTriangles(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                                const Texture* texture) {
  if (vertexCount <= 0 || indexCount < 3) return;
  // Copied because SubmitMesh overwrites the positions, and the caller's vertices must stay as
  // they are.
  verts_.assign(vertices, vertices + vertexCount);
  indices_.assign(indices, indices + indexCount);
  SubmitMesh(texture);
}

// The centre must see the whole rim, as it does in a convex shape, or triangles would overlap or
// spill outside.
void DrawContext::AddFan(Vector2 center, Color32 centerColor, Color32 rimColor) {
  // points_ holds the rim, in order around the centre.
  verts_.clear();
  indices_.clear();
  verts_.push_back({center, centerColor, {}});
  const int n = static_cast<int>(points_.size());
  for (const auto& p : points_) verts_.push_back({p, rimColor, {}});
  // The modulo closes the rim: with four points the last triangle is (0, 4, 1).
  for (int i = 0; i < n; ++i) indices_.insert(indices_.end(), {0, 1 + i, 1 + (i + 1) % n});
}

void DrawContext::DrawThickLine(Vector2 a, Vector2 b, float width, Color color, bool roundCaps) {
  const float r = width * 0.5f;
  Vector2 d = b - a;
  float len = d.Magnitude();
  // A line of no length gets an arbitrary direction instead of a division by zero, so with round
  // caps it becomes a dot.
  Vector2 dir = len > 1e-6f ? d / len : Vector2{1, 0};
  Vector2 nrm{-dir.y, dir.x};
  points_.clear();
  if (roundCaps) {
    // Capsule: a half circle around each end; convex, so a fan from the middle fills it.
    int half = std::max(4, Segments(r) / 2);
    float base = std::atan2(nrm.y, nrm.x);
    for (int i = 0; i <= half; ++i) {
      // Sweeps clockwise from the normal through the line's direction to the opposite side; the
      // second loop carries on around the other end, so the rim stays in order.
      float t = base - Mathf::kPi * i / half;
      points_.push_back(b + Vector2{std::cos(t), std::sin(t)} * r);
    }
    for (int i = 0; i <= half; ++i) {
      float t = base + Mathf::kPi - Mathf::kPi * i / half;
      points_.push_back(a + Vector2{std::cos(t), std::sin(t)} * r);
    }
  } else {
    points_.insert(points_.end(), {a + nrm * r, b + nrm * r, b - nrm * r, a - nrm * r});
  }
  Color32 c = Color32::From(color);
  AddFan((a + b) * 0.5f, c, c);
  SubmitMesh(nullptr);
}

void DrawContext::DrawCircle(Vector2 center, float radius, Color color) { DrawCircle(center, radius, color, color); }

void DrawContext::DrawCircle(Vector2 center, float radius, Color centerColor, Color rimColor) {
  if (radius <= 0) return;
  int n = Segments(radius);
  points_.clear();
  for (int i = 0; i < n; ++i) {
    float t = 2 * Mathf::kPi * i / n;
    points_.push_back(center + Vector2{std::cos(t), std::sin(t)} * radius);
  }
  AddFan(center, Color32::From(centerColor), Color32::From(rimColor));
  SubmitMesh(nullptr);
}

void DrawContext::DrawRing(Vector2 center, float radius, float width, Color color) {
  if (radius <= 0 || width <= 0) return;
  int n = Segments(radius + width * 0.5f);
  // A width over twice the radius would make the inner radius negative; at zero the ring becomes a
  // full disc.
  float ro = radius + width * 0.5f, ri = std::max(0.0f, radius - width * 0.5f);
  Color32 c = Color32::From(color);
  verts_.clear();
  indices_.clear();
  for (int i = 0; i < n; ++i) {
    float t = 2 * Mathf::kPi * i / n;
    Vector2 u{std::cos(t), std::sin(t)};
    verts_.push_back({center + u * ro, c, {}});
    verts_.push_back({center + u * ri, c, {}});
  }
  for (int i = 0; i < n; ++i) {
    // Outer points have even indices and inner ones odd. The modulo joins the last pair to the
    // first: with n = 10, i = 9 gives a = 18 and b = 0.
    int a = 2 * i, b = 2 * ((i + 1) % n);
    indices_.insert(indices_.end(), {a, b, a + 1, a + 1, b, b + 1});
  }
  SubmitMesh(nullptr);
}

void DrawContext::DrawPolygon(const Vector2* points, int count, Color color) {
  if (count < 3) return;
  // The result is ignored on purpose of the fallback: indices_ is filled either way. Vertices are
  // then added in the order of `points`, so the indices fit them.
  TriangulatePolygon(points, count, indices_, work_);
  Color32 c = Color32::From(color);
  verts_.clear();
  for (int i = 0; i < count; ++i) verts_.push_back({points[i], c, {}});
  SubmitMesh(nullptr);
}

void DrawContext::DrawRect(const Rect& r, Color color) { DrawGradientRect(r, color, color); }

void DrawContext::DrawGradientRect(const Rect& r, Color top, Color bottom) {
  Color32 t = Color32::From(top), b = Color32::From(bottom);
  verts_.clear();
  indices_.clear();
  verts_.push_back({{r.x, r.y + r.h}, t, {0, 0}});
  verts_.push_back({{r.x + r.w, r.y + r.h}, t, {1, 0}});
  verts_.push_back({{r.x + r.w, r.y}, b, {1, 1}});
  verts_.push_back({{r.x, r.y}, b, {0, 1}});
  indices_.insert(indices_.end(), {0, 1, 2, 0, 2, 3});
  SubmitMesh(nullptr);
}

void DrawContext::DrawRoundedRect(const Rect& r, float radius, Color color) {
  // At most half the shorter side, so opposite corners can't overlap: a 100 by 40 rectangle with
  // radius 30 gets 20.
  radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) * 0.5f);
  if (radius <= 0) return DrawRect(r, color);
  int quarter = std::max(3, Segments(radius) / 4);
  points_.clear();
  const Vector2 centers[4] = {{r.x + r.w - radius, r.y + r.h - radius},
                              {r.x + radius, r.y + r.h - radius},
                              {r.x + radius, r.y + radius},
                              {r.x + r.w - radius, r.y + radius}};
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i <= quarter; ++i) {
      // Corner k covers the quarter turn starting at k * 90 degrees, counter-clockwise from the
      // upper right. The straight sides come from joining the end of one arc to the start of the
      // next.
      float t = Mathf::kPi * 0.5f * (k + float(i) / quarter);
      points_.push_back(centers[k] + Vector2{std::cos(t), std::sin(t)} * radius);
    }
  Color32 c = Color32::From(color);
  AddFan(r.Center(), c, c);
  SubmitMesh(nullptr);
}

namespace {
TextHAlign HAlign(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft: case TextAnchor::MiddleLeft: case TextAnchor::LowerLeft: return TextHAlign::Left;
    case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight: return TextHAlign::Right;
    default: return TextHAlign::Center;
  }
}
int VAlign(TextAnchor a) {  // 0 top, 1 middle, 2 bottom
  switch (a) {
    case TextAnchor::UpperLeft: case TextAnchor::UpperCenter: case TextAnchor::UpperRight: return 0;
    case TextAnchor::LowerLeft: case TextAnchor::LowerCenter: case TextAnchor::LowerRight: return 2;
    default: return 1;
  }
}
}  // namespace

// `scale` must be the pixels per unit the block was rasterised for. Dividing by it cancels the
// transform's scale: 120 pixels at scale 2 become 60 units, drawn 120 pixels wide again.
void DrawContext::TextBlock(const TextHandle& handle, Vector2 topLeft, float scale, Color color) {
  TexturedQuad q;
  if (!Quad(topLeft, {handle.width / scale, handle.height / scale}, q)) return;
  q.tint = Color32::From(color);
  backend_->DrawText(handle, q);
}

// Builds the same requests as DrawText, plain and then outlined, so that what is prepared matches
// what is drawn later; change the two together. Unlike DrawText it ignores the colour's alpha, so
// text still faded out is prepared too.
void DrawContext::PrepareText(std::string_view text, const Rect& box, const TextStyle& style) {
  if (!backend_->drawsPixels()) return;
  // Changing text is set from its atlas whatever it will say.
  if (text.empty() && style.changing) text = "0";
  const float scale = pixelsPerUnit();
  const int px = static_cast<int>(std::lround(style.size * scale));
  if (text.empty() || px < 2) return;
  TextRequest req{style.font, px, 0, text, style.wrap ? static_cast<int>(box.w * scale) : 0, HAlign(style.anchor),
                  style.changing};
  backend_->PrepareTextAhead(req);
  if (style.outlineWidth > 0) {
    req.outline = std::max(1, static_cast<int>(std::lround(style.outlineWidth * scale)));
    backend_->PrepareTextAhead(req);
  }
}

void DrawContext::PrepareTexture(const Texture& texture) {
  if (!backend_->drawsPixels()) return;
  texture.pixels();  // decoded on first use
  backend_->PrepareTexture(texture);
}

// Draws back to front: shadow, outline, then the text itself. Size and wrap width are converted to
// pixels for the backend, and the block size it returns is converted back to units for the
// alignment.
void DrawContext::DrawText(std::string_view text, const Rect& box, const TextStyle& style) {
  if (text.empty() || style.color.a <= 0) return;
  float scale = pixelsPerUnit();
  int px = static_cast<int>(std::lround(style.size * scale));
  if (px < 2) return;
  TextRequest req{style.font, px, 0, text, style.wrap ? static_cast<int>(box.w * scale) : 0, HAlign(style.anchor),
                  style.changing};
  TextHandle main = backend_->PrepareText(req);
  if (!main) return;
  const float w = main.width / scale, h = main.height / scale;
  float x = box.x, y = box.y + box.h;  // top-left of the block
  switch (req.align) {
    case TextHAlign::Left: break;
    case TextHAlign::Center: x = box.x + (box.w - w) * 0.5f; break;
    case TextHAlign::Right: x = box.x + box.w - w; break;
  }
  switch (VAlign(style.anchor)) {
    case 0: break;
    // y is the block's top edge: a height of 20 in a box from 0 to 40 gives 30, so the text spans
    // 30 down to 10.
    case 1: y = box.y + (box.h + h) * 0.5f; break;
    default: y = box.y + h; break;
  }
  if (style.shadowOffset.x != 0 || style.shadowOffset.y != 0) {
    Color sc = style.shadowColor;
    // Scaling by the text's alpha makes the shadow fade along with it.
    sc.a *= style.color.a;
    TextBlock(main, {x + style.shadowOffset.x, y + style.shadowOffset.y}, scale, sc);
  }
  if (style.outlineWidth > 0) {
    req.outline = std::max(1, static_cast<int>(std::lround(style.outlineWidth * scale)));
    TextHandle ring = backend_->PrepareText(req);
    if (ring) {
      Color oc = style.outlineColor;
      oc.a *= style.color.a;
      // The outlined glyphs grow on every side, so their block starts further left and higher by
      // the outline: 4 pixels at scale 2 shift it by 2 units.
      float o = req.outline / scale;
      TextBlock(ring, {x - o, y + o}, scale, oc);
    }
  }
  TextBlock(main, {x, y}, scale, style.color);
}

// Measures without wrapping, even if the style wraps. The pixel size is rounded under the current
// transform, so measure under the one used for drawing.
Vector2 DrawContext::MeasureText(std::string_view text, const TextStyle& style) {
  float scale = pixelsPerUnit();
  int px = static_cast<int>(std::lround(style.size * scale));
  if (text.empty() || px < 1 || scale <= 0) return {};
  TextHandle h = backend_->PrepareText({style.font, px, 0, text, 0, HAlign(style.anchor), style.changing});
  return {h.width / scale, h.height / scale};
}

// Bounds are rounded outwards to whole pixels: 10.3 to 20.2 becomes x = 10, w = 11. Minimum and
// maximum are taken because the transform may swap top and bottom.
void DrawContext::PushClip(const Rect& r) {
  Vector2 a = transform_.Apply({r.x, r.y}), b = transform_.Apply({r.x + r.w, r.y + r.h});
  RectInt clip{static_cast<int>(std::floor(std::min(a.x, b.x))), static_cast<int>(std::floor(std::min(a.y, b.y))), 0, 0};
  clip.w = static_cast<int>(std::ceil(std::max(a.x, b.x))) - clip.x;
  clip.h = static_cast<int>(std::ceil(std::max(a.y, b.y))) - clip.y;
  if (!clips_.empty()) {
    const RectInt& o = clips_.back();
    int x0 = std::max(clip.x, o.x), y0 = std::max(clip.y, o.y);
    int x1 = std::min(clip.x + clip.w, o.x + o.w), y1 = std::min(clip.y + clip.h, o.y + o.h);
    // Each stored clip is already cut by those around it, so only the last one matters. Rectangles
    // that don't meet give a size of zero, never a negative one.
    clip = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }
  clips_.push_back(clip);
  backend_->SetClip(&clips_.back());
}

// Restores the enclosing clip, or none after the outermost; an extra pop does nothing.
void DrawContext::PopClip() {
  if (clips_.empty()) return;
  clips_.pop_back();
  backend_->SetClip(clips_.empty() ? nullptr : &clips_.back());
}

}  // namespace tb
