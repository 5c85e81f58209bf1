#pragma once
// SoftwareRaster: fills triangles and textured quads straight into 32-bit pixels in memory
// (the software renderer's target), blending source over destination by the source alpha.
// It allocates nothing, so a steady software frame does not either (the SDL software path
// makes a scratch surface for every blended triangle, turned sprite and scaled picture
// that crosses the edge).
//
// A pixel is filled when its centre (half-pixel coordinates) is inside the shape; edges are
// found from their endpoints in top-to-bottom order, so two triangles sharing an edge never
// fill a pixel twice nor leave a gap. Textures are sampled at the nearest texel.

#include <cstdint>

#include "platform/core/math.h"
#include "platform/render/bitmap.h"
#include "platform/render/render_backend.h"

namespace tb {

// Where the pixels go: rows of 32-bit pixels whose channels sit at the given bit shifts.
struct RasterTarget {
  uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  int pitch = 0;  // pixels from one row to the next
  int rShift = 16, gShift = 8, bShift = 0;
  int aShift = 24;  // -1: the target has no alpha channel
};

class SoftwareRaster {
 public:
  // The target for what follows; clears the clip.
  void SetTarget(const RasterTarget& target);
  const RasterTarget& target() const { return target_; }
  bool hasTarget() const { return target_.pixels != nullptr; }
  // Only pixels inside `clip` are touched; null: the whole target.
  void SetClip(const RectInt* clip);

  // Every pixel of the clip set to the colour (opaque).
  void Clear(Color32 color);
  // Triangles, three indices each; vertex colours are interpolated across a triangle and
  // multiply the texel when a texture is given (uv 0..1, top-left origin).
  void DrawTriangles(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                     const Bitmap* texture);
  // A texture region on four corners (see TexturedQuad), multiplied by the tint.
  void DrawQuad(const Bitmap& texture, const TexturedQuad& quad);

 private:
  void Triangle(const Vertex& a, const Vertex& b, const Vertex& c, const Bitmap* texture);
  void AxisAlignedQuad(const Bitmap& texture, const TexturedQuad& quad);
  inline void Blend(uint32_t* p, uint32_t r, uint32_t g, uint32_t b, uint32_t a) const;

  RasterTarget target_;
  int clipX0_ = 0, clipY0_ = 0, clipX1_ = 0, clipY1_ = 0;  // half-open
};

}  // namespace tb
