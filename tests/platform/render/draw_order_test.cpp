/*
 * Checks the order in which drawables are drawn, what is drawn without a camera, and how concave
 * polygons are cut into triangles. A Marker appends its tag to the vector behind `drawn` when it
 * is asked to draw, so after one frame that vector is the draw order. The pointer refers to a
 * vector local to the test, so it has to be set before a frame runs and is cleared at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/draw_context.h"
#include "platform/render/drawable.h"
#include "platform/render/headless_render_backend.h"
#include "platform/render/render_system.h"

namespace tb {
namespace {

std::vector<std::string>* drawn = nullptr;

class Marker final : public Drawable {
 public:
  Marker(std::string tag, DrawSpace space = DrawSpace::World) : tag_(std::move(tag)), space_(space) {}
  DrawSpace drawSpace() const override { return space_; }
  void Draw(DrawContext& dc) override {
    drawn->push_back(tag_);
    dc.DrawCircle({0, 0}, 1, Color::Red());
  }

 private:
  std::string tag_;
  DrawSpace space_;
};

TEST(DrawOrderTest, SortsByLayerOrderDepthThenCreationAndScreenLast) {
  std::vector<std::string> log;
  drawn = &log;
  Engine engine;
  auto& render = engine.AddSystem<RenderSystem>(std::make_unique<HeadlessRenderBackend>(320, 180));
  engine.CreateObject("cam").AddComponent<Camera>();
  auto add = [&](const char* tag, const char* layer, int order, float z = 0, DrawSpace space = DrawSpace::World) {
    GameObject& o = engine.CreateObject(tag);
    o.transform().SetPosition({0, 0, z});
    Marker& m = o.AddComponent<Marker>(tag, space);
    m.SetSortingLayer(layer);
    m.SetSortingOrder(order);
    return &o;
  };
  // Made first and with a higher order than "ui-world", this one still comes last, because screen
  // space follows the whole world.
  add("hud", "UI", 0, 0, DrawSpace::Screen);
  add("fighter", "Character", 0);
  // Order 5 does not move this behind the Default objects: the layer is compared before the order.
  add("sky", "Background", 5);
  add("ui-world", "UI", -3);
  // With layer and order equal, the larger z is drawn first, so "near" covers "far".
  add("far", "Default", 1, 5);
  add("near", "Default", 1, -5);
  add("first", "Default", 0);
  add("second", "Default", 0);
  GameObject* hidden = add("hidden", "Default", 0);
  hidden->SetActive(false);

  engine.RunFrames(1);
  std::vector<std::string> expected{"sky", "first", "second", "far", "near", "fighter", "ui-world", "hud"};
  EXPECT_EQ(log, expected);
  // Each of the eight active markers issues one circle; the hidden one adds nothing.
  EXPECT_EQ(render.lastFrame().meshes, 8);
  drawn = nullptr;
}

TEST(DrawOrderTest, NoCameraDrawsNoWorld) {
  std::vector<std::string> log;
  drawn = &log;
  Engine engine;
  engine.AddSystem<RenderSystem>(std::make_unique<HeadlessRenderBackend>());
  engine.CreateObject("a").AddComponent<Marker>("world");
  engine.CreateObject("b").AddComponent<Marker>("screen", DrawSpace::Screen);
  engine.RunFrames(1);
  EXPECT_EQ(log, std::vector<std::string>{"screen"});
  drawn = nullptr;
}

TEST(TriangulateTest, ConcavePolygonsKeepTheirArea) {
  // An L shape of area 3 in both windings; a fan from vertex 0 would cover outside cells.
  std::vector<Vector2> l{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<int> idx, work;
    EXPECT_TRUE(TriangulatePolygon(l.data(), static_cast<int>(l.size()), idx, work));
    // Six corners make 6 - 2 = 4 triangles of three indices each.
    ASSERT_EQ(idx.size(), 12u);
    float area = 0;
    for (size_t i = 0; i < idx.size(); i += 3) {
      Vector2 a = l[idx[i]], b = l[idx[i + 1]], c = l[idx[i + 2]];
      // Absolute areas are summed, so triangles that overlap or leave the shape would push the
      // total above 3.
      area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
    }
    EXPECT_NEAR(area, 3, 1e-5);
    std::reverse(l.begin(), l.end());
  }
}

}  // namespace
}  // namespace tb
