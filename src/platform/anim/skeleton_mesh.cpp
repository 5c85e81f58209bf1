#include "platform/anim/skeleton_mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/skeleton.h"

namespace tb {

namespace {

constexpr float kInvisible = 0.002f;
constexpr int kMaxSegments = 80;

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The mean scale, from the change in area: stretching by 2 and 8 gives 4. The absolute value keeps
// mirrored matrices, whose determinant is negative, from breaking the root.
float ScaleOf(const Matrix2D& m) { return std::sqrt(std::fabs(m.Determinant())); }

// Sides of a circle whose edges stray at most about half a pixel from the true curve:
// round at any zoom, and few triangles for small pieces (the software renderer pays per
// triangle). Looked up by radius in half pixels.
int CircleSegments(float radiusPx) {
  constexpr int kSteps = 512;
  static const std::vector<uint8_t> table = [] {
    std::vector<uint8_t> t(kSteps);
    constexpr double kTolerance = 0.6;
    for (int i = 0; i < kSteps; ++i) {
      double r = (i + 1) * 0.5;
      int n = r <= kTolerance * 2 ? 6 : static_cast<int>(std::ceil(3.14159265358979 / std::acos(1 - kTolerance / r)));
      t[static_cast<size_t>(i)] = static_cast<uint8_t>(std::clamp(n, 6, kMaxSegments / 2));
    }
    return t;
  }();
  int i = static_cast<int>(radiusPx * 2);
  return table[static_cast<size_t>(std::clamp(i, 0, kSteps - 1))];
}

// Unit vectors at k/n of a full turn, for every n up to kMaxSegments, made once.
const Vector2* UnitCircle(int n) {
  static const std::vector<std::vector<Vector2>> table = [] {
    std::vector<std::vector<Vector2>> t(kMaxSegments + 1);
    for (int n = 1; n <= kMaxSegments; ++n)
      for (int k = 0; k <= n; ++k) {
        double a = 2 * 3.14159265358979323846 * k / n;
        t[static_cast<size_t>(n)].push_back({static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))});
      }
    return t;
  }();
  return table[static_cast<size_t>(n)].data();
}

}  // namespace

void SkeletonMesh::Build(const Skeleton& skeleton, const Matrix2D& toTarget, Color tint, float pixelsPerUnit) {
  vertices_.clear();
  indices_.clear();
  regions_.clear();
  runs_.clear();
  newRun_ = true;
  const auto& slots = skeleton.data().slots();
  const auto& pose = skeleton.pose().slots;
  const size_t n = slots.size();
  shown_.resize(n);
  for (size_t k = 0; k < n; ++k) shown_[k] = skeleton.GetAttachment(static_cast<int>(k));
  for (size_t i = 0; i < n;) {
    // A run of slots of one group: outlines of all of them, then the fills.
    size_t end = i + 1;
    if (slots[i].group >= 0)
      while (end < n && slots[end].group == slots[i].group) ++end;
    for (int pass = 0; pass < 2; ++pass) {
      for (size_t k = i; k < end; ++k) {
        const Attachment* a = shown_[k];
        if (!a) continue;
        Color slotColor = Times(pose[k].color, tint);
        if (slotColor.a <= kInvisible) continue;
        Matrix2D m = toTarget * skeleton.boneWorld(slots[k].bone);
        bool outlinePass = pass == 0;
        AddShape(*a, m, Times(a->color, slotColor), Times(a->outlineColor, slotColor), outlinePass, pixelsPerUnit);
      }
    }
    i = end;
  }
  // Indices count from their run's first vertex, so each run can be drawn on its own.
  for (size_t r = 0; r < runs_.size(); ++r) {
    const size_t endIndex = r + 1 < runs_.size() ? runs_[r + 1].firstIndex : indices_.size();
    const int base = static_cast<int>(runs_[r].firstVertex);
    for (size_t k = runs_[r].firstIndex; k < endIndex; ++k) indices_[k] -= base;
  }
}

void SkeletonMesh::ReserveRoom() {
  vertices_.reserve(3 * vertices_.size());
  indices_.reserve(3 * indices_.size());
  regions_.reserve(3 * regions_.size() + 4);
  runs_.reserve(3 * runs_.size() + 4);
}

void SkeletonMesh::StartShape(Color32 c) {
  const bool opaque = c.a == 255;
  if (newRun_ || runs_.empty() || runs_.back().opaque != opaque) runs_.push_back({vertices_.size(), indices_.size(), opaque});
  newRun_ = false;
}

void SkeletonMesh::AddShape(const Attachment& a, const Matrix2D& m, Color fill, Color outline, bool outlinePass,
                            float ppu) {
  if (outlinePass && (!a.hasOutline() || outline.a <= kInvisible)) return;
  if (!outlinePass && fill.a <= kInvisible && a.type != AttachmentType::Region) return;
  const float grow = outlinePass ? a.outlineWidth : 0.0f;
  const Color32 c = Color32::From(outlinePass ? outline : fill);
  if (a.type != AttachmentType::Region) StartShape(c);
  // Under an opaque fill the outline can be the whole grown shape; a see-through fill needs
  // a band, or the outline colour would show through it.
  const bool band = outlinePass && fill.a < 0.99f;
  switch (a.type) {
    case AttachmentType::Segment:
      AddCapsule(a.a, a.b, a.width * 0.5f + grow, band ? a.width * 0.5f : -1.0f, m, c, ppu);
      break;
    case AttachmentType::Circle:
      AddCircle(a.center, a.radius + grow, band ? a.radius : -1.0f, m, c, ppu);
      break;
    case AttachmentType::Polygon:
      if (band) AddBand(a.points, a.outlinePoints, m, c);
      else AddPolygon(outlinePass ? a.outlinePoints : a.points, a.triangles, m, c);
      break;
    case AttachmentType::Region:
      if (outlinePass) break;
      {
        Matrix2D local = Matrix2D::TRS(a.center, a.rotation, a.size);
        regions_.push_back({&a, m * local, fill, indices_.size()});
        newRun_ = true;  // triangles after the sprite draw after it
      }
      break;
  }
}

void SkeletonMesh::AddCapsule(Vector2 p1, Vector2 p2, float halfWidth, float innerHalfWidth, const Matrix2D& m,
                              Color32 c, float ppu) {
  Vector2 d = p2 - p1;
  float len = d.Magnitude();
  Vector2 dir = len > 1e-6f ? d / len : Vector2{1, 0};
  Vector2 nrm{-dir.y, dir.x};
  int half = std::max(2, CircleSegments(halfWidth * ScaleOf(m) * ppu) / 2);
  const int ring = 2 * (half + 1);
  // Round end at p2 from +normal through +dir to -normal, then at p1 back to +normal.
  const Vector2* unit = UnitCircle(2 * half);  // k = 0..half: a half turn
  // Writes one outline of `ring` points: the round end at p2 from +normal through +dir to
  // -normal, then the one at p1 back to +normal.
  auto outline = [&](Vertex* out, float w) {
    for (int end = 0; end < 2; ++end) {
      Vector2 p = end == 0 ? p2 : p1;
      float sign = end == 0 ? w : -w;
      for (int k = 0; k <= half; ++k) {
        Vector2 off = nrm * (unit[k].x * sign) + dir * (unit[k].y * sign);
        *out++ = {m.Apply(p + off), c, {}};
      }
    }
  };
  const int first = static_cast<int>(vertices_.size());
  if (innerHalfWidth >= 0) {
    vertices_.resize(static_cast<size_t>(first + 2 * ring));
    outline(&vertices_[static_cast<size_t>(first)], halfWidth);
    outline(&vertices_[static_cast<size_t>(first + ring)], innerHalfWidth);
    AddStrip(first, first + ring, ring);
    return;
  }
  // Each round end fans from its own centre and a quad joins them: the same number of
  // triangles as one fan from the middle, with much smaller ones (cheaper to fill).
  vertices_.resize(static_cast<size_t>(first + ring + 2));
  outline(&vertices_[static_cast<size_t>(first)], halfWidth);
  const int c2 = first + ring, c1 = c2 + 1;
  vertices_[static_cast<size_t>(c2)] = {m.Apply(p2), c, {}};
  vertices_[static_cast<size_t>(c1)] = {m.Apply(p1), c, {}};
  const int r2 = first, r1 = first + half + 1;
  const size_t at = indices_.size();
  indices_.resize(at + static_cast<size_t>(6 * half + 6));
  int* ix = &indices_[at];
  for (int k = 0; k < half; ++k) {
    *ix++ = c2, *ix++ = r2 + k, *ix++ = r2 + k + 1;
    *ix++ = c1, *ix++ = r1 + k, *ix++ = r1 + k + 1;
  }
  *ix++ = r2, *ix++ = r2 + half, *ix++ = r1;
  *ix++ = r2, *ix++ = r1, *ix++ = r1 + half;
}

void SkeletonMesh::AddCircle(Vector2 center, float radius, float innerRadius, const Matrix2D& m, Color32 c, float ppu) {
  const int segs = CircleSegments(radius * ScaleOf(m) * ppu);
  const Vector2* unit = UnitCircle(segs);
  auto ring = [&](Vertex* out, float r) {
    for (int k = 0; k < segs; ++k) *out++ = {m.Apply(center + unit[k] * r), c, {}};
  };
  const int first = static_cast<int>(vertices_.size());
  if (innerRadius >= 0) {
    vertices_.resize(static_cast<size_t>(first + 2 * segs));
    ring(&vertices_[static_cast<size_t>(first)], radius);
    ring(&vertices_[static_cast<size_t>(first + segs)], innerRadius);
    AddStrip(first, first + segs, segs);
    return;
  }
  vertices_.resize(static_cast<size_t>(first + 1 + segs));
  vertices_[static_cast<size_t>(first)] = {m.Apply(center), c, {}};
  ring(&vertices_[static_cast<size_t>(first + 1)], radius);
  const size_t at = indices_.size();
  indices_.resize(at + static_cast<size_t>(3 * segs));
  int* ix = &indices_[at];
  for (int k = 0; k < segs; ++k) *ix++ = first, *ix++ = first + 1 + k, *ix++ = first + 1 + (k + 1) % segs;
}

void SkeletonMesh::AddBand(const std::vector<Vector2>& inner, const std::vector<Vector2>& outer, const Matrix2D& m,
                           Color32 c) {
  const int n = static_cast<int>(inner.size());
  const int o = static_cast<int>(vertices_.size());
  for (const Vector2& p : outer) vertices_.push_back({m.Apply(p), c, {}});
  for (const Vector2& p : inner) vertices_.push_back({m.Apply(p), c, {}});
  AddStrip(o, o + n, n);
}

void SkeletonMesh::AddStrip(int outer, int inner, int n) {
  const size_t at = indices_.size();
  indices_.resize(at + static_cast<size_t>(6 * n));
  int* ix = &indices_[at];
  for (int k = 0; k < n; ++k) {
    int k2 = (k + 1) % n;
    *ix++ = outer + k, *ix++ = outer + k2, *ix++ = inner + k;
    *ix++ = inner + k, *ix++ = outer + k2, *ix++ = inner + k2;
  }
}

void SkeletonMesh::AddPolygon(const std::vector<Vector2>& points, const std::vector<uint16_t>& triangles,
                              const Matrix2D& m, Color32 c) {
  const int base = static_cast<int>(vertices_.size());
  vertices_.resize(vertices_.size() + points.size());
  Vertex* v = &vertices_[static_cast<size_t>(base)];
  for (const Vector2& p : points) *v++ = {m.Apply(p), c, {}};
  const size_t at = indices_.size();
  indices_.resize(at + triangles.size());
  int* ix = &indices_[at];
  for (uint16_t t : triangles) *ix++ = base + t;
}

// Measured in target space from the vertices alone; regions add none. Without vertices the result
// is a default Rect.
Rect SkeletonMesh::bounds() const {
  if (vertices_.empty()) return {};
  float x0 = vertices_[0].position.x, x1 = x0, y0 = vertices_[0].position.y, y1 = y0;
  for (const auto& v : vertices_) {
    x0 = std::min(x0, v.position.x);
    x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y);
    y1 = std::max(y1, v.position.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace tb
