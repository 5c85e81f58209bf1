#pragma once
// SkeletonMesh: the triangles that draw a posed skeleton: every slot's attachment in draw
// order, outlines under fills (for a slot group, all outlines of the group first), colours
// multiplied by the slot colour and a tint. Sprite regions are not triangles; they are listed
// with the place in the triangle list where they must be drawn. Rebuilding reuses the
// buffers, so a steady animation allocates nothing.

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/render_backend.h"

namespace tb {

class Skeleton;
struct Attachment;

class SkeletonMesh {
 public:
  struct RegionDraw {
    const Attachment* attachment;
    Matrix2D transform;  // region space (unit square centred on 0) to target space
    Color color;
    size_t firstIndex;   // draw the triangles before this index first
  };
  // Consecutive triangles that are all opaque or all see-through (a renderer may fill
  // opaque ones without blending, much faster in software). A run's indices count from its
  // first vertex; it ends where the next begins.
  struct Run {
    size_t firstVertex;
    size_t firstIndex;
    bool opaque;
  };

  // Rebuilds from the skeleton's current pose. `toTarget` maps skeleton space to the target
  // space; `pixelsPerUnit` (target units to pixels) sets how finely curves are cut.
  void Build(const Skeleton& skeleton, const Matrix2D& toTarget, Color tint, float pixelsPerUnit);

  // Positions in target space (world, or a widget's own space).
  const std::vector<Vertex>& vertices() const { return vertices_; }
  // Three per triangle, counted from the first vertex of the triangle's run.
  const std::vector<int>& indices() const { return indices_; }
  const std::vector<RegionDraw>& regions() const { return regions_; }
  const std::vector<Run>& runs() const { return runs_; }
  size_t triangleCount() const { return indices_.size() / 3; }
  // Room for three times the mesh just built, so the poses of play (a swing reaching out, a
  // fall) grow no list mid-frame.
  void ReserveRoom();
  // Bounds of every vertex in target space (w = h = 0 when empty).
  Rect bounds() const;

 private:
  void StartShape(Color32 c);
  void AddShape(const Attachment& a, const Matrix2D& m, Color fill, Color outline, bool outlinePass, float ppu);
  // With an inner size of 0 or more, only the band between the two outlines.
  void AddCapsule(Vector2 p1, Vector2 p2, float halfWidth, float innerHalfWidth, const Matrix2D& m, Color32 c, float ppu);
  void AddCircle(Vector2 center, float radius, float innerRadius, const Matrix2D& m, Color32 c, float ppu);
  void AddBand(const std::vector<Vector2>& inner, const std::vector<Vector2>& outer, const Matrix2D& m, Color32 c);
  void AddStrip(int outer, int inner, int n);
  void AddPolygon(const std::vector<Vector2>& points, const std::vector<uint16_t>& triangles, const Matrix2D& m, Color32 c);

  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<RegionDraw> regions_;
  std::vector<const Attachment*> shown_;  // per slot, this build
  std::vector<Run> runs_;
  bool newRun_ = true;
};

}  // namespace tb
