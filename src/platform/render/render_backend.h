#pragma once
// RenderBackend: what actually puts pixels somewhere. Everything a backend receives is in
// output pixels with the origin at the top-left corner, y down. Two implementations: the SDL
// renderer (a window, or a software surface for offscreen pictures) and the headless one,
// which draws nothing but counts what it was asked to draw.

#include <cstdint>
#include <string_view>

#include "platform/core/math.h"
#include "platform/render/bitmap.h"

namespace tb {

class Texture;

// One mesh vertex: position in pixels (after DrawContext's transform), colour, and texture
// coordinates 0..1 (top-left origin). Same layout as the SDL vertex, so meshes go through
// without copying.
struct Vertex {
  Vector2 position;
  Color32 color;
  Vector2 uv;
};

// A texture region placed on four corners in pixels: the picture's top-left, top-right,
// bottom-right, bottom-left. An axis-aligned or rotated rectangle (also mirrored) is drawn
// as a copy, anything else as two triangles.
struct TexturedQuad {
  Vector2 corners[4];
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  Color32 tint;
};

enum class TextHAlign { Left, Center, Right };

struct TextRequest {
  std::string_view font;  // path under the assets folder
  int pixelSize = 16;
  int outline = 0;        // > 0: the glyphs grown by this many pixels (drawn behind the text)
  std::string_view text;  // UTF-8; '\n' breaks lines
  int wrapWidth = 0;      // pixels; 0 = no wrapping
  TextHAlign align = TextHAlign::Left;  // of the lines within the block
  // Text that changes often (a clock, a counter): a backend may set a single line of it
  // from glyphs made once per font, size and outline, so a new value costs no rasterising.
  bool changing = false;
};

// A rasterised text block kept by the backend for a while after its last use.
struct TextHandle {
  uint64_t key = 0;
  int width = 0, height = 0;
  explicit operator bool() const { return key != 0; }
};

struct RenderStats {
  int quads = 0;
  int meshes = 0;
  int triangles = 0;
  int texts = 0;
  void Reset() { *this = {}; }
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual const char* name() const = 0;
  virtual bool drawsPixels() const = 0;
  virtual Vector2Int outputSize() const = 0;

  virtual void BeginFrame(Color clear) = 0;
  virtual void DrawGeometry(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                            int indexCount) = 0;
  virtual void DrawQuad(const Texture& texture, const TexturedQuad& quad) = 0;
  // Rasterises (or finds in the cache) a text block; a handle with the block's size in pixels.
  virtual TextHandle PrepareText(const TextRequest& request) = 0;
  virtual void DrawText(const TextHandle& text, const TexturedQuad& quad) = 0;
  // Text of something not shown yet (a panel, a banner): made now and kept until it is
  // drawn, so its first frame on screen rasterises and allocates nothing. Changing text gets
  // its whole glyph atlas.
  virtual TextHandle PrepareTextAhead(const TextRequest& request) { return PrepareText(request); }
  // A picture to be drawn later, its pixels already decoded: copied wherever the backend
  // draws from (a GPU texture).
  virtual void PrepareTexture(const Texture&) {}
  // Clips what follows to a rectangle of pixels; null clears the clip.
  virtual void SetClip(const RectInt* clip) = 0;
  // Finishes the frame (shows it in a window).
  virtual void EndFrame() = 0;
  // The frame drawn so far; false when this backend keeps no pixels.
  virtual bool ReadPixels(Bitmap& out) = 0;

  RenderStats& stats() { return stats_; }

 protected:
  RenderStats stats_;
};

}  // namespace tb
