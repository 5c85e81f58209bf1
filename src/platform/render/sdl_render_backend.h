#pragma once
// The SDL renderer backend: draws into a window (accelerated, software when no GPU is
// there) or into a surface in memory with the software renderer (offscreen pictures and
// benchmarks: no window, no video device). Keeps GPU copies of textures by texture id and a
// cache of rasterised text blocks, dropped some frames after their last use.
//
// With the software renderer everything is filled by our own SoftwareRaster straight into
// the renderer's target (the window's surface or the offscreen one): it allocates nothing
// per frame and turns sprites quickly, where SDL's software path makes scratch surfaces.
//
// Text marked as changing (a clock, counters) is set, when it is one line of printable
// ASCII, from a glyph atlas made whole on the first use of its font, size and outline: a new
// value is a row of glyph quads, with no rasterising and no allocation. Text prepared ahead
// (PrepareTextAhead) is kept until it is drawn, for some minutes at most.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/render_backend.h"
#include "platform/render/software_raster.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace tb {

class SdlRenderBackend final : public RenderBackend {
 public:
  // A renderer for the window (which must outlive the backend). Null and `error` on failure.
  // Accelerated unless `software`, SDL_RENDER_DRIVER names none and the machine has no
  // graphics device (then OpenGL would be a CPU rasteriser, slower to start and to draw).
  static std::unique_ptr<SdlRenderBackend> ForWindow(SDL_Window* window, bool software, std::string* error = nullptr);
  static std::unique_ptr<SdlRenderBackend> Offscreen(int width, int height, std::string* error = nullptr);
  // A graphics device node exists (Linux: /dev/dri); elsewhere always true.
  static bool HasGpu();
  // Whether the font file opens as a font (no window or renderer needed); false with the
  // reason in `error` for a damaged or missing file.
  static bool CanOpenFont(const std::string& file, std::string* error = nullptr);
  ~SdlRenderBackend() override;

  const char* name() const override { return name_.c_str(); }
  bool drawsPixels() const override { return true; }
  Vector2Int outputSize() const override;

  void BeginFrame(Color clear) override;
  void DrawGeometry(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                    int indexCount) override;
  void DrawQuad(const Texture& texture, const TexturedQuad& quad) override;
  TextHandle PrepareText(const TextRequest& request) override;
  TextHandle PrepareTextAhead(const TextRequest& request) override;
  void PrepareTexture(const Texture& texture) override;
  void DrawText(const TextHandle& text, const TexturedQuad& quad) override;
  void SetClip(const RectInt* clip) override;
  void EndFrame() override;
  bool ReadPixels(Bitmap& out) override;

  SDL_Renderer* renderer() const { return renderer_; }
  // Presents in step with the display when `on` and the driver can; false when it cannot
  // (a software renderer), and the caller paces the frames itself.
  bool SetVSync(bool on);
  size_t cachedTexts() const { return texts_.size(); }
  size_t glyphAtlases() const { return atlases_.size(); }

 private:
  SdlRenderBackend() = default;
  bool Init(std::string* error);
  SDL_Texture* Upload(const Texture& texture);
  TTF_Font* Font(std::string_view path, int pixelSize, int outline);
  void Copy(SDL_Texture* texture, int width, int height, const TexturedQuad& quad);
  void RefreshSize() const;
  // The software renderer's target as raster pixels, when it is one we can fill (32-bit).
  bool AttachRaster();

  struct Gpu {
    SDL_Texture* texture = nullptr;
    uint32_t version = 0;
    uint32_t scannedVersion = 0;  // of `opaque`
    bool opaque = false;          // every pixel fully opaque
  };
  bool IsOpaque(const Texture& texture);
  struct FontEntry {
    std::string path;
    int size, outline;
    TTF_Font* font;
  };
  struct TextEntry {
    std::string text, font;
    int size = 0, outline = 0, wrap = 0, align = 0;
    SDL_Texture* texture = nullptr;
    Bitmap pixels;  // instead of the texture when the raster draws
    int width = 0, height = 0;
    int64_t lastUsed = 0;
    uint64_t serial = 0;  // names its pixels to the raster
  };

  // The printable ASCII glyphs of one font, size and outline, each as SDL_ttf renders it
  // alone (all made with the atlas): a cell as high as the font's line,
  // the pen at `origin` pixels from its left.
  static constexpr int kFirstGlyph = 32, kLastGlyph = 126, kGlyphs = kLastGlyph - kFirstGlyph + 1;
  struct Glyph {
    int x = 0, y = 0, w = 0, h = 0;  // its picture in the atlas
    int origin = 0;                  // pen position within the cell
    int advance = 0;                 // 1/64 pixel
    int state = 0;                   // 0 not made, 1 made, -1 cannot be made
  };
  struct GlyphAtlas {
    std::string font;
    int size = 0, outline = 0;
    bool ok = false;
    TTF_Font* ttf = nullptr;
    int height = 0;
    Glyph glyphs[kGlyphs];
    int kerning[kGlyphs][kGlyphs];
    SDL_Texture* texture = nullptr;
    Bitmap pixels;
    uint64_t serial = 0;  // names its pixels to the raster (they never change once made)
  };
  // A line set from an atlas, kept in a ring of slots for the frames between its
  // preparation and its drawing; the handle names slot and generation.
  static constexpr int kRunSlots = 512, kRunChars = 64;
  struct GlyphRun {
    uint32_t generation = 0;
    int atlas = -1;
    int length = 0;
    int width = 0, height = 0;
    int pens[kRunChars];  // cell left of each glyph in the block, pixels
    char text[kRunChars];
  };
  GlyphAtlas* Atlas(std::string_view font, int pixelSize, int outline, int* index);
  bool BuildAtlas(GlyphAtlas& atlas, TTF_Font* font);
  // A glyph's metrics, and its picture (null when it has no ink or cannot be made).
  SDL_Surface* MakeGlyph(GlyphAtlas& atlas, int index);
  static constexpr int kUnknownKerning = -(1 << 30);
  static int Kerning(GlyphAtlas& atlas, int left, int right);
  TextHandle PrepareRun(const TextRequest& request);
  void DrawRun(const GlyphRun& run, const TexturedQuad& quad);

  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // offscreen target, owned
  SDL_Window* window_ = nullptr;    // not owned
  std::string name_;
  bool ttf_ = false;
  std::vector<Gpu> gpu_;
  std::vector<FontEntry> fonts_;
  std::vector<std::string> missingFonts_;
  std::unordered_map<uint64_t, TextEntry> texts_;
  std::vector<uint64_t> evict_;
  std::vector<std::unique_ptr<GlyphAtlas>> atlases_;
  std::vector<GlyphRun> runs_;
  uint32_t nextRun_ = 0;
  std::string scratch_;
  std::vector<uint8_t> convert_;
  uint32_t textureFormat_ = 0;
  bool software_ = false;
  bool direct_ = false;  // this frame fills through raster_
  SoftwareRaster raster_;
  mutable Vector2Int size_{};
  int64_t frame_ = 0;
  uint64_t nextSerial_ = 0;  // for text blocks and atlases: their pixels' names, apart from textures'
};

}  // namespace tb
