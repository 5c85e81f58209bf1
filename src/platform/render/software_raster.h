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
#include <vector>

#include "platform/core/math.h"
#include "platform/render/bitmap.h"
#include "platform/render/render_backend.h"

namespace tb {

// Where the pixels go: rows of 32-bit pixels, one byte per channel at the given bit shifts
// (multiples of 8).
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
  // The whole target cleared to the colour before the first thing drawn on it, or never
  // when that is an opaque picture covering the whole target (a sky). FinishFrame clears a
  // frame that drew nothing.
  void ClearBeforeDrawing(Color32 color);
  // Quads whose pixels are kept now.
  int keptQuads() const {
    int n = 0;
    for (const PackedPicture& e : packed_) n += e.made;
    return n;
  }
  void FinishFrame() {
    FlushClear();
    ++frame_;
  }
  // Triangles, three indices each; vertex colours are interpolated across a triangle and
  // multiply the texel when a texture is given (uv 0..1, top-left origin).
  void DrawTriangles(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                     const Bitmap* texture);
  // A texture region on four corners (see TexturedQuad), multiplied by the tint. A nonzero
  // `content` names the picture and its version: an upright quad drawn again in the same
  // place with the same tint (HUD buttons, tiles) keeps its pixels tinted and in the
  // target's layout, so a frame costs a load and a blend per pixel. The pixels come out the
  // same either way.
  void DrawQuad(const Bitmap& texture, const TexturedQuad& quad, uint64_t content = 0);
  // An opaque picture stretched upright over many pixels (a sky), filtered smoothly. The
  // stretched pixels are kept while the picture (`content` names it and its version), its
  // place and its tint stay the same, so a steady frame only copies them.
  void DrawSmoothPicture(const Bitmap& texture, uint64_t content, const TexturedQuad& quad);

 private:
  void FlushClear() {
    if (clearPending_) ClearNow();
  }
  void ClearNow();
  void Triangle(const Vertex& a, const Vertex& b, const Vertex& c, const Bitmap* texture);
  void AxisAlignedQuad(const Bitmap& texture, const TexturedQuad& quad, uint64_t content);
  // Where a quad's pixels come from: its picture, tint and place on the target.
  struct PackedKey {
    uint64_t content = 0;
    Color32 tint;
    uint32_t layout = 0;
    int width = 0, height = 0;      // of the picture
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels covered, half-open
    int64_t ustart = 0, ustep = 0;  // texel columns
    float top = 0, height0 = 0, v0 = 0, v1 = 0;  // texel rows
    bool operator==(const PackedKey&) const = default;
  };
  // The quad's pixels tinted and in the target's layout, made on its second request with the
  // same key (a quad that moves or changes colour every frame never pays for them); null
  // otherwise.
  const uint32_t* Packed(const Bitmap& texture, const PackedKey& key, const int* columns);
  bool MakeRoom(size_t pixels);
  // A colour in the target's layout, opaque.
  uint32_t Pack(uint32_t r, uint32_t g, uint32_t b) const {
    return (r << target_.rShift) | (g << target_.gShift) | (b << target_.bShift) | opaque_;
  }

  struct Stretched {
    uint64_t content = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels covered, half-open
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0, left = 0, top = 0, width = 0, height = 0;
    Color32 tint;
    uint32_t layout = 0;
    std::vector<uint32_t> pixels;  // in the target's layout
    // Per target column: the two texel columns around its centre and the weight between.
    std::vector<int> colA, colB;
    std::vector<float> colF;
  };

  // Tinted quads live in one block reserved with the target, so making one allocates
  // nothing; when it is full, pictures unused for a few frames are dropped and the rest
  // moved down.
  struct PackedPicture {
    PackedKey key;
    size_t offset = 0;
    bool made = false;  // false: asked for once, no pixels yet
    int64_t lastUsed = 0;
  };
  static constexpr int kPackedSlots = 192;
  static constexpr size_t kPackedPixels = size_t{1} << 20;
  PackedPicture packed_[kPackedSlots];
  std::vector<uint32_t> packedPixels_;
  size_t packedEnd_ = 0;
  uint32_t packedKeep_ = 0, packedAlphaShift_ = 0;  // bits of a packed texel kept in the blend, and where its alpha is
  bool packable_ = false;
  int64_t frame_ = 0;

  RasterTarget target_;
  Stretched stretched_;
  std::vector<int> columns_;  // texel column per pixel column of the quad being filled
  bool clearPending_ = false;
  Color32 clearColor_;
  uint32_t opaque_ = 0;  // the alpha byte at 255, when the target has one
  int clipX0_ = 0, clipY0_ = 0, clipX1_ = 0, clipY1_ = 0;  // half-open
};

}  // namespace tb
