// Changing text set from glyph atlases: the same size as the whole line, ink inside that
// box, and a clock that counts every frame allocates nothing once its glyphs are made.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/core/resources.h"
#include "platform/render/draw_context.h"
#include "platform/render/sdl_render_backend.h"
#include "support/malloc_count.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

struct Ink {
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
  bool any() const { return x1 >= 0; }
};

// Where the frame is not the black background.
Ink FindInk(const Bitmap& b) {
  Ink k;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) {
      const Color32 c = b.data()[static_cast<size_t>(y) * b.width() + x];
      if (c.r + c.g + c.b < 60) continue;
      k.x0 = std::min(k.x0, x), k.y0 = std::min(k.y0, y), k.x1 = std::max(k.x1, x), k.y1 = std::max(k.y1, y);
    }
  return k;
}

class GlyphTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot(test::AssetDir());
    backend = SdlRenderBackend::Offscreen(kW, kH);
    ASSERT_NE(backend, nullptr);
    dc = std::make_unique<DrawContext>(*backend);
    // Canvas-like units: one per pixel, y up.
    dc->SetView(Matrix2D::TRS({0, float(kH)}, 0, {1, -1}));
  }
  // One frame of `text` centred in the box, read back.
  Bitmap Draw(std::string_view text, const TextStyle& style) {
    backend->BeginFrame(Color::Black());
    dc->DrawText(text, kBox, style);
    Bitmap out;
    EXPECT_TRUE(backend->ReadPixels(out));
    backend->EndFrame();
    return out;
  }
  static constexpr int kW = 320, kH = 120;
  const Rect kBox{20, 20, 280, 80};
  std::unique_ptr<SdlRenderBackend> backend;
  std::unique_ptr<DrawContext> dc;
};

TEST_F(GlyphTextTest, MatchesTheWholeLineInSizeAndInk) {
  struct Case {
    const char* text;
    float size;
    float outline;
  } cases[] = {{"450", 46, 3}, {"-12", 26, 2}, {"+7", 40, 3}, {"1,234", 40, 0}, {"0:59", 32, 2}, {"Wave 3!", 30, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextStyle whole;
    whole.size = c.size;
    whole.outlineWidth = c.outline;
    TextStyle glyphs = whole;
    glyphs.changing = true;
    const Vector2 a = dc->MeasureText(c.text, whole), b = dc->MeasureText(c.text, glyphs);
    EXPECT_NEAR(b.x, a.x, 2);
    EXPECT_EQ(b.y, a.y);
    const Ink inkA = FindInk(Draw(c.text, whole)), inkB = FindInk(Draw(c.text, glyphs));
    ASSERT_TRUE(inkA.any() && inkB.any());
    // The same place, weight and outline to a pixel or two; nothing clipped.
    EXPECT_NEAR(inkB.x0, inkA.x0, 2);
    EXPECT_NEAR(inkB.x1, inkA.x1, 2);
    EXPECT_EQ(inkB.y0, inkA.y0);
    EXPECT_EQ(inkB.y1, inkA.y1);
  }
  EXPECT_GE(backend->glyphAtlases(), 1u);
}

TEST_F(GlyphTextTest, OutsideTheAtlasOrPastTheAtlasesFallsBackToTheWholeLine) {
  TextStyle style;
  style.changing = true;
  const size_t before = backend->cachedTexts();
  EXPECT_TRUE(FindInk(Draw("\xC3\xA9t\xC3\xA9", style)).any());  // not ASCII
  EXPECT_EQ(backend->cachedTexts(), before + 1);
  EXPECT_TRUE(FindInk(Draw("42", style)).any());
  EXPECT_EQ(backend->cachedTexts(), before + 1);
  // A zooming camera asks for ever new sizes: the atlases stop growing, the text still shows.
  for (int size = 10; size < 60; ++size) {
    style.size = static_cast<float>(size);
    EXPECT_TRUE(FindInk(Draw("42", style)).any()) << size;
  }
  EXPECT_LE(backend->glyphAtlases(), 32u);
  EXPECT_GT(backend->cachedTexts(), before + 1);
}

TEST_F(GlyphTextTest, ACountingClockAllocatesNothing) {
  if (!test::kCanCountMallocs) GTEST_SKIP() << "malloc is the sanitizer's";
  TextStyle style;
  style.size = 46;
  style.outlineWidth = 3;
  style.shadowOffset = {2, -2};
  style.changing = true;
  char line[16];
  Draw("0123456789:-+", style);  // the glyphs are made once
  const size_t texts = backend->cachedTexts();
  test::StartCountingMallocs();
  for (int i = 0; i < 600; ++i) {
    std::snprintf(line, sizeof line, "%d:%02d", i / 60, i % 60);
    backend->BeginFrame(Color::Black());
    dc->DrawText(line, kBox, style);
    backend->EndFrame();
  }
  EXPECT_EQ(test::StopCountingMallocs(), 0);
  EXPECT_EQ(backend->cachedTexts(), texts);
}

}  // namespace
}  // namespace tb
