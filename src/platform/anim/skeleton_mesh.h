#pragma once
// SkeletonMesh: the triangles that draw a posed skeleton: every slot's attachment in draw
// order, outlines under fills (for a slot group, all outlines of the group first), colours
// multiplied by the slot colour and a tint. Sprite regions are not triangles; they are listed
// with the place in the triangle list where they must be drawn. Rebuilding reuses the
// buffers, so a steady animation allocates nothing.

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace tb {

class Skeleton;
struct Attachment;

struct MeshVertex {
  Vector2 position;  // target space (world, or interface pixels)
  Color color;
};

class SkeletonMesh {
 public:
  struct RegionDraw {
    const Attachment* attachment;
    Matrix2D transform;  // region space (unit square centred on 0) to target space
    Color color;
    size_t firstIndex;   // draw the triangles before this index first
  };

  // Rebuilds from the skeleton's current pose. `toTarget` maps skeleton space to the target
  // space; `pixelsPerUnit` (target units to pixels) sets how finely curves are cut.
  void Build(const Skeleton& skeleton, const Matrix2D& toTarget, Color tint, float pixelsPerUnit);

  const std::vector<MeshVertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }
  const std::vector<RegionDraw>& regions() const { return regions_; }
  size_t triangleCount() const { return indices_.size() / 3; }
  // Bounds of every vertex in target space (w = h = 0 when empty).
  Rect bounds() const;

 private:
  void AddShape(const Attachment& a, const Matrix2D& m, Color fill, Color outline, bool outlinePass, float ppu);
  // With an inner size of 0 or more, only the band between the two outlines.
  void AddCapsule(Vector2 p1, Vector2 p2, float halfWidth, float innerHalfWidth, const Matrix2D& m, Color c, float ppu);
  void AddCircle(Vector2 center, float radius, float innerRadius, const Matrix2D& m, Color c, float ppu);
  void AddBand(const std::vector<Vector2>& inner, const std::vector<Vector2>& outer, const Matrix2D& m, Color c);
  void AddStrip(int outer, int inner, int n);
  void AddPolygon(const std::vector<Vector2>& points, const std::vector<uint16_t>& triangles, const Matrix2D& m, Color c);

  std::vector<MeshVertex> vertices_;
  std::vector<int> indices_;
  std::vector<RegionDraw> regions_;
};

}  // namespace tb
