// Drawing skeletons: pixels of an offscreen frame for a world skeleton (facing either way),
// limb outlines merged within a slot group, see-through fills, and an interface picture.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skeleton_graphic.h"
#include "platform/anim/skeleton_mesh.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"
#include "platform/render/sdl_render_backend.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_factory.h"
#include "tiny_skeleton.h"

namespace tb {
namespace {

::testing::AssertionResult Near(Color32 got, Color32 want, int tolerance = 12) {
  auto d = [](int a, int b) { return std::abs(a - b); };
  if (d(got.r, want.r) <= tolerance && d(got.g, want.g) <= tolerance && d(got.b, want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b)
                                       << ") want (" << int(want.r) << "," << int(want.g) << "," << int(want.b) << ")";
}

constexpr Color32 kSky{0, 0, 255, 255};
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlack{0, 0, 0, 255};

// Two limb pieces end to end, red with a thick black outline, in one group; and a
// see-through disc with an opaque outline.
const char* kLimbs = R"json({
  "bones": [{"name": "root"}, {"name": "upper", "parent": "root"}, {"name": "lower", "parent": "upper", "x": 1},
            {"name": "glass", "parent": "root", "y": -1}],
  "slots": [
    {"name": "upper", "bone": "upper", "attachment": "limb", "group": "arm"},
    {"name": "lower", "bone": "lower", "attachment": "limb", "group": "arm"},
    {"name": "glass", "bone": "glass", "attachment": "glass"}
  ],
  "skins": {"default": {
    "upper": {"limb": {"type": "segment", "x2": 1, "width": 0.4, "color": "ff0000", "outline": "000000", "outlineWidth": 0.15}},
    "lower": {"limb": {"type": "segment", "x2": 1, "width": 0.4, "color": "ff0000", "outline": "000000", "outlineWidth": 0.15}},
    "glass": {"glass": {"type": "circle", "radius": 0.4, "color": "ffffff40", "outline": "000000", "outlineWidth": 0.1}}
  }}
})json";

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = SdlRenderBackend::Offscreen(160, 120);
    ASSERT_NE(backend, nullptr);
    render = &engine.AddSystem<RenderSystem>(std::move(backend));
    Camera& cam = engine.CreateObject("cam").AddComponent<Camera>();
    cam.orthographicSize = 3;  // 20 pixels per unit; world (0, 0) at pixel (80, 60)
    cam.backgroundColor = {0, 0, 1, 1};
  }
  Bitmap Frame() {
    Bitmap out;
    render->CaptureNextFrame(&out);
    engine.RunFrames(1);
    EXPECT_TRUE(render->lastCaptureOk());
    return out;
  }
  static Color32 At(const Bitmap& b, Vector2 world) {
    return b.At(80 + static_cast<int>(std::lround(world.x * 20)), 60 - static_cast<int>(std::lround(world.y * 20)));
  }
  SkeletonAnimation& Place(const SkeletonData& data, Vector3 position, Vector3 scale = {1, 1, 1}) {
    GameObject& o = engine.CreateObject("skeleton");
    o.transform().SetLocalPosition(position);
    o.transform().SetLocalScale(scale);
    auto& s = o.AddComponent<SkeletonAnimation>();
    s.Initialize(data);
    return s;
  }

  Engine engine;
  RenderSystem* render = nullptr;
};

TEST_F(RenderTest, WorldSkeletonDrawsWhereItsBonesAreAndMirrorsWithTheTransform) {
  auto tiny = test::LoadTiny();
  SkeletonAnimation& right = Place(*tiny, {0, 1, 0});
  right.SetSkin("Red");
  SkeletonAnimation& left = Place(*tiny, {0, -1, 0}, {-1, 1, 1});
  left.SetSkin("Red");
  Bitmap frame = Frame();
  // The arm runs from x 1 to 2 of skeleton space, the white fist sits at 2.
  EXPECT_TRUE(Near(At(frame, {1.5f, 1}), kRed));
  EXPECT_TRUE(Near(At(frame, {2.0f, 1}), {255, 255, 255, 255}));
  EXPECT_TRUE(Near(At(frame, {-1.5f, 1}), kSky));
  EXPECT_TRUE(Near(At(frame, {-1.5f, -1}), kRed));  // mirrored: facing the other way
  EXPECT_TRUE(Near(At(frame, {1.5f, -1}), kSky));

  // Tinted by the component's colour; hidden entirely at alpha 0.
  right.color = {0, 1, 0, 1};
  left.color = Color::Clear();
  frame = Frame();
  EXPECT_TRUE(Near(At(frame, {1.5f, 1}), kBlack));  // red times green
  EXPECT_TRUE(Near(At(frame, {-1.5f, -1}), kSky));
}

TEST_F(RenderTest, GroupedPiecesShareOneOutlineAndSeeThroughFillsKeepTheirOutlineToTheRim) {
  auto r = SkeletonLoader::Parse(kLimbs, "limbs.json");
  ASSERT_TRUE(r.data) << r.error;
  Place(*r.data, {-1, 1, 0});
  Bitmap frame = Frame();
  // Just before the joint: the lower piece's outline would cover the upper piece here if
  // each piece drew its own outline on top of the one before.
  EXPECT_TRUE(Near(At(frame, {-1 + 0.7f, 1}), kRed));
  EXPECT_TRUE(Near(At(frame, {-1 + 0.5f, 1 + 0.3f}), kBlack));  // the outline along the edge
  // The see-through disc shows the sky through it, inside its black rim.
  EXPECT_TRUE(Near(At(frame, {-1, 0}), {64, 64, 255, 255}));
  EXPECT_TRUE(Near(At(frame, {-1 + 0.45f, 0}), kBlack));
}

TEST_F(RenderTest, OpaqueAndSeeThroughShapesGoOutAsSeparateMeshesInDrawOrder) {
  auto r = SkeletonLoader::Parse(kLimbs, "limbs.json");
  ASSERT_TRUE(r.data) << r.error;
  SkeletonAnimation& limbs = Place(*r.data, {-1, 1, 0});
  Frame();
  // Limb outlines and fills (opaque), then the glass's rim (opaque) and its see-through fill.
  EXPECT_EQ(render->lastFrame().meshes, 2);
  SkeletonMesh mesh;
  mesh.Build(limbs.skeleton(), {}, Color::White(), 20);
  ASSERT_EQ(mesh.runs().size(), 2u);
  EXPECT_TRUE(mesh.runs()[0].opaque);
  EXPECT_FALSE(mesh.runs()[1].opaque);
  // Each run's indices stay within its own vertices.
  for (size_t i = 0; i < mesh.runs().size(); ++i) {
    size_t v0 = mesh.runs()[i].firstVertex;
    size_t v1 = i + 1 < mesh.runs().size() ? mesh.runs()[i + 1].firstVertex : mesh.vertices().size();
    size_t i1 = i + 1 < mesh.runs().size() ? mesh.runs()[i + 1].firstIndex : mesh.indices().size();
    for (size_t k = mesh.runs()[i].firstIndex; k < i1; ++k) {
      EXPECT_GE(mesh.indices()[k], 0);
      EXPECT_LT(static_cast<size_t>(mesh.indices()[k]), v1 - v0);
    }
  }
  // A tint that makes everything see-through leaves one mesh.
  limbs.color.a = 0.5f;
  Frame();
  EXPECT_EQ(render->lastFrame().meshes, 1);
}

TEST_F(RenderTest, InterfacePictureSitsAtItsWidgetsPivotInCanvasUnits) {
  Screen::SetSize(160, 120);
  auto tiny = test::LoadTiny();
  Canvas& canvas = Ui::CreateCanvas(engine, "Canvas");
  canvas.referenceResolution = {1600, 1200};  // 0.1 pixels per canvas unit
  RectTransform& rt = Ui::CreateRect(canvas.transform(), "picture", Ui::kCenter, {0, 0}, {400, 400});
  auto& picture = rt.gameObject().AddComponent<SkeletonGraphic>();
  picture.Initialize(*tiny);
  picture.SetSkin("Red");
  picture.unitsToCanvas = 200;  // 20 pixels per skeleton unit, as in the world view
  Bitmap frame = Frame();
  EXPECT_TRUE(Near(At(frame, {1.5f, 0}), kRed));
  EXPECT_TRUE(Near(At(frame, {-1.5f, 0}), kSky));
  picture.flipX = true;
  picture.color.a = 0.5f;
  frame = Frame();
  EXPECT_TRUE(Near(At(frame, {-1.5f, 0}), {128, 0, 128, 255}, 20));  // half see-through
  EXPECT_TRUE(Near(At(frame, {1.5f, 0}), kSky));
}

}  // namespace
}  // namespace tb
