#include "platform/render/sdl_render_backend.h"

#include <filesystem>

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/render/text_style.h"
#include "platform/render/texture.h"

namespace tb {

// DrawGeometry reinterprets Vertex arrays as SDL_Vertex, so the build has to stop if the two
// layouts ever differ.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, uv) == offsetof(SDL_Vertex, tex_coord));

namespace {

// How many frames a text block stays cached after its last use, and the most kept.
constexpr int64_t kTextKeepFrames = 240;
constexpr int64_t kEvictEveryFrames = 30;
// Text prepared ahead waits this long for its first drawing (five minutes at 60 a second).
constexpr int64_t kTextHoldFrames = 60 * 60 * 5;
constexpr size_t kTextMaxEntries = 1024;
// Pictures covering at least this many pixels are stretched smoothly by the raster.
constexpr float kSmoothArea = 256.0f * 256.0f;
// The most glyph atlases kept (one per font, size and outline of changing text).
constexpr size_t kMaxAtlases = 32;

// Handles of glyph runs carry this bit (block keys never do), the generation and the slot.
constexpr uint64_t kRunKey = uint64_t{1} << 63;
// Pixels the backend makes itself (text blocks, glyph atlases) are named to the raster
// apart from textures, whose names are their id and version.
constexpr uint64_t kPixelsKey = uint64_t{1} << 63;

// One FNV-1a run over n bytes. The running hash comes in as h, so several fields can be chained
// into one key.
uint64_t Fnv(uint64_t h, const void* data, size_t n) {
  auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

uint64_t TextKey(const TextRequest& r) {
  uint64_t h = 1469598103934665603ull;
  h = Fnv(h, r.font.data(), r.font.size());
  int nums[4] = {r.pixelSize, r.outline, r.wrapWidth, static_cast<int>(r.align)};
  h = Fnv(h, nums, sizeof nums);
  h = Fnv(h, r.text.data(), r.text.size());
  h &= ~kRunKey;
  return h ? h : 1;
}

// A rectangle, maybe turned or mirrored (drawn as a copy), rather than any four corners.
bool IsRectangle(const TexturedQuad& q) {
  // The two edges leaving the top-left corner must be perpendicular, within about 0.06 degrees.
  // The tolerance scales with the edge lengths, so it holds for small and large quads alike. An
  // edge of zero length also passes.
  const Vector2 u = q.corners[1] - q.corners[0], v = q.corners[3] - q.corners[0];
  return std::fabs(Vector2::Dot(u, v)) <= 1e-3f * u.Magnitude() * v.Magnitude();
}

}  // namespace

bool SdlRenderBackend::HasGpu() {
#ifdef __linux__
  // Without a device node the only OpenGL is Mesa's CPU rasteriser: it draws our frames no
  // faster than SDL's software renderer (slower on few cores) and costs ~60 ms to start.
  std::error_code ec;
  // The error_code overload does not throw when the directory is missing; the loop then has no
  // entries and the answer is false.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
  }
  return false;
#else
  return true;
#endif
}

// Tries an accelerated renderer unless software is requested or no device is found, then falls
// back to the software one. Null is returned only when that fails too; the unique_ptr's destructor
// releases whatever was made up to then. The window stays the caller's.
std::unique_ptr<SdlRenderBackend> SdlRenderBackend::ForWindow(SDL_Window* window, bool software, std::string* error) {
  std::unique_ptr<SdlRenderBackend> b(new SdlRenderBackend());
  b->window_ = window;
  // A renderer the user asked SDL for by name wins over our own choice.
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (!software && !(asked && *asked) && !HasGpu()) {
    Log::Info("Renderer: no graphics device, drawing in software");
    software = true;
  }
  if (!software) b->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!b->renderer_) {
    if (!software) Log::Notice(std::string("Renderer: no accelerated renderer (") + SDL_GetError() + "), using software");
    // Software drawing goes straight to the window's own frame buffer, not through a GPU
    // texture that SDL would otherwise put in between.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    b->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!b->renderer_) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  if (!b->Init(error)) return nullptr;
  return b;
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::Offscreen(int width, int height, std::string* error) {
  std::unique_ptr<SdlRenderBackend> b(new SdlRenderBackend());
  b->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!b->surface_) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  // The renderer draws into surface_ without owning it, so the surface has to outlive it.
  b->renderer_ = SDL_CreateSoftwareRenderer(b->surface_);
  if (!b->renderer_) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  if (!b->Init(error)) return nullptr;
  return b;
}

bool SdlRenderBackend::Init(std::string* error) {
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  name_ = std::string("sdl-") + (info.name ? info.name : "?") + (surface_ ? "-offscreen" : "");
  software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  textureFormat_ = SDL_PIXELFORMAT_RGBA32;
  for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
    Uint32 f = info.texture_formats[i];
    if (SDL_ISPIXELFORMAT_ALPHA(f) && SDL_BITSPERPIXEL(f) == 32 && !SDL_ISPIXELFORMAT_FOURCC(f)) {
      textureFormat_ = f;
      break;
    }
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  if (TTF_Init() != 0) {
    if (error) *error = TTF_GetError();
    Log::Error(std::string("Text: SDL_ttf failed to start: ") + TTF_GetError());
  } else {
    ttf_ = true;
  }
  gpu_.reserve(256);
  texts_.reserve(256);
  evict_.reserve(64);
  runs_.resize(kRunSlots);
  return true;
}

SdlRenderBackend::~SdlRenderBackend() {
  for (auto& a : atlases_)
    if (a->texture) SDL_DestroyTexture(a->texture);
  for (auto& [key, t] : texts_)
    if (t.texture) SDL_DestroyTexture(t.texture);
  for (auto& g : gpu_)
    if (g.texture) SDL_DestroyTexture(g.texture);
  for (auto& f : fonts_) TTF_CloseFont(f.font);
  if (ttf_) TTF_Quit();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

Vector2Int SdlRenderBackend::outputSize() const {
  // Asked for every sprite: read once a frame (a resized window shows from the next).
  if (size_.x == 0) RefreshSize();
  return size_;
}

void SdlRenderBackend::RefreshSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  size_ = {w, h};
}

// Points raster_ at the surface's memory. BeginFrame calls this every frame because SDL may
// replace a window's surface when the window is resized.
bool SdlRenderBackend::AttachRaster() {
  SDL_Surface* target = surface_ ? surface_ : (window_ ? SDL_GetWindowSurface(window_) : nullptr);
  // The raster writes whole 32-bit pixels through a plain pointer, so a surface of another depth,
  // or one that needs locking, is refused and the frame goes through SDL instead.
  if (!target || !target->pixels || target->format->BytesPerPixel != 4 || SDL_MUSTLOCK(target)) return false;
  const SDL_PixelFormat& f = *target->format;
  RasterTarget t;
  t.pixels = static_cast<uint32_t*>(target->pixels);
  t.width = target->w;
  t.height = target->h;
  // SDL gives the pitch in bytes and the raster counts in pixels: 3200 bytes become 800.
  t.pitch = target->pitch / 4;
  t.rShift = f.Rshift, t.gShift = f.Gshift, t.bShift = f.Bshift;
  // -1 stands for a target without an alpha channel.
  t.aShift = f.Amask ? f.Ashift : -1;
  raster_.SetTarget(t);
  return true;
}

void SdlRenderBackend::BeginFrame(Color c) {
  RefreshSize();
  Color32 k = Color32::From(c);
  direct_ = software_ && AttachRaster();
  if (direct_) {
    raster_.ClearBeforeDrawing(k);
    return;
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, k.r, k.g, k.b, 255);
  SDL_RenderClear(renderer_);
}

bool SdlRenderBackend::CanOpenFont(const std::string& file, std::string* error) {
  if (TTF_Init() != 0) {
    if (error) *error = TTF_GetError();
    return false;
  }
  TTF_Font* font = TTF_OpenFont(file.c_str(), 16);
  if (!font && error) *error = TTF_GetError();
  if (font) TTF_CloseFont(font);
  TTF_Quit();  // counted: a backend's own TTF_Init stays in force
  return font != nullptr;
}

// Tells whether every pixel has alpha 255. The full scan runs once per texture version and its
// answer is kept in the texture's slot.
bool SdlRenderBackend::IsOpaque(const Texture& texture) {
  // Ids index gpu_ directly, and 64 spare slots save a resize for each new id. Resizing may move
  // the entries, so the reference is taken afterwards.
  if (texture.id() >= gpu_.size()) gpu_.resize(texture.id() + 64);
  Gpu& g = gpu_[texture.id()];
  if (g.scannedVersion != texture.version()) {
    const Bitmap& px = texture.pixels();
    const Color32* p = px.data();
    const size_t n = static_cast<size_t>(px.width()) * static_cast<size_t>(px.height());
    // all_of is true for an empty range, so n > 0 keeps an empty picture from counting as opaque.
    g.opaque = n > 0 && std::all_of(p, p + n, [](Color32 c) { return c.a == 255; });
    g.scannedVersion = texture.version();
  }
  return g.opaque;
}

// Returns the SDL copy of a texture, refreshed when its version has changed. Null means that the
// picture is empty or the texture could not be created, and callers then draw nothing.
SDL_Texture* SdlRenderBackend::Upload(const Texture& texture) {
  if (texture.id() >= gpu_.size()) gpu_.resize(texture.id() + 64);
  Gpu& g = gpu_[texture.id()];
  if (g.texture && g.version == texture.version()) return g.texture;
  const Bitmap& px = texture.pixels();
  if (px.empty()) return nullptr;
  if (g.texture) {
    int w = 0, h = 0;
    SDL_QueryTexture(g.texture, nullptr, nullptr, &w, &h);
    // An SDL texture cannot change size, so it is made anew when the dimensions differ; otherwise
    // the existing one is updated in place.
    if (w != px.width() || h != px.height()) {
      SDL_DestroyTexture(g.texture);
      g.texture = nullptr;
    }
  }
  if (!g.texture) {
    g.texture = SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_STATIC, px.width(), px.height());
    if (!g.texture) {
      Log::Error("Texture '" + texture.name() + "' could not be made: " + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(g.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(g.texture, SDL_ScaleModeLinear);
  }
  if (textureFormat_ == SDL_PIXELFORMAT_RGBA32) {
    SDL_UpdateTexture(g.texture, nullptr, px.data(), px.width() * 4);
  } else {
    // The renderer's own format: blits then need no conversion per pixel (much faster in
    // the software renderer).
    convert_.resize(static_cast<size_t>(px.width()) * px.height() * 4);
    SDL_ConvertPixels(px.width(), px.height(), SDL_PIXELFORMAT_RGBA32, px.data(), px.width() * 4, textureFormat_,
                      convert_.data(), px.width() * 4);
    SDL_UpdateTexture(g.texture, nullptr, convert_.data(), px.width() * 4);
  }
  // A failed creation returns before this point, so the next draw tries again.
  g.version = texture.version();
  return g.texture;
}

void SdlRenderBackend::DrawGeometry(const Texture* texture, const Vertex* vertices, int vertexCount,
                                    const int* indices, int indexCount) {
  if (direct_) {
    raster_.DrawTriangles(vertices, vertexCount, indices, indexCount, texture ? &texture->pixels() : nullptr);
    ++stats_.meshes;
    stats_.triangles += indexCount / 3;
    return;
  }
  SDL_Texture* tex = texture ? Upload(*texture) : nullptr;
  // A mesh whose texture is unavailable is dropped and not counted, rather than drawn in plain
  // vertex colours.
  if (texture && !tex) return;
  // Opaque colour meshes need no blending, which the software renderer fills much faster.
  bool opaque = !tex;
  for (int i = 0; opaque && i < vertexCount; ++i) opaque = vertices[i].color.a == 255;
  if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderGeometry(renderer_, tex, reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount, indices, indexCount);
  // The blend mode belongs to the renderer and would carry over to later meshes, so blending is
  // put back at once.
  if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  ++stats_.meshes;
  stats_.triangles += indexCount / 3;
}

// Draws one quad from an SDL texture of tw by th pixels. Rectangles become a copy with a rotation
// and flips, and other shapes become two triangles.
void SdlRenderBackend::Copy(SDL_Texture* tex, int tw, int th, const TexturedQuad& q) {
  SDL_SetTextureColorMod(tex, q.tint.r, q.tint.g, q.tint.b);
  SDL_SetTextureAlphaMod(tex, q.tint.a);
  const Vector2 p0 = q.corners[0];
  const Vector2 u = q.corners[1] - p0, v = q.corners[3] - p0;
  const float w = u.Magnitude(), h = v.Magnitude();
  // A quad with an edge under a hundredth of a pixel draws nothing and is not counted.
  if (w < 0.01f || h < 0.01f) return;
  // With y down, an unmirrored quad gives a positive cross product and a mirrored one a negative.
  const float cross = u.x * v.y - u.y * v.x;
  if (IsRectangle(q)) {
    // A rectangle, maybe rotated or mirrored: a plain copy.
    SDL_Rect src{static_cast<int>(std::lround(q.u0 * tw)), static_cast<int>(std::lround(q.v0 * th)), 0, 0};
    // The edges are rounded, not the size, so neighbouring regions meet at the same pixel.
    // Reversed coordinates give a negative size: u0 = 0.75 and u1 = 0.25 on a 64-pixel texture
    // give x = 48 and w = -32, which becomes x = 16, w = 32 and a horizontal flip.
    src.w = static_cast<int>(std::lround(q.u1 * tw)) - src.x;
    src.h = static_cast<int>(std::lround(q.v1 * th)) - src.y;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    if (src.w < 0) {
      src.x += src.w, src.w = -src.w;
      flip = static_cast<SDL_RendererFlip>(flip ^ SDL_FLIP_HORIZONTAL);
    }
    if (src.h < 0) {
      src.y += src.h, src.h = -src.h;
      flip = static_cast<SDL_RendererFlip>(flip ^ SDL_FLIP_VERTICAL);
    }
    // The angle follows the top edge, so a mirrored quad needs one vertical flip besides the turn.
    // Mirrored left to right, the top edge points left: a 180 degree turn plus this flip gives
    // that picture. Using xor lets it cancel a flip that came from the coordinates.
    if (cross < 0) flip = static_cast<SDL_RendererFlip>(flip ^ SDL_FLIP_VERTICAL);
    const Vector2 c = p0 + (u + v) * 0.5f;
    // SDL turns a copy about the centre of its destination, so this is the unrotated rectangle of
    // the same size around the quad's centre.
    SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    double angle = std::atan2(u.y, u.x) * 180.0 / 3.14159265358979;
    if (std::fabs(angle) < 0.01 && flip == SDL_FLIP_NONE)
      SDL_RenderCopyF(renderer_, tex, &src, &dst);
    else
      SDL_RenderCopyExF(renderer_, tex, &src, &dst, angle, nullptr, flip);
    ++stats_.quads;
    return;
  }
  SDL_Color col{255, 255, 255, 255};
  SDL_Vertex vs[4] = {{{q.corners[0].x, q.corners[0].y}, col, {q.u0, q.v0}},
                      {{q.corners[1].x, q.corners[1].y}, col, {q.u1, q.v0}},
                      {{q.corners[2].x, q.corners[2].y}, col, {q.u1, q.v1}},
                      {{q.corners[3].x, q.corners[3].y}, col, {q.u0, q.v1}}};
  for (auto& x : vs) x.color = {q.tint.r, q.tint.g, q.tint.b, q.tint.a};
  // Here the tint travels in the vertex colours, so the texture's own modulation goes back to
  // neutral.
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, tex, vs, 4, idx, 6);
  ++stats_.meshes;
  stats_.triangles += 2;
}

void SdlRenderBackend::DrawQuad(const Texture& texture, const TexturedQuad& quad) {
  if (direct_) {
    // Big opaque pictures (skies) are stretched smoothly, as the GPU would, once.
    const Vector2 u = quad.corners[1] - quad.corners[0], v = quad.corners[3] - quad.corners[0];
    const uint64_t content = uint64_t{texture.id()} << 32 | texture.version();
    if (quad.tint.a == 255 && std::fabs(u.x * v.y - u.y * v.x) >= kSmoothArea && IsOpaque(texture))
      raster_.DrawSmoothPicture(texture.pixels(), content, quad);
    else
      raster_.DrawQuad(texture.pixels(), quad, content);
    if (IsRectangle(quad)) {
      ++stats_.quads;
    } else {
      ++stats_.meshes;
      stats_.triangles += 2;
    }
    return;
  }
  // The uploaded size, not the declared one: a damaged picture is drawn from its placeholder.
  if (SDL_Texture* tex = Upload(texture)) Copy(tex, texture.pixels().width(), texture.pixels().height(), quad);
}

TTF_Font* SdlRenderBackend::Font(std::string_view path, int pixelSize, int outline) {
  for (auto& f : fonts_)
    if (f.size == pixelSize && f.outline == outline && f.path == path) return f.font;
  // Failures are remembered by path alone, so after one failure any size or outline not already
  // open is refused without another disk access or log line.
  if (std::find(missingFonts_.begin(), missingFonts_.end(), path) != missingFonts_.end()) return nullptr;
  auto file = Resources::Path(path);
  TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.string().c_str(), pixelSize);
  if (!font) {
    Log::Error("Font not found: " + std::string(path) + " (" + TTF_GetError() + ")");
    missingFonts_.emplace_back(path);
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  if (outline > 0) TTF_SetFontOutline(font, outline);
  fonts_.push_back({std::string(path), pixelSize, outline, font});
  return font;
}

SdlRenderBackend::GlyphAtlas* SdlRenderBackend::Atlas(std::string_view path, int pixelSize, int outline,
                                                       int* index) {
  for (size_t i = 0; i < atlases_.size(); ++i) {
    GlyphAtlas& a = *atlases_[i];
    if (a.size == pixelSize && a.outline == outline && a.font == path) {
      *index = static_cast<int>(i);
      return a.ok ? &a : nullptr;
    }
  }
  // World text changes size with the camera's zoom: past a few dozen atlases, set it whole.
  if (atlases_.size() >= kMaxAtlases) return nullptr;
  auto atlas = std::make_unique<GlyphAtlas>();
  atlas->font = std::string(path);
  atlas->size = pixelSize;
  atlas->outline = outline;
  TTF_Font* font = Font(path, pixelSize, outline);
  if (!font && path != Fonts::kBold) font = Font(Fonts::kBold, pixelSize, outline);
  atlas->ok = font && BuildAtlas(*atlas, font);
  atlas->serial = kPixelsKey | ++nextSerial_;
  if (!atlas->ok) Log::Notice("Text: no glyph atlas for " + std::string(path) + ", changing text set whole");
  if (Log::Wants(LogLevel::Debug))
    Log::Debug("Text: glyph atlas " + std::to_string(atlases_.size()) + " for " + std::string(path) + " at " +
               std::to_string(pixelSize) + " px, outline " + std::to_string(outline));
  *index = static_cast<int>(atlases_.size());
  atlases_.push_back(std::move(atlas));
  return atlases_.back()->ok ? atlases_.back().get() : nullptr;
}

bool SdlRenderBackend::BuildAtlas(GlyphAtlas& a, TTF_Font* font) {
  a.ttf = font;
  a.height = TTF_FontHeight(font) + 2 * a.outline;  // as high as a grown line
  // Kerning is looked up per pair on first use (the glyphs are in SDL_ttf's cache by then).
  for (auto& row : a.kerning) std::fill(std::begin(row), std::end(row), kUnknownKerning);
  // Every glyph now, so no later value of the text rasterises (or allocates) anything; then
  // laid out in cells as big as the largest with a pixel to spare.
  SDL_Surface* made[kGlyphs] = {};
  int widest = 1, tallest = 1;
  for (int i = 0; i < kGlyphs; ++i) {
    made[i] = MakeGlyph(a, i);
    if (!made[i]) continue;
    widest = std::max(widest, made[i]->w + 1);
    tallest = std::max(tallest, made[i]->h + 1);
  }
  // Sixteen cells a row, each as big as the largest glyph: cell edges are then sixteenths
  // of the atlas, which keeps a glyph's texture coordinates exact in floating point.
  constexpr int kColumns = 16, kRows = (kGlyphs + kColumns - 1) / kColumns;
  for (int i = 0; i < kGlyphs; ++i) {
    Glyph& g = a.glyphs[i];
    if (made[i]) g.w = made[i]->w, g.h = made[i]->h;
    g.x = (i % kColumns) * widest;
    g.y = (i / kColumns) * tallest;
  }
  a.pixels = Bitmap(widest * kColumns, tallest * kRows);
  std::fill(a.pixels.data(), a.pixels.data() + static_cast<size_t>(a.pixels.width()) * a.pixels.height(),
            Color32{0, 0, 0, 0});
  for (int i = 0; i < kGlyphs; ++i) {
    if (!made[i]) continue;
    Glyph& g = a.glyphs[i];
    SDL_Surface* c = made[i];
    Color32* dst = a.pixels.data() + static_cast<size_t>(g.y) * a.pixels.width() + g.x;
    const bool ok = SDL_ConvertPixels(c->w, c->h, c->format->format, c->pixels, c->pitch, SDL_PIXELFORMAT_RGBA32,
                                      dst, a.pixels.width() * 4) == 0;
    g.state = ok ? 1 : -1;
    SDL_FreeSurface(c);
  }
  if (!software_) {
    a.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, a.pixels.width(),
                                  a.pixels.height());
    if (!a.texture) return false;
    SDL_UpdateTexture(a.texture, nullptr, a.pixels.data(), a.pixels.width() * 4);
    SDL_SetTextureBlendMode(a.texture, SDL_BLENDMODE_BLEND);
  }
  return true;
}

int SdlRenderBackend::Kerning(GlyphAtlas& a, int left, int right) {
  int& k = a.kerning[left][right];
  if (k == kUnknownKerning) {
    k = TTF_GetFontKerningSizeGlyphs32(a.ttf, static_cast<Uint32>(kFirstGlyph + left),
                                       static_cast<Uint32>(kFirstGlyph + right));
  }
  return k;
}

SDL_Surface* SdlRenderBackend::MakeGlyph(GlyphAtlas& a, int index) {
  Glyph& g = a.glyphs[index];
  g.state = -1;
  const Uint32 ch = static_cast<Uint32>(kFirstGlyph + index);
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(a.ttf, ch, &minx, &maxx, &miny, &maxy, &advance) != 0) return nullptr;
  // Like the whole line, a glyph whose ink starts left of its pen is moved right.
  g.origin = std::max(0, -minx);
  g.advance = advance * 64;
  SDL_Color white{255, 255, 255, 255};
  SDL_Surface* c = TTF_RenderGlyph32_Blended(a.ttf, ch, white);
  if (a.outline == 0) {
    // The whole-line renderer places glyphs at fractional pens: the advance in 1/64 pixel
    // from a row of eight (less the pair's kerning, which the run adds itself). Runs take
    // their pens from the plain glyphs only.
    char row[9];
    std::fill(row, row + 8, static_cast<char>(ch));
    row[8] = 0;
    int w8 = 0, w1 = c ? c->w : 0, h = 0;
    if (TTF_SizeUTF8(a.ttf, row, &w8, &h) == 0 && (c || TTF_SizeUTF8(a.ttf, row + 7, &w1, &h) == 0) && w8 > w1)
      g.advance = static_cast<int>(std::lround((w8 - w1 - 7 * Kerning(a, index, index)) * 64.0 / 7));
  }
  // Nothing to draw (a space): only the advance.
  if (!c) g.state = 1;
  return c;
}

TextHandle SdlRenderBackend::PrepareRun(const TextRequest& r) {
  if (static_cast<int>(r.text.size()) > kRunChars) return {};
  for (char c : r.text)
    if (c < kFirstGlyph || c > kLastGlyph) return {};
  // The pens come from the plain glyphs; an outline's grown glyphs sit on the same pens,
  // in a block one outline wider on every side (as DrawContext places it).
  int plainIndex = 0, index = 0;
  const GlyphAtlas* plain = Atlas(r.font, r.pixelSize, 0, &plainIndex);
  if (!plain) return {};
  const GlyphAtlas* cells = plain;
  index = plainIndex;
  if (r.outline > 0 && !(cells = Atlas(r.font, r.pixelSize, r.outline, &index))) return {};
  GlyphAtlas& plainAtlas = *atlases_[static_cast<size_t>(plainIndex)];  // the second lookup may grow the list
  GlyphAtlas& cellAtlas = *atlases_[static_cast<size_t>(index)];
  plain = &plainAtlas, cells = &cellAtlas;
  // Every glyph was made with its atlas; a line with one that could not be is set whole.
  for (char c : r.text)
    if (plainAtlas.glyphs[c - kFirstGlyph].state <= 0 || cellAtlas.glyphs[c - kFirstGlyph].state <= 0) return {};
  const uint32_t generation = ++nextRun_;
  GlyphRun& run = runs_[generation % kRunSlots];
  run.generation = generation;
  run.atlas = index;
  run.length = static_cast<int>(r.text.size());
  std::copy(r.text.begin(), r.text.end(), run.text);
  // Cell left edges relative to the first pen, as the whole line would set them.
  int64_t pen = 0;
  int lo = 0, hi = 0;
  for (int i = 0; i < run.length; ++i) {
    const int c = r.text[static_cast<size_t>(i)] - kFirstGlyph;
    if (i > 0) pen += int64_t{64} * Kerning(plainAtlas, r.text[static_cast<size_t>(i) - 1] - kFirstGlyph, c);
    const Glyph& g = plain->glyphs[c];
    const int x = static_cast<int>(pen >> 6);  // floor, as the line's renderer does
    run.pens[i] = x - g.origin;
    lo = std::min(lo, x - g.origin);
    hi = std::max(hi, x - g.origin + g.w);
    pen += g.advance;
  }
  hi = std::max(hi, static_cast<int>(pen >> 6));
  const int o = cells == plain ? 0 : r.outline;
  for (int i = 0; i < run.length; ++i) {
    const int c = r.text[static_cast<size_t>(i)] - kFirstGlyph;
    run.pens[i] += o - lo + plain->glyphs[c].origin - cells->glyphs[c].origin;
  }
  run.width = hi - lo + 2 * o;
  run.height = cells->height;
  return {kRunKey | uint64_t{generation} << 16 | (generation % kRunSlots), run.width, run.height};
}

void SdlRenderBackend::DrawRun(const GlyphRun& run, const TexturedQuad& quad) {
  const GlyphAtlas& a = *atlases_[static_cast<size_t>(run.atlas)];
  // The atlas keeps its pixels beside any GPU copy (glyphs are added to both).
  const int tw = a.pixels.width(), th = a.pixels.height();
  const float atlasW = static_cast<float>(tw), atlasH = static_cast<float>(th);
  const Vector2 u = (quad.corners[1] - quad.corners[0]) * (1.0f / static_cast<float>(run.width));
  const Vector2 v = (quad.corners[3] - quad.corners[0]) * (1.0f / static_cast<float>(run.height));
  for (int i = 0; i < run.length; ++i) {
    const Glyph& g = a.glyphs[run.text[i] - kFirstGlyph];
    if (g.w == 0 || g.h == 0) continue;
    TexturedQuad q;
    const Vector2 tl = quad.corners[0] + u * static_cast<float>(run.pens[i]);
    q.corners[0] = tl;
    q.corners[1] = tl + u * static_cast<float>(g.w);
    q.corners[2] = tl + u * static_cast<float>(g.w) + v * static_cast<float>(g.h);
    q.corners[3] = tl + v * static_cast<float>(g.h);
    q.u0 = static_cast<float>(g.x) / atlasW;
    q.v0 = static_cast<float>(g.y) / atlasH;
    q.u1 = static_cast<float>(g.x + g.w) / atlasW;
    q.v1 = static_cast<float>(g.y + g.h) / atlasH;
    q.tint = quad.tint;
    if (direct_ && !a.pixels.empty())
      raster_.DrawQuad(a.pixels, q, a.serial);
    else if (a.texture)
      Copy(a.texture, tw, th, q);
  }
}

TextHandle SdlRenderBackend::PrepareText(const TextRequest& r) {
  if (!ttf_ || r.text.empty() || r.pixelSize < 1) return {};
  if (r.changing && r.wrapWidth <= 0)
    if (TextHandle run = PrepareRun(r)) return run;
  const uint64_t key = TextKey(r);
  auto it = texts_.find(key);
  if (it != texts_.end() && it->second.text == r.text && it->second.font == r.font &&
      it->second.size == r.pixelSize && it->second.outline == r.outline && it->second.wrap == r.wrapWidth &&
      it->second.align == static_cast<int>(r.align)) {
    it->second.lastUsed = frame_;
    return {key, it->second.width, it->second.height};
  }
  if (getenv("TB_TT")) fprintf(stderr, "MISS %lld '%.*s' %d %d w%d\n", (long long)frame_, (int)r.text.size(), r.text.data(), r.pixelSize, r.outline, r.wrapWidth);
  TTF_Font* font = Font(r.font, r.pixelSize, r.outline);
  if (!font && r.font != Fonts::kBold) font = Font(Fonts::kBold, r.pixelSize, r.outline);
  if (!font) return {};
  scratch_.assign(r.text.data(), r.text.size());
  SDL_Color white{255, 255, 255, 255};
  SDL_Surface* s = nullptr;
  if (r.wrapWidth > 0 || scratch_.find('\n') != std::string::npos) {
    TTF_SetFontWrappedAlign(font, r.align == TextHAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : r.align == TextHAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                 : TTF_WRAPPED_ALIGN_LEFT);
    s = TTF_RenderUTF8_Blended_Wrapped(font, scratch_.c_str(), white, static_cast<Uint32>(std::max(0, r.wrapWidth)));
  } else {
    s = TTF_RenderUTF8_Blended(font, scratch_.c_str(), white);
  }
  if (!s) return {};
  TextEntry entry{scratch_, std::string(r.font), r.pixelSize, r.outline, r.wrapWidth, static_cast<int>(r.align),
                  nullptr, {}, s->w, s->h, frame_, kPixelsKey | ++nextSerial_};
  if (software_) {
    // The raster draws text from our own copy of the pixels.
    entry.pixels = Bitmap(s->w, s->h);
    const bool ok = SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGBA32,
                                      entry.pixels.data(), s->w * 4) == 0;
    SDL_FreeSurface(s);
    if (!ok) return {};
  } else {
    entry.texture = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (!entry.texture) return {};
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  }
  if (it != texts_.end()) {
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    it->second = std::move(entry);
  } else {
    it = texts_.emplace(key, std::move(entry)).first;
  }
  return {key, it->second.width, it->second.height};
}

TextHandle SdlRenderBackend::PrepareTextAhead(const TextRequest& r) {
  if (getenv("TB_TT")) fprintf(stderr, "AHEAD %lld '%.*s' %d %d w%d\n", (long long)frame_, (int)r.text.size(), r.text.data(), r.pixelSize, r.outline, r.wrapWidth);
  const TextHandle h = PrepareText(r);
  if (h && !(h.key & kRunKey)) {
    auto it = texts_.find(h.key);
    if (it != texts_.end()) it->second.lastUsed = std::max(it->second.lastUsed, frame_ + kTextHoldFrames);
  }
  return h;
}

void SdlRenderBackend::PrepareTexture(const Texture& texture) {
  if (software_) {
    IsOpaque(texture);  // the raster asks it of big pictures
    return;
  }
  Upload(texture);
}

void SdlRenderBackend::DrawText(const TextHandle& text, const TexturedQuad& quad) {
  if (text.key & kRunKey) {
    const GlyphRun& run = runs_[(text.key & 0xffff) % kRunSlots];
    if (run.generation != static_cast<uint32_t>(text.key >> 16)) return;
    DrawRun(run, quad);
    ++stats_.texts;
    return;
  }
  auto it = texts_.find(text.key);
  if (it == texts_.end()) return;
  TextEntry& entry = it->second;
  if (direct_ && !entry.pixels.empty()) {
    raster_.DrawQuad(entry.pixels, quad, entry.serial);
  } else if (entry.texture) {
    Copy(entry.texture, entry.width, entry.height, quad);
  } else {
    return;
  }
  entry.lastUsed = frame_;
  ++stats_.texts;
}

void SdlRenderBackend::SetClip(const RectInt* clip) {
  if (direct_) return raster_.SetClip(clip);
  if (!clip) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect r{clip->x, clip->y, clip->w, clip->h};
  SDL_RenderSetClipRect(renderer_, &r);
}

bool SdlRenderBackend::SetVSync(bool on) {
  if (!renderer_) return false;
  if (software_) return !on;  // a software renderer presents whenever it is told
  return SDL_RenderSetVSync(renderer_, on ? 1 : 0) == 0;
}

void SdlRenderBackend::EndFrame() {
  if (direct_) raster_.FinishFrame();
  SDL_RenderPresent(renderer_);
  ++frame_;
  // Old text is looked for twice a second, not every frame: the cache holds every label of
  // the scene (prepared ahead too), and a walk over it each frame costs more than it frees.
  const bool full = texts_.size() > kTextMaxEntries;
  if (frame_ % kEvictEveryFrames != 0 && !full) return;
  evict_.clear();
  for (auto& [key, t] : texts_)
    if (frame_ - t.lastUsed > kTextKeepFrames || (full && t.lastUsed < frame_ - 1)) evict_.push_back(key);
  for (uint64_t key : evict_) {
    auto it = texts_.find(key);
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    texts_.erase(it);
  }
}

bool SdlRenderBackend::ReadPixels(Bitmap& out) {
  if (direct_) raster_.FinishFrame();
  RefreshSize();
  Vector2Int size = size_;
  if (out.width() != size.x || out.height() != size.y) out = Bitmap(size.x, size.y);
  return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), size.x * 4) == 0;
}

}  // namespace tb
