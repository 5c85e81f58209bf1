// A panel hidden at load (its words, its pictures, a changing counter) shows later with a
// first frame that rasterises, decodes and allocates nothing, however long it waited; a
// panel whose words were never prepared does allocate (the counter sees it).

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/core/transform.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/sdl_render_backend.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_system.h"
#include "support/malloc_count.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

struct HiddenPanel {
  Engine engine;
  GameObject* panel = nullptr;
  Text* title = nullptr;
  Text* counter = nullptr;
  Image* art = nullptr;

  HiddenPanel() {
    Resources::SetRoot(test::AssetDir());
    engine.AddSystem<InputSystem>();
    engine.AddSystem<UiSystem>();
    engine.AddSystem<RenderSystem>(SdlRenderBackend::Offscreen(640, 360));
    engine.CreateObject("cam").AddComponent<Camera>();
    Canvas& canvas = Ui::CreateCanvas(engine, "Canvas");
    Ui::CreateText(canvas.transform(), "Shown", Ui::kTop, {0, -10}, {300, 50}, "Always here", 30);
    RectTransform& box = Ui::CreateRect(canvas.transform(), "Panel", Ui::kCenter, {0, 0}, {400, 200});
    // Scaled inside the panel: prepared at the size it is drawn at.
    RectTransform& inner = Ui::CreateRect(box.transform(), "Inner", Ui::kCenter, {0, 0}, {200, 100});
    inner.transform().SetLocalScale({1.5f, 1.5f, 1});
    title = &Ui::CreateText(inner.transform(), "Title", Ui::kCenter, {0, 20}, {200, 40}, "Knocked out!", 28);
    title->outlineWidth = 3;
    counter = &Ui::CreateText(box.transform(), "Counter", Ui::kBottom, {0, 10}, {200, 40}, "", 32);
    counter->changing = true;
    counter->outlineWidth = 2;
    art = &Ui::CreateImage(box.transform(), "Art", Ui::kLeft, {10, 0}, {64, 64}, Color::White(),
                           Sprites::Load("sprites/hud/button.png"));
    panel = &box.gameObject();
    panel->SetActive(false);
  }
  // Frames with the panel up, the first one included, counted.
  int ShowAndCount(int frames) {
    panel->SetActive(true);
    test::StartCountingMallocs();
    for (int i = 0; i < frames; ++i) {
      char value[24];
      std::snprintf(value, sizeof value, "%d:%02d", 9 - i / 60, 59 - i % 60);
      counter->SetText(value);
      engine.RunFrames(1);
    }
    return test::StopCountingMallocs();
  }
};

TEST(PrepareAheadTest, AHiddenPanelShowsWithoutAllocating) {
  if (!test::kCanCountMallocs) GTEST_SKIP() << "malloc is the sanitizer's";
  HiddenPanel scene;
  // Long past the frames an unused text is kept.
  scene.engine.RunFrames(400);
  EXPECT_EQ(scene.ShowAndCount(120), 0);
}

TEST(PrepareAheadTest, WordsGivenAfterTheSceneWasPreparedArePreparedOnAsking) {
  if (!test::kCanCountMallocs) GTEST_SKIP() << "malloc is the sanitizer's";
  HiddenPanel scene;
  scene.engine.RunFrames(2);
  scene.title->SetText("Round two!");
  scene.counter->SetText("");
  // Not asked for: the first frame up rasterises the new words.
  EXPECT_GT(scene.ShowAndCount(1), 0);
  scene.panel->SetActive(false);
  scene.title->SetText("Round three!");
  RenderSystem::Current()->Prepare();
  scene.engine.RunFrames(300);
  EXPECT_EQ(scene.ShowAndCount(60), 0);
}

}  // namespace
}  // namespace tb
