/*
 * Renders small scenes into a 64 by 48 offscreen target and compares the resulting pixels with
 * expected colours. SetUp creates the backend, the render system and a camera with a blue
 * background. A test then adds sprites or Scribble objects, whose callbacks run while the frame is
 * drawn, and calls Frame() to get the finished picture as a bitmap.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/render/camera.h"
#include "platform/render/draw_context.h"
#include "platform/render/drawable.h"
#include "platform/render/render_system.h"
#include "platform/render/sdl_render_backend.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

// Draws whatever the test puts in `draw`.
class Scribble final : public Drawable {
 public:
  std::function<void(DrawContext&)> draw;
  DrawSpace space = DrawSpace::World;
  DrawSpace drawSpace() const override { return space; }
  // The callback is called without a check, and an empty std::function throws, so `draw` must be
  // set before a frame runs.
  void Draw(DrawContext& dc) override { draw(dc); }
};

::testing::AssertionResult Near(Color32 got, Color32 want, int tolerance = 10) {
  auto d = [](int a, int b) { return std::abs(a - b); };
  // Each colour channel is compared on its own, and alpha is left out.
  if (d(got.r, want.r) <= tolerance && d(got.g, want.g) <= tolerance && d(got.b, want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b)
                                       << ") want (" << int(want.r) << "," << int(want.g) << "," << int(want.b) << ")";
}

class OffscreenRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot(test::AssetDir());
    auto backend = SdlRenderBackend::Offscreen(64, 48);
    // A fatal failure in SetUp makes the test framework skip the test body, so tests can use
    // `render` without a null check.
    ASSERT_NE(backend, nullptr);
    render = &engine.AddSystem<RenderSystem>(std::move(backend));
    Camera& cam = engine.CreateObject("cam").AddComponent<Camera>();
    // World (x, y) lands on pixel (32 + 8x, 24 - 8y); for example (2, 1.5) gives (48, 12).
    cam.orthographicSize = 3;  // 8 pixels per unit on a 48-pixel-high target
    cam.backgroundColor = {0, 0, 1, 1};
  }
  Bitmap Frame() {
    Bitmap out;
    // The capture has to be requested before the frame runs. It writes into a local bitmap, so it
    // must be complete by the time RunFrames returns.
    render->CaptureNextFrame(&out);
    engine.RunFrames(1);
    EXPECT_TRUE(render->lastCaptureOk());
    return out;
  }
  Scribble& Add(std::function<void(DrawContext&)> f, DrawSpace space = DrawSpace::World) {
    Scribble& s = engine.CreateObject("s").AddComponent<Scribble>();
    s.draw = std::move(f);
    s.space = space;
    return s;
  }
  Engine engine;
  RenderSystem* render = nullptr;
};

TEST_F(OffscreenRenderTest, TinySceneHasTheExpectedColours) {
  Bitmap halves(8, 8, {255, 0, 0, 255});
  for (int y = 0; y < 8; ++y)
    for (int x = 4; x < 8; ++x) halves.Set(x, y, {0, 255, 0, 255});
  SpriteDef def;
  // This matches the camera's 8 pixels per unit, so the bitmap is one unit wide and its pixels map
  // one to one onto the target.
  def.pixelsPerUnit = 8;
  const Sprite* sprite = Sprites::Create("test/halves", halves, def);

  GameObject& plain = engine.CreateObject("plain");
  plain.transform().SetPosition({-2, 0, 0});  // pixels 12..20 x 20..28
  plain.AddComponent<SpriteRenderer>().sprite = sprite;
  GameObject& flipped = engine.CreateObject("flipped");
  flipped.transform().SetPosition({-2, 2, 0});  // pixels 12..20 x 4..12
  auto& fr = flipped.AddComponent<SpriteRenderer>();
  fr.sprite = sprite;
  fr.flipX = true;
  Add([](DrawContext& dc) {
    dc.DrawThickLine({0, -2}, {2, -2}, 1, Color::Green());     // y 36..44, x 28..52 with caps
    dc.DrawCircle({2, 1.5f}, 0.5f, {1, 1, 0, 1});              // centre (48, 12)
    Vector2 tri[3] = {{3, -1}, {3.8f, -1}, {3.8f, 0}};         // lower-right corner triangle
    dc.DrawPolygon(tri, 3, Color::White());
  });

  Bitmap px = Frame();
  ASSERT_EQ(px.width(), 64);
  EXPECT_TRUE(Near(px.At(1, 1), {0, 0, 255, 255}));      // background
  EXPECT_TRUE(Near(px.At(14, 24), {255, 0, 0, 255}));    // left half of the sprite
  EXPECT_TRUE(Near(px.At(18, 24), {0, 255, 0, 255}));    // right half
  EXPECT_TRUE(Near(px.At(14, 8), {0, 255, 0, 255}));     // mirrored: green on the left
  EXPECT_TRUE(Near(px.At(18, 8), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(px.At(40, 40), {0, 255, 0, 255}));    // line body
  // The line starts at pixel x = 32 and is 8 pixels thick, so its cap has a radius of 4 and covers
  // this point, 3 pixels outside.
  EXPECT_TRUE(Near(px.At(29, 40), {0, 255, 0, 255}));    // round cap past the end point
  EXPECT_TRUE(Near(px.At(40, 34), {0, 0, 255, 255}));    // above the line
  EXPECT_TRUE(Near(px.At(48, 12), {255, 255, 0, 255}));  // circle centre
  // The radius of 0.5 is 4 pixels, so the circle ends at y = 8.
  EXPECT_TRUE(Near(px.At(48, 6), {0, 0, 255, 255}));     // outside the circle
  EXPECT_TRUE(Near(px.At(60, 31), {255, 255, 255, 255}));  // inside the triangle
  // The triangle's corners are near (56, 32), (62, 32) and (62, 24). At x = 57 its slope is at
  // about y = 31, so y = 26 is above it.
  EXPECT_TRUE(Near(px.At(57, 26), {0, 0, 255, 255}));      // the other side of its slope
}

TEST_F(OffscreenRenderTest, AlphaBlendsAndTextShowsOverTheWorld) {
  Add([](DrawContext& dc) { dc.DrawRect({-4, -3, 2, 6}, {1, 1, 1, 0.5f}); });  // x 0..16 half white
  Add(
      [](DrawContext& dc) {
        // Screen space: pixels, y down; a flipped view gives y-up boxes like widgets use.
        dc.SetView({1, 0, 0, -1, 0, 48});
        TextStyle style;
        style.size = 20;
        style.color = Color::White();
        style.outlineWidth = 1;
        dc.DrawText("HH", {24, 4, 40, 40}, style);
      },
      DrawSpace::Screen);
  Bitmap px = Frame();
  // Half white over blue gives 0.5 * 255, about 128, in red and green, while blue stays at 255.
  EXPECT_TRUE(Near(px.At(8, 24), {128, 128, 255, 255}));
  // Counting starts at x = 24, clear of the half-white strip. The blue background fits neither
  // count: its red is too low for white and its blue too high for black. Blended glyph edges fall
  // between the limits, so only minimum counts are checked.
  int white = 0, black = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 24; x < 64; ++x) {
      Color32 c = px.At(x, y);
      white += c.r > 230 && c.g > 230 && c.b > 230;
      black += c.r < 30 && c.g < 30 && c.b < 30;
    }
  EXPECT_GT(white, 30);  // the letters
  EXPECT_GT(black, 20);  // their outline
  EXPECT_GE(render->lastFrame().texts, 2);
}

}  // namespace
}  // namespace tb
