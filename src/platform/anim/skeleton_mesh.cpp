/*
 * Turns a posed skeleton into one list of coloured triangles, plus a separate list of sprite
 * regions. Build empties the lists, walks the slots in order and passes each visible attachment to
 * AddShape, which picks the builder for its type. The builders append vertices already moved into
 * the target space, and indices that count from the start of the shared vertex list, so each notes
 * the list's size before it adds anything. Regions keep a pointer to their attachment, so the
 * skeleton's data must outlive the built mesh.
 */
#include "platform/anim/skeleton_mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/skeleton.h"

namespace tb {

namespace {

// Alpha at or below this is skipped; it is less than one step of an 8-bit channel (1/255, about
// 0.0039).
constexpr float kInvisible = 0.002f;

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The mean scale, from the change in area: stretching by 2 and 8 gives 4. The absolute value keeps
// mirrored matrices, whose determinant is negative, from breaking the root.
float ScaleOf(const Matrix2D& m) { return std::sqrt(std::fabs(m.Determinant())); }

// Points on a quarter turn per this many pixels of radius: round enough at any zoom, few
// triangles for small pieces.
int CircleSegments(float radiusPx) { return std::clamp(static_cast<int>(radiusPx * 0.7f) + 10, 10, 48); }

}  // namespace

void SkeletonMesh::Build(const Skeleton& skeleton, const Matrix2D& toTarget, Color tint, float pixelsPerUnit) {
  vertices_.clear();
  indices_.clear();
  regions_.clear();
  const auto& slots = skeleton.data().slots();
  const auto& pose = skeleton.pose().slots;
  const size_t n = slots.size();
  for (size_t i = 0; i < n;) {
    // A run of slots of one group: outlines of all of them, then the fills.
    size_t end = i + 1;
    // Only neighbouring slots form a run; the same group further on starts a new one. A slot
    // without a group is a run of its own.
    if (slots[i].group >= 0)
      while (end < n && slots[end].group == slots[i].group) ++end;
    // With slots 3 and 4 in one group the order is outline 3, outline 4, fill 3, fill 4, so no
    // outline crosses a neighbour's fill and the pieces look like one shape.
    for (int pass = 0; pass < 2; ++pass) {
      for (size_t k = i; k < end; ++k) {
        const Attachment* a = skeleton.GetAttachment(static_cast<int>(k));
        if (!a) continue;
        Color slotColor = Times(pose[k].color, tint);
        if (slotColor.a <= kInvisible) continue;
        // The bone's transform applies first, then the one to the target.
        Matrix2D m = toTarget * skeleton.boneWorld(slots[k].bone);
        bool outlinePass = pass == 0;
        AddShape(*a, m, Times(a->color, slotColor), Times(a->outlineColor, slotColor), outlinePass, pixelsPerUnit);
      }
    }
    i = end;
  }
}

void SkeletonMesh::AddShape(const Attachment& a, const Matrix2D& m, Color fill, Color outline, bool outlinePass,
                            float ppu) {
  if (outlinePass && (!a.hasOutline() || outline.a <= kInvisible)) return;
  // A see-through fill adds no triangles, though its outline was still drawn in the first pass.
  if (!outlinePass && fill.a <= kInvisible && a.type != AttachmentType::Region) return;
  const float grow = outlinePass ? a.outlineWidth : 0.0f;
  const Color c = outlinePass ? outline : fill;
  // Under an opaque fill the outline can be the whole grown shape; a see-through fill needs
  // a band, or the outline colour would show through it.
  const bool band = outlinePass && fill.a < 0.99f;
  switch (a.type) {
    case AttachmentType::Segment:
      // An inner size of -1 asks for a solid shape; zero or more asks for a ring.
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
        // The index count at this moment records where the region belongs among the triangles:
        // those before it come from earlier shapes.
        regions_.push_back({&a, m * local, fill, indices_.size()});
      }
      break;
  }
}

void SkeletonMesh::AddCapsule(Vector2 p1, Vector2 p2, float halfWidth, float innerHalfWidth, const Matrix2D& m,
                              Color c, float ppu) {
  Vector2 d = p2 - p1;
  float len = d.Magnitude();
  // A segment of no length gets an arbitrary direction and comes out as a circle.
  Vector2 dir = len > 1e-6f ? d / len : Vector2{1, 0};
  Vector2 nrm{-dir.y, dir.x};
  // Steps per round end. At 20 pixels CircleSegments gives 24, so half is 12 and the ring has 2 *
  // 13 = 26 points.
  int half = std::max(3, CircleSegments(halfWidth * ScaleOf(m) * ppu) / 2);
  const int ring = 2 * (half + 1);
  // Round end at p2 from +normal through +dir to -normal, then at p1 back to +normal.
  auto outline = [&](float w) {
    for (int end = 0; end < 2; ++end) {
      Vector2 p = end == 0 ? p2 : p1;
      float sign = end == 0 ? 1.0f : -1.0f;
      for (int k = 0; k <= half; ++k) {
        float t = Mathf::kPi * static_cast<float>(k) / static_cast<float>(half);
        Vector2 off = nrm * (std::cos(t) * sign) + dir * (std::sin(t) * sign);
        vertices_.push_back({m.Apply(p + off * w), c});
      }
    }
  };
  // Both rings have the same number of points in the same order, which AddStrip needs.
  if (innerHalfWidth >= 0) {
    const int outer = static_cast<int>(vertices_.size());
    outline(halfWidth);
    outline(innerHalfWidth);
    AddStrip(outer, outer + ring, ring);
    return;
  }
  // A fan around the middle works because a capsule is convex. The modulo below closes it back to
  // the first point.
  const int center = static_cast<int>(vertices_.size());
  vertices_.push_back({m.Apply((p1 + p2) * 0.5f), c});
  outline(halfWidth);
  for (int k = 0; k < ring; ++k) {
    indices_.push_back(center);
    indices_.push_back(center + 1 + k);
    indices_.push_back(center + 1 + (k + 1) % ring);
  }
}

void SkeletonMesh::AddCircle(Vector2 center, float radius, float innerRadius, const Matrix2D& m, Color c, float ppu) {
  // Taken from the outer radius and used for both rings, so their points pair up.
  int segs = CircleSegments(radius * ScaleOf(m) * ppu);
  auto ring = [&](float r) {
    for (int k = 0; k < segs; ++k) {
      float t = 2 * Mathf::kPi * static_cast<float>(k) / static_cast<float>(segs);
      vertices_.push_back({m.Apply(center + Vector2{std::cos(t), std::sin(t)} * r), c});
    }
  };
  if (innerRadius >= 0) {
    const int outer = static_cast<int>(vertices_.size());
    ring(radius);
    ring(innerRadius);
    AddStrip(outer, outer + segs, segs);
    return;
  }
  const int mid = static_cast<int>(vertices_.size());
  vertices_.push_back({m.Apply(center), c});
  ring(radius);
  for (int k = 0; k < segs; ++k) {
    indices_.push_back(mid);
    indices_.push_back(mid + 1 + k);
    indices_.push_back(mid + 1 + (k + 1) % segs);
  }
}

// `inner` and `outer` must match in size and order, as OffsetPolygon ensures.
void SkeletonMesh::AddBand(const std::vector<Vector2>& inner, const std::vector<Vector2>& outer, const Matrix2D& m,
                           Color c) {
  const int n = static_cast<int>(inner.size());
  const int o = static_cast<int>(vertices_.size());
  for (const Vector2& p : outer) vertices_.push_back({m.Apply(p), c});
  for (const Vector2& p : inner) vertices_.push_back({m.Apply(p), c});
  AddStrip(o, o + n, n);
}

// Joins two closed rings of n points with n quads, adding 6n indices. The last quad wraps round to
// point 0.
void SkeletonMesh::AddStrip(int outer, int inner, int n) {
  for (int k = 0; k < n; ++k) {
    int k2 = (k + 1) % n;
    indices_.insert(indices_.end(), {outer + k, outer + k2, inner + k, inner + k, outer + k2, inner + k2});
  }
}

void SkeletonMesh::AddPolygon(const std::vector<Vector2>& points, const std::vector<uint16_t>& triangles,
                              const Matrix2D& m, Color c) {
  // Triangle indices count from the polygon's own first point, so they are shifted by the vertices
  // already present.
  const int base = static_cast<int>(vertices_.size());
  for (const Vector2& p : points) vertices_.push_back({m.Apply(p), c});
  for (uint16_t t : triangles) indices_.push_back(base + t);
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
