// A frame of 300 textured 32x32 sprites, 60 thick lines and 20 text labels at 1280x720 with
// the software renderer, on an offscreen window and on a surface in memory. Reports the
// time per frame (target: under 4 ms) and checks that a steady frame allocates nothing.
// Then the match HUD's pictures (ten tinted buttons scaled from 256 pixels, forty tiles
// scaled from 32) filled by our raster, kept between frames and drawn afresh, beside SDL's
// own software renderer copying the same pictures, in the same run.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <memory>
#include <vector>

#include <SDL.h>

#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/draw_context.h"
#include "platform/render/drawable.h"
#include "platform/render/render_system.h"
#include "platform/render/sdl_render_backend.h"
#include "platform/render/sdl_window.h"
#include "platform/render/software_raster.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "support/alloc_counter.h"

namespace tb {
namespace {

// Sixty lines in three rows of twenty, in world units: i = 45 gives x = -10 + 5 = -5 and y = -4 +
// 2 * 3 = 2, and the line runs from there to (-4.2, 3.2).
class Lines final : public Drawable {
 public:
  void Draw(DrawContext& dc) override {
    for (int i = 0; i < 60; ++i) {
      float x = -10 + (i % 20), y = -4 + (i / 20) * 3.0f;
      dc.DrawThickLine({x, y}, {x + 0.8f, y + 1.2f}, 0.25f, Color{0.9f, 0.2f, 0.2f, 1});
    }
  }
};

class Labels final : public Drawable {
 public:
  DrawSpace drawSpace() const override { return DrawSpace::Screen; }
  void Draw(DrawContext& dc) override {
    // Negates y and shifts it by the screen height, so a y of 40 goes to 720 - 40 = 680.
    dc.SetView({1, 0, 0, -1, 0, 720});
    TextStyle style;
    style.size = 28;
    style.outlineWidth = 2;
    // Five columns 240 apart and four rows 160 apart; boxes 220 wide leave a gap of 20. The four
    // strings recur five times each in one style.
    for (int i = 0; i < 20; ++i) dc.DrawText(kTexts[i % 4], {float(40 + (i % 5) * 240), float(40 + (i / 5) * 160), 220, 40}, style);
  }
  static constexpr const char* kTexts[4] = {"Level 12", "450", "Player WIN!", "+1,500"};
};

void BuildScene(Engine& engine, bool rotated) {
  // Size 5 is half the view height, so 720 pixels cover 10 units, 72 pixels to a unit, which is
  // why the sprite below has 72 pixels per unit.
  engine.CreateObject("cam").AddComponent<Camera>().orthographicSize = 5;
  Bitmap pic(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      float dx = x - 15.5f, dy = y - 15.5f;
      // A disc with a hard edge, measured from the middle of the 32 pixels. A corner has 15.5² +
      // 15.5² = 480.5 and is clear, while the middle of a side has 240.5 and is opaque.
      uint8_t a = dx * dx + dy * dy < 256 ? 255 : 0;
      pic.Set(x, y, {uint8_t(120 + x * 4), uint8_t(200 - y * 3), 80, a});
    }
  SpriteDef def;
  def.pixelsPerUnit = 72;  // 32 pixels on screen at orthographic size 5
  const Sprite* sprite = Sprites::Create("bench/ball", pic, def);
  for (int i = 0; i < 300; ++i) {
    GameObject& o = engine.CreateObject("s");
    // 25 columns by 12 rows, from (-8.5, -4.5) to (8.3, 3.75). A sprite is 32 / 72 = 0.44 units
    // wide, so at steps of 0.7 and 0.75 neighbours do not overlap.
    o.transform().SetPosition({-8.5f + (i % 25) * 0.7f, -4.5f + (i / 25) * 0.75f, 0});
    // Picks 100 of the 300 and spreads their angles, so i = 60 gets 420 % 360 = 60 degrees. Sprite
    // 0 is picked too, but its angle is 0.
    if (rotated && i % 3 == 0) o.transform().SetLocalRotation(float(i * 7 % 360));
    auto& r = o.AddComponent<SpriteRenderer>();
    r.sprite = sprite;
    r.color = {1, 1, 1, i % 4 == 0 ? 0.7f : 1.0f};
  }
  engine.CreateObject("lines").AddComponent<Lines>();
  engine.CreateObject("labels").AddComponent<Labels>();
}

// Takes over the backend and hands it to an engine that lives only for this call. The benchmark
// library may call it several times while it settles on an iteration count, and each call builds
// the scene anew.
void Run(benchmark::State& state, std::unique_ptr<RenderBackend> backend, bool rotated = false) {
  // SkipWithError only marks the run as failed and does not leave the function, so the return is
  // needed before the null backend is used.
  if (!backend) {
    state.SkipWithError("no renderer");
    return;
  }
  Engine engine;
  auto& render = engine.AddSystem<RenderSystem>(std::move(backend));
  BuildScene(engine, rotated);
  engine.RunFrames(3);  // uploads and text caching out of the way
  // The counter covers the whole process and is never reset, so only the difference across the
  // loop counts. It must be read after the warm-up frames, or their allocations would be charged
  // to the steady ones.
  long long before = bench::allocations.load();
  for (auto _ : state) engine.Frame(1.0f / 60);
  long long made = bench::allocations.load() - before;
  state.counters["allocations_per_frame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
  state.counters["quads"] = render.lastFrame().quads;
  state.counters["triangles"] = render.lastFrame().triangles;
  state.counters["texts"] = render.lastFrame().texts;
  // Tests the total, not the average: one allocation in 1000 frames shows as 0.001 per frame and
  // still fails the run.
  if (made != 0) state.SkipWithError("a steady software frame allocated");
}

void BM_SoftwareOffscreenWindow(benchmark::State& state) {
  // SDL picks its video driver when video starts, so this has to come before the window is made.
  // The last argument replaces a value already in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::string error;
  WindowDef def;
  def.highDpi = false;
  auto window = SdlWindow::Create(def, &error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  Run(state, SdlRenderBackend::ForWindow(window->sdl(), true, &error));
}

void BM_SoftwareSurface(benchmark::State& state) { Run(state, SdlRenderBackend::Offscreen(1280, 720)); }

// The same with a third of the sprites turned (the software renderer rotates slowly).
void BM_SoftwareSurfaceRotated(benchmark::State& state) { Run(state, SdlRenderBackend::Offscreen(1280, 720), true); }

// The HUD's pictures: a round button with soft edges and a tile, as the game's files are.
Bitmap HudButton() {
  Bitmap b(256, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const float d = std::hypot(x - 127.5f, y - 127.5f);
      // Opaque up to 124 pixels from the centre, then a ramp to 128: a distance of 126 gives 2 *
      // 63 = 126. The ramp peaks at 252, so it fits a byte.
      const uint8_t a = d < 124 ? 255 : d < 128 ? static_cast<uint8_t>((128 - d) * 63) : 0;
      b.Set(x, y, {static_cast<uint8_t>(200 + y / 8), static_cast<uint8_t>(220 - y / 4), 230, a});
    }
  return b;
}
Bitmap Tile() {
  Bitmap b(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) b.Set(x, y, {static_cast<uint8_t>(120 + x), static_cast<uint8_t>(80 + y), 40, 255});
  return b;
}
struct HudQuad {
  TexturedQuad quad;
  bool button;
};
// Gives both renderers the same 50 quads in drawing order, buttons first, so the tiles cover the
// lower part of the first five buttons.
std::vector<HudQuad> HudLayout() {
  std::vector<HudQuad> out;
  const Color32 tints[5] = {{255, 180, 168, 255}, {255, 255, 255, 255}, {179, 229, 252, 255}, {153, 134, 78, 128},
                            {196, 181, 253, 255}};
  for (int i = 0; i < 10; ++i) {
    HudQuad h{{}, true};
    // Button 7 lands at x = 40 + 2 * 240 = 520, y = 360, with a side of 120 + 26 = 146.
    const float x = 40.0f + (i % 5) * 240, y = i < 5 ? 520.0f : 360.0f, s = 120.0f + (i % 3) * 26;
    // Corners run from top left to top right, bottom right and bottom left. The SDL benchmark
    // takes width from corners 0 and 1 and height from corners 0 and 3, so keep this order.
    h.quad.corners[0] = {x, y}, h.quad.corners[1] = {x + s, y}, h.quad.corners[2] = {x + s, y + s};
    h.quad.corners[3] = {x, y + s};
    h.quad.tint = tints[i % 5];
    out.push_back(h);
  }
  for (int i = 0; i < 40; ++i) {
    HudQuad h{{}, false};
    // Twenty columns of 66 make 1320, so the last tile runs 40 pixels past the right edge; the two
    // rows end exactly at 588 + 132 = 720.
    const float x = (i % 20) * 66.0f, y = 588.0f + (i / 20) * 66.0f;
    h.quad.corners[0] = {x, y}, h.quad.corners[1] = {x + 66, y}, h.quad.corners[2] = {x + 66, y + 66};
    h.quad.corners[3] = {x, y + 66};
    h.quad.tint = {255, 255, 255, 255};
    out.push_back(h);
  }
  return out;
}

void RasterHud(benchmark::State& state, bool kept) {
  // Filled once and not cleared between frames, so each frame blends over the last, as on the SDL
  // surface below.
  std::vector<uint32_t> pixels(1280 * 720, 0xFF3366AAu);
  RasterTarget target;
  target.pixels = pixels.data(), target.width = 1280, target.height = 720, target.pitch = 1280;
  SoftwareRaster raster;
  raster.SetTarget(target);
  const Bitmap button = HudButton(), tile = Tile();
  const std::vector<HudQuad> hud = HudLayout();
  for (auto _ : state) {
    // The last argument of DrawQuad is a nonzero number per picture when kept, 1 for the button
    // and 2 for the tile, and 0 when drawn afresh.
    for (const HudQuad& h : hud)
      raster.DrawQuad(h.button ? button : tile, h.quad, kept ? (h.button ? 1 : 2) : 0);
    raster.FinishFrame();
    benchmark::DoNotOptimize(pixels.data());
  }
  state.counters["kept_quads"] = raster.keptQuads();
}
void BM_HudPicturesKept(benchmark::State& state) { RasterHud(state, true); }
void BM_HudPicturesAfresh(benchmark::State& state) { RasterHud(state, false); }

// SDL's software renderer copying the same pictures (colour and alpha modulated).
void BM_HudPicturesRawSdl(benchmark::State& state) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!r) {
    state.SkipWithError("no software renderer");
    if (surface) SDL_FreeSurface(surface);
    return;
  }
  auto upload = [r](const Bitmap& b) {
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, b.width(), b.height());
    // The pitch is in bytes, four to a pixel.
    SDL_UpdateTexture(t, nullptr, b.data(), b.width() * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
  };
  SDL_Texture* button = upload(HudButton());
  SDL_Texture* tile = upload(Tile());
  const std::vector<HudQuad> hud = HudLayout();
  for (auto _ : state) {
    for (const HudQuad& h : hud) {
      SDL_Texture* t = h.button ? button : tile;
      // The tint is state of the texture, and the buttons share one texture, so it has to be set
      // again before each copy.
      SDL_SetTextureColorMod(t, h.quad.tint.r, h.quad.tint.g, h.quad.tint.b);
      SDL_SetTextureAlphaMod(t, h.quad.tint.a);
      const SDL_FRect dst{h.quad.corners[0].x, h.quad.corners[0].y, h.quad.corners[1].x - h.quad.corners[0].x,
                          h.quad.corners[3].y - h.quad.corners[0].y};
      SDL_RenderCopyF(r, t, nullptr, &dst);
    }
    // SDL may queue copies, so the flush makes the drawing happen inside the timed iteration.
    SDL_RenderFlush(r);
    benchmark::DoNotOptimize(surface->pixels);
  }
  // Textures go before their renderer, and the surface last because the renderer draws into it.
  SDL_DestroyTexture(button);
  SDL_DestroyTexture(tile);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace tb

int main(int argc, char** argv) {
  // The asset root is set before any benchmark runs, and the registrations must come before
  // RunSpecifiedBenchmarks, which runs only what is registered by then.
  tb::Resources::SetRoot(TILEBRAWL_ASSET_DIR);
  benchmark::RegisterBenchmark("RenderFrame/SoftwareOffscreenWindow", tb::BM_SoftwareOffscreenWindow)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("RenderFrame/SoftwareSurface", tb::BM_SoftwareSurface)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("RenderFrame/SoftwareSurface100Rotated", tb::BM_SoftwareSurfaceRotated)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("HudPictures/Kept", tb::BM_HudPicturesKept)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("HudPictures/Afresh", tb::BM_HudPicturesAfresh)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("HudPictures/RawSdl", tb::BM_HudPicturesRawSdl)->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
