#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/sdl_render_backend.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_factory.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

bool Near(Color32 c, Color32 want) {
  return std::abs(c.r - want.r) <= 10 && std::abs(c.g - want.g) <= 10 && std::abs(c.b - want.b) <= 10;
}

// Widgets drawn offscreen on a 320x180 target: a quarter of the 1280x720 canvas.
TEST(WidgetRenderTest, CanvasScalesWidgetsMasksAndWorldCanvases) {
  Resources::SetRoot(test::AssetDir());
  Engine engine;
  auto backend = SdlRenderBackend::Offscreen(320, 180);
  ASSERT_NE(backend, nullptr);
  auto& render = engine.AddSystem<RenderSystem>(std::move(backend));
  Camera& cam = engine.CreateObject("cam").AddComponent<Camera>();
  cam.orthographicSize = 4.5f;  // 20 pixels per unit
  cam.backgroundColor = Color::Black();

  Canvas& canvas = Ui::CreateCanvas(engine, "Canvas");
  Ui::CreateImage(canvas.transform(), "Red", Ui::kTopRight, {-40, -40}, {200, 120}, Color::Red());  // px 260..310 x 10..40
  Image& panel = Ui::CreateImage(canvas.transform(), "Masked", Ui::kBottomLeft, {0, 0}, {400, 200}, Color::Blue());
  panel.gameObject().AddComponent<RectMask>();
  Ui::CreateImage(panel.transform(), "Spill", Ui::kBottomLeft, {200, 100}, {400, 400}, Color::Green());

  Canvas& plate = engine.CreateObject("HpPlate").AddComponent<Canvas>();
  plate.renderMode = CanvasRenderMode::WorldSpace;
  plate.SetSortingLayer("Default");
  plate.gameObject().AddComponent<RectTransform>().sizeDelta = {200, 50};
  plate.transform().SetPosition({-5, 2, 0});
  plate.transform().SetLocalScale({0.01f, 0.01f, 1});  // 100 canvas units per world unit
  auto& bar = Ui::CreateImage(plate.transform(), "Bar", Ui::kCenter, {0, 0}, {0, 0}, Color::White());
  bar.rectTransform().Stretch();

  Bitmap px;
  render.CaptureNextFrame(&px);
  engine.RunFrames(1);
  ASSERT_TRUE(render.lastCaptureOk());
  EXPECT_TRUE(Near(px.At(285, 25), {255, 0, 0, 255}));    // top-right widget, scaled by a quarter
  EXPECT_TRUE(Near(px.At(250, 25), {0, 0, 0, 255}));      // just left of it
  EXPECT_TRUE(Near(px.At(10, 170), {0, 0, 255, 255}));    // the masked panel
  EXPECT_TRUE(Near(px.At(70, 140), {0, 255, 0, 255}));    // its child inside the mask
  EXPECT_TRUE(Near(px.At(110, 140), {0, 0, 0, 255}));     // and clipped past the panel's edge
  EXPECT_TRUE(Near(px.At(60, 50), {255, 255, 255, 255})); // world plate: 2x0.5 units at (-5, 2)
  EXPECT_TRUE(Near(px.At(60, 58), {0, 0, 0, 255}));
}

}  // namespace
}  // namespace tb
