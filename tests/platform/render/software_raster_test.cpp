// The software raster on small targets: which pixels a shape fills, how it blends, the clip,
// texture mapping (mirrored and turned) and the target's channel order.

#include "platform/render/software_raster.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace tb {
namespace {

// A target of w x h pixels in the offscreen layout (A R G B from the top byte down).
struct RasterFixture {
  RasterFixture(int w, int h, int pad = 0) : width(w), height(h), pitch(w + pad), pixels(static_cast<size_t>(pitch) * h) {
    RasterTarget t;
    t.pixels = pixels.data();
    t.width = w;
    t.height = h;
    t.pitch = pitch;
    raster.SetTarget(t);
  }
  Color32 At(int x, int y) const {
    uint32_t p = pixels[static_cast<size_t>(y) * pitch + x];
    return {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)};
  }
  int width, height, pitch;
  std::vector<uint32_t> pixels;
  SoftwareRaster raster;
};

bool RasterNear(Color32 a, Color32 b, int tolerance = 2) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
         std::abs(a.a - b.a) <= tolerance;
}

TEST(SoftwareRaster, TrianglesSharingAnEdgeFillEachPixelOnceAndOnlyInside) {
  // A half see-through square from (2,2) to (10,10) cut along either diagonal, over black:
  // a pixel filled twice would come out brighter, one missed stays black.
  for (bool otherDiagonal : {false, true}) {
    RasterFixture t(12, 12);
    t.raster.Clear({0, 0, 0, 255});
    const Color32 c{255, 0, 0, 128};
    Vertex v[4] = {{{2, 2}, c, {}}, {{10, 2}, c, {}}, {{10, 10}, c, {}}, {{2, 10}, c, {}}};
    const int a[6] = {0, 1, 2, 0, 2, 3}, b[6] = {0, 1, 3, 1, 2, 3};
    t.raster.DrawTriangles(v, 4, otherDiagonal ? b : a, 6, nullptr);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x) {
        bool inside = x >= 2 && x < 10 && y >= 2 && y < 10;
        Color32 want = inside ? Color32{128, 0, 0, 255} : Color32{0, 0, 0, 255};
        EXPECT_TRUE(RasterNear(t.At(x, y), want)) << x << "," << y << (otherDiagonal ? " other diagonal" : "");
      }
  }
}

TEST(SoftwareRaster, ColoursBlendAndInterpolateAndTheClipHolds) {
  RasterFixture t(16, 16, 3);  // rows longer than the picture
  t.raster.Clear({0, 0, 255, 255});
  // Top red, bottom green, drawn only inside the clip (columns 4..11).
  Vertex v[4] = {{{0, 0}, {255, 0, 0, 255}, {}},
                 {{16, 0}, {255, 0, 0, 255}, {}},
                 {{16, 16}, {0, 255, 0, 255}, {}},
                 {{0, 16}, {0, 255, 0, 255}, {}}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  RectInt clip{4, 0, 8, 16};
  t.raster.SetClip(&clip);
  t.raster.DrawTriangles(v, 4, idx, 6, nullptr);
  EXPECT_TRUE(RasterNear(t.At(3, 8), {0, 0, 255, 255}));   // left of the clip
  EXPECT_TRUE(RasterNear(t.At(12, 8), {0, 0, 255, 255}));  // right of it
  EXPECT_TRUE(RasterNear(t.At(6, 0), {247, 8, 0, 255}, 3));    // first row: nearly red
  EXPECT_TRUE(RasterNear(t.At(6, 15), {8, 247, 0, 255}, 3));   // last row: nearly green
  EXPECT_TRUE(RasterNear(t.At(9, 8), {120, 135, 0, 255}, 3));  // half way
  // A quarter-strength white over it all, clip gone.
  t.raster.SetClip(nullptr);
  Vertex w[3] = {{{-50, -50}, {255, 255, 255, 64}, {}}, {{80, -50}, {255, 255, 255, 64}, {}},
                 {{-50, 80}, {255, 255, 255, 64}, {}}};
  const int one[3] = {0, 1, 2};
  t.raster.DrawTriangles(w, 3, one, 3, nullptr);
  EXPECT_TRUE(RasterNear(t.At(0, 0), {64, 64, 255, 255}));
  EXPECT_EQ(t.pixels[16], 0u);  // the padding past a row is never written
}

TEST(SoftwareRaster, TexturedQuadsMirrorTurnAndTint) {
  // A 2x2 picture: red, green over blue, white.
  Bitmap pic(2, 2);
  pic.Set(0, 0, {255, 0, 0, 255});
  pic.Set(1, 0, {0, 255, 0, 255});
  pic.Set(0, 1, {0, 0, 255, 255});
  pic.Set(1, 1, {255, 255, 255, 255});
  struct Case {
    const char* what;
    Vector2 corners[4];  // where the picture's top-left, top-right, bottom-right, bottom-left go
    float u0, u1;
    Color32 tint;
    Color32 topLeft, topRight, bottomLeft;  // what lands in those quarters of the 8x8 target
  } cases[] = {
      {"upright", {{0, 0}, {8, 0}, {8, 8}, {0, 8}}, 0, 1, {255, 255, 255, 255},
       {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}},
      {"mirrored by its uv", {{0, 0}, {8, 0}, {8, 8}, {0, 8}}, 1, 0, {255, 255, 255, 255},
       {0, 255, 0, 255}, {255, 0, 0, 255}, {255, 255, 255, 255}},
      {"mirrored by its corners", {{8, 0}, {0, 0}, {0, 8}, {8, 8}}, 0, 1, {255, 255, 255, 255},
       {0, 255, 0, 255}, {255, 0, 0, 255}, {255, 255, 255, 255}},
      {"a quarter turn clockwise", {{8, 0}, {8, 8}, {0, 8}, {0, 0}}, 0, 1, {255, 255, 255, 255},
       {0, 0, 255, 255}, {255, 0, 0, 255}, {255, 255, 255, 255}},
      {"tinted half see-through", {{0, 0}, {8, 0}, {8, 8}, {0, 8}}, 0, 1, {255, 255, 255, 128},
       {128, 0, 0, 255}, {0, 128, 0, 255}, {0, 0, 128, 255}},
  };
  for (const Case& c : cases) {
    RasterFixture t(8, 8);
    t.raster.Clear({0, 0, 0, 255});
    TexturedQuad q;
    for (int i = 0; i < 4; ++i) q.corners[i] = c.corners[i];
    q.u0 = c.u0, q.u1 = c.u1;
    q.tint = c.tint;
    t.raster.DrawQuad(pic, q);
    EXPECT_TRUE(RasterNear(t.At(1, 1), c.topLeft)) << c.what;
    EXPECT_TRUE(RasterNear(t.At(6, 1), c.topRight)) << c.what;
    EXPECT_TRUE(RasterNear(t.At(1, 6), c.bottomLeft)) << c.what;
  }
}

TEST(SoftwareRaster, BigPicturesStretchSmoothlyAndAreRedoneWhenThePictureChanges) {
  Bitmap pic(2, 1);
  pic.Set(0, 0, {0, 0, 0, 255});
  pic.Set(1, 0, {255, 255, 255, 255});
  TexturedQuad q;
  q.corners[0] = {0, 0}, q.corners[1] = {16, 0}, q.corners[2] = {16, 2}, q.corners[3] = {0, 2};
  RasterFixture t(16, 2);
  t.raster.DrawSmoothPicture(pic, 1, q);
  EXPECT_TRUE(RasterNear(t.At(0, 0), {0, 0, 0, 255}));        // the outer quarters keep the texel
  EXPECT_TRUE(RasterNear(t.At(15, 1), {255, 255, 255, 255}));
  for (int x = 5; x < 11; ++x) EXPECT_LT(t.At(x - 1, 0).r, t.At(x, 0).r) << x;  // a ramp between
  // Drawn again over another picture of the target: the same pixels.
  t.raster.Clear({0, 0, 255, 255});
  t.raster.DrawSmoothPicture(pic, 1, q);
  EXPECT_TRUE(RasterNear(t.At(8, 0), {135, 135, 135, 255}, 10));
  // The picture changes (a new version): stretched again.
  pic.Set(1, 0, {0, 0, 0, 255});
  t.raster.DrawSmoothPicture(pic, 2, q);
  EXPECT_TRUE(RasterNear(t.At(15, 0), {0, 0, 0, 255}));
}

// A sky that moves by a fraction of a pixel is not stretched again; a real move or a new size
// is. A sky covering the target stands in for the frame's clear; anything else gets it.
TEST(SoftwareRaster, SkyKeepsItsStretchBelowAPixelAndReplacesTheClear) {
  Bitmap pic(2, 1);
  pic.Set(0, 0, {0, 0, 0, 255});
  pic.Set(1, 0, {255, 255, 255, 255});
  auto quad = [](float left, float width) {
    TexturedQuad q;
    q.corners[0] = {left, 0}, q.corners[1] = {left + width, 0}, q.corners[2] = {left + width, 2},
    q.corners[3] = {left, 2};
    return q;
  };
  RasterFixture t(16, 2);
  t.raster.DrawSmoothPicture(pic, 1, quad(0, 16));
  const Color32 ramp = t.At(6, 0);
  t.raster.DrawSmoothPicture(pic, 1, quad(0.3f, 16));  // float noise of a following camera
  EXPECT_EQ(t.At(6, 0), ramp);
  t.raster.DrawSmoothPicture(pic, 1, quad(-4, 24));  // zoomed: a new stretch
  EXPECT_NE(t.At(6, 0), ramp);

  const Color32 blue{0, 0, 255, 255};
  t.raster.ClearBeforeDrawing(blue);
  t.raster.DrawSmoothPicture(pic, 1, quad(-4, 24));
  t.raster.FinishFrame();
  EXPECT_NE(t.At(0, 0), blue) << "the sky covers it all: no clear";
  t.raster.ClearBeforeDrawing(blue);
  t.raster.DrawSmoothPicture(pic, 1, quad(4, 8));  // covers the middle only
  t.raster.FinishFrame();
  EXPECT_EQ(t.At(0, 0), blue);
  EXPECT_EQ(t.At(15, 1), blue);
  t.raster.ClearBeforeDrawing({0, 255, 0, 255});
  t.raster.FinishFrame();  // nothing drawn at all
  EXPECT_EQ(t.At(8, 0), (Color32{0, 255, 0, 255}));
}

TEST(SoftwareRaster, ChannelsGoWhereTheTargetKeepsThem) {
  // R G B A in byte order, and one without alpha (its top byte left alone).
  std::vector<uint32_t> px(4, 0);
  SoftwareRaster raster;
  RasterTarget t;
  t.pixels = px.data();
  t.width = 2;
  t.height = 2;
  t.pitch = 2;
  t.rShift = 0, t.gShift = 8, t.bShift = 16, t.aShift = 24;
  raster.SetTarget(t);
  raster.Clear({10, 20, 30, 255});
  EXPECT_EQ(px[3], 0xFF1E140Au);
  t.aShift = -1;
  t.rShift = 16, t.bShift = 0;
  raster.SetTarget(t);
  raster.Clear({10, 20, 30, 255});
  EXPECT_EQ(px[0], 0x000A141Eu);
}

// A picture with every kind of alpha (clear, see-through, opaque) and colour.
Bitmap Varied(int w, int h, int seed) {
  Bitmap pic(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int k = (x * 7 + y * 13 + seed * 31) % 9;
      const uint8_t a = k < 3 ? 0 : k < 6 ? static_cast<uint8_t>(40 * k) : 255;
      pic.Set(x, y, {static_cast<uint8_t>(x * 37 + seed), static_cast<uint8_t>(y * 53), static_cast<uint8_t>((x ^ y) * 29), a});
    }
  return pic;
}

// Two rasters over the same background: one told the picture's name (it keeps the quad's
// pixels from its second drawing on), one not.
struct KeptAndPlain {
  KeptAndPlain(int w, int h, RasterTarget layout) : kept(w, h), plain(w, h) {
    for (RasterFixture* f : {&kept, &plain}) {
      layout.pixels = f->pixels.data(), layout.width = w, layout.height = h, layout.pitch = f->pitch;
      f->raster.SetTarget(layout);
    }
  }
  void Background() {
    for (RasterFixture* f : {&kept, &plain})
      for (size_t i = 0; i < f->pixels.size(); ++i) f->pixels[i] = 0x80402010u + static_cast<uint32_t>(i * 2654435761u);
  }
  void Draw(const Bitmap& pic, const TexturedQuad& q, uint64_t content) {
    kept.raster.DrawQuad(pic, q, content);
    plain.raster.DrawQuad(pic, q);
  }
  void EndFrame() {
    kept.raster.FinishFrame();
    plain.raster.FinishFrame();
  }
  RasterFixture kept, plain;
};

TEST(SoftwareRaster, KeptQuadsDrawExactlyThePixelsOfAPlainDrawing) {
  RasterTarget argb, abgr, rgbNoAlpha, alphaLow;
  abgr.rShift = 0, abgr.gShift = 8, abgr.bShift = 16;
  rgbNoAlpha.aShift = -1;
  alphaLow.rShift = 24, alphaLow.gShift = 16, alphaLow.bShift = 8, alphaLow.aShift = 0;
  const Bitmap pic = Varied(13, 9, 1);
  struct Case {
    const char* what;
    RasterTarget layout;
    Vector2 topLeft, bottomRight;
    float u0, u1;
    Color32 tint;
    const RectInt* clip;
  };
  const RectInt clip{5, 3, 9, 11};
  const Case cases[] = {
      {"scaled up, white", argb, {1.3f, 2.6f}, {27.9f, 19.2f}, 0, 1, {255, 255, 255, 255}, nullptr},
      {"scaled down, tinted and faded", argb, {0.5f, 0.5f}, {8.2f, 6.1f}, 0, 1, {200, 90, 30, 140}, nullptr},
      {"mirrored by its uv, clipped", argb, {-3.0f, -2.0f}, {25.0f, 22.0f}, 1, 0, {255, 255, 255, 255}, &clip},
      {"mirrored by its corners", argb, {29.0f, 1.0f}, {2.0f, 15.0f}, 0, 1, {120, 255, 200, 255}, nullptr},
      {"another channel order", abgr, {2.0f, 3.0f}, {20.0f, 17.0f}, 0, 1, {255, 180, 255, 200}, nullptr},
      {"no alpha channel", rgbNoAlpha, {2.0f, 3.0f}, {20.0f, 17.0f}, 0, 1, {90, 255, 255, 255}, nullptr},
      {"alpha in the low byte", alphaLow, {2.0f, 3.0f}, {20.0f, 17.0f}, 0, 1, {255, 255, 255, 99}, nullptr},
  };
  for (const Case& c : cases) {
    KeptAndPlain t(30, 24, c.layout);
    TexturedQuad q;
    q.corners[0] = c.topLeft, q.corners[1] = {c.bottomRight.x, c.topLeft.y};
    q.corners[2] = c.bottomRight, q.corners[3] = {c.topLeft.x, c.bottomRight.y};
    q.u0 = c.u0, q.u1 = c.u1, q.tint = c.tint;
    for (int frame = 0; frame < 4; ++frame) {
      t.Background();
      t.kept.raster.SetClip(c.clip);
      t.plain.raster.SetClip(c.clip);
      t.Draw(pic, q, 7);
      EXPECT_EQ(t.kept.pixels, t.plain.pixels) << c.what << ", frame " << frame;
      EXPECT_EQ(t.kept.raster.keptQuads(), frame > 0 ? 1 : 0) << c.what << ", frame " << frame;
      t.EndFrame();
    }
  }
}

TEST(SoftwareRaster, KeptQuadsFollowANewVersionAndOutgrowTheirRoom) {
  // Quads of a quarter of the kept room each: five of them do not fit, so the ones no longer
  // drawn make way, and every frame still matches a plain drawing.
  KeptAndPlain t(512, 512, RasterTarget{});
  Bitmap pics[5] = {Varied(16, 16, 0), Varied(16, 16, 1), Varied(16, 16, 2), Varied(16, 16, 3), Varied(16, 16, 4)};
  TexturedQuad q;
  q.corners[0] = {0, 0}, q.corners[1] = {511, 0}, q.corners[2] = {511, 511}, q.corners[3] = {0, 511};
  q.tint = {255, 255, 255, 230};
  for (int frame = 0; frame < 12; ++frame) {
    t.Background();
    // Four first; from frame 4 on only the third and a fifth; from frame 8 the third changes.
    for (int i = 0; i < 5; ++i) {
      const bool drawn = frame < 4 ? i < 4 : (i == 2 || i == 4);
      if (!drawn) continue;
      if (i == 2 && frame == 8) pics[2] = Varied(16, 16, 9);
      t.Draw(pics[i], q, uint64_t{100 + static_cast<uint64_t>(i)} << 32 | (i == 2 && frame >= 8 ? 2 : 1));
    }
    EXPECT_EQ(t.kept.pixels, t.plain.pixels) << "frame " << frame;
    if (frame == 2) {
      EXPECT_EQ(t.kept.raster.keptQuads(), 4) << "all four fit";
    }
    if (frame == 7) {
      EXPECT_EQ(t.kept.raster.keptQuads(), 2) << "the three not drawn made way for the fifth";
    }
    t.EndFrame();
  }
}

}  // namespace
}  // namespace tb
