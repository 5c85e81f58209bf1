// Frames of a busy screen — widgets, texts, fills, a scroll list, looping tweens, sprites and
// meshes in the world — allocate nothing once warmed up.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/render/draw_context.h"
#include "platform/render/headless_render_backend.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_system.h"
#include "support/new_count.h"

namespace tb {
namespace {

// Draws a concave polygon, a thick line and a circle each time it is asked, so the three shape
// calls of DrawContext fall inside the counted frames. The polygon dips at (1, 0.5) between two
// corners at height 1, so it cannot be filled as one convex fan.
class Mesh final : public Drawable {
 public:
  void Draw(DrawContext& dc) override {
    Vector2 poly[5] = {{0, 0}, {2, 0}, {2, 1}, {1, 0.5f}, {0, 1}};
    dc.DrawPolygon(poly, 5, Color::Red());
    dc.DrawThickLine({-3, 0}, {-1, 2}, 0.3f, Color::Blue());
    dc.DrawCircle({3, 3}, 0.5f, Color::Green(), Color::Black());
  }
};

TEST(SteadyFrameTest, BusyFramesAllocateNothing) {
  Engine engine;
  engine.AddSystem<InputSystem>();
  engine.AddSystem<UiSystem>();
  engine.AddSystem<RenderSystem>(std::make_unique<HeadlessRenderBackend>());
  engine.CreateObject("cam").AddComponent<Camera>();
  engine.CreateObject("mesh").AddComponent<Mesh>();
  for (int i = 0; i < 20; ++i) {
    GameObject& o = engine.CreateObject("coin");
    o.transform().SetPosition({i * 0.5f - 5, 0, 0});
    o.AddComponent<SpriteRenderer>().sprite = &Sprites::White();
    // The moves last from 0.5 s for the first coin to 2.4 s for the twentieth and loop without
    // end, so they turn round on different frames and are still running while allocations are
    // counted.
    Tweens::Move(o.transform(), {i * 0.5f - 5, 1, 0}, 0.5f + i * 0.1f).SetLoops(-1, LoopType::Yoyo);
  }
  Canvas& canvas = Ui::CreateCanvas(engine, "Canvas");
  Button& b = Ui::CreateButton(canvas.transform(), "Play", Ui::kCenter, {0, 0}, {200, 80}, "Play");
  Tweens::Scale(b.transform(), 1.1f, 0.7f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
  Image& cool = Ui::CreateImage(canvas.transform(), "Cool", Ui::kTopLeft, {10, -10}, {100, 100});
  cool.type = ImageType::Filled;
  Tweens::Fill(cool, 0, 2).SetLoops(-1);
  Text& clock = Ui::CreateText(canvas.transform(), "Clock", Ui::kTop, {0, -10}, {200, 50}, "450", 40);
  clock.outlineWidth = 2;
  clock.shadowOffset = {2, -2};
  Tweens::Fade(clock, 0.3f, 1).SetLoops(-1, LoopType::Yoyo);
  RectTransform& view = Ui::CreateRect(canvas.transform(), "List", Ui::kBottomLeft, {10, 10}, {300, 200});
  view.gameObject().AddComponent<RectMask>();
  auto& scroll = view.gameObject().AddComponent<ScrollRect>();
  RectTransform& content = Ui::CreateRect(view.transform(), "Content", Ui::kTopLeft, {0, 0}, {300, 10});
  auto& column = content.gameObject().AddComponent<VerticalLayoutGroup>();
  column.fitHeight = true;
  scroll.content = &content;
  // Eight rows of 60 make 480 units in a view 200 high, so the mask has rows to clip while the
  // list is drawn.
  for (int i = 0; i < 8; ++i) Ui::CreateButton(content.transform(), "Row", Ui::kCenter, {0, 0}, {300, 60}, "row");

  // The warm-up has to come before any counting: first frames may allocate for things that later
  // frames reuse.
  engine.RunFrames(120);
  // The counter itself sees allocations.
  test::StartCountingNews();
  void* volatile probe = ::operator new(16);  // a direct call the compiler may not drop
  ::operator delete(probe);
  // An assertion, not an expectation: with a counter that misses this one allocation, the zero
  // below would prove nothing.
  ASSERT_EQ(test::StopCountingNews(), 1);
  // Counting starts afresh, so the probe's allocation is not part of the result for the 120
  // frames.
  test::StartCountingNews();
  engine.RunFrames(120);
  EXPECT_EQ(test::StopCountingNews(), 0);
}

}  // namespace
}  // namespace tb
