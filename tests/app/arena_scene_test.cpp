// The arena tool scene: the chosen arena with a sky and a camera inside its limits, and the
// F3 overlay that draws colliders, tags and spawn columns on top.

#include <gtest/gtest.h>

#include "app/arena_scene.h"
#include "match/arena_catalog.h"
#include "match/arena_overlay.h"
#include "match/map.h"
#include "match/sky_background.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/render/headless_render_backend.h"
#include "platform/render/render_system.h"
#include "support/temp_dir.h"

namespace tb::test {
namespace {

// Runs the scene on a headless 1280x720 renderer. The engine is declared first because both
// references are bound to systems added to it in the initialiser list.
class ArenaSceneTest : public ::testing::Test {
 protected:
  ArenaSceneTest()
      : render(engine.AddSystem<RenderSystem>(std::make_unique<HeadlessRenderBackend>(1280, 720))),
        input(engine.AddSystem<InputSystem>()) {
    Resources::SetRoot(AssetDir());
  }
  // The catalog and the current map are static, so they are cleared for the next test; this body
  // runs while the engine member still exists.
  ~ArenaSceneTest() override {
    ArenaCatalog::Clear();
    SceneContext::Clear(Map::instance());
  }
  Engine engine;
  RenderSystem& render;
  InputSystem& input;
};

TEST_F(ArenaSceneTest, ShowsTheChosenArenaUnderItsSkyWithinTheCameraLimits) {
  struct Case {
    int arena;
    const char* expected;
    float size;
  };
  // Arena 99 does not exist: it is expected to show the same map as arena 0, but at size 7 instead
  // of 5.5, and to log one line.
  for (Case c : {Case{0, "Map/MapTut", 5.5f}, Case{2, "Map/Map2", 7}, Case{99, "Map/MapTut", 7}}) {
    SCOPED_TRACE(c.arena);
    LogCapture log;
    RegisterArenaScene(engine, c.arena);
    engine.scenes().LoadScene("arena");
    // One frame has to run before the checks, since lastFrame is read below for what was drawn.
    engine.Frame(1.0f / 60);
    ASSERT_NE(Map::instance(), nullptr);
    EXPECT_EQ(Map::instance()->name(), c.expected);
    EXPECT_EQ(log.CountContaining("no arena 99"), c.arena == 99 ? 1 : 0);
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    // Exact comparison works because 5.5 and 7 have exact float values.
    EXPECT_EQ(camera->orthographicSize, c.size);
    Rect view = camera->ViewRect();
    Vector3 lo = Map::instance()->minTf->transform().position(), hi = Map::instance()->maxTf->transform().position();
    // The small margin allows for float rounding at the left, right and bottom limits.
    EXPECT_GE(view.x, lo.x - 1e-3f);
    EXPECT_LE(view.xMax(), hi.x + 1e-3f);
    EXPECT_GE(view.y, lo.y - 1e-3f);
    SkyBackground* sky = engine.FindObjectOfType<SkyBackground>();
    ASSERT_NE(sky, nullptr);
    EXPECT_NE(sky->sprite, nullptr);
    EXPECT_GT(render.lastFrame().quads, 50);  // sky and tiles
  }
}

TEST_F(ArenaSceneTest, F3TogglesTheOverlay) {
  RegisterArenaScene(engine, 1);
  engine.scenes().LoadScene("arena");
  engine.Frame(1.0f / 60);
  ArenaOverlay* overlay = engine.FindObjectOfType<ArenaOverlay>();
  ASSERT_NE(overlay, nullptr);
  // Copied by value, as later frames bring new figures; the counts without the overlay are the
  // baseline for both presses.
  const RenderStats hidden = render.lastFrame();
  EXPECT_EQ(hidden.texts, 0);

  // The key goes down in one frame and up in the next, so a second call is a new press rather than
  // a held key. The figures read afterwards belong to the release frame, which shows that the
  // overlay stays on without the key.
  auto press = [&] {
    input.InjectKey(KeyCode::F3, true);
    engine.Frame(1.0f / 60);
    input.InjectKey(KeyCode::F3, false);
    engine.Frame(1.0f / 60);
  };
  press();
  EXPECT_TRUE(overlay->visible);
  const RenderStats shown = render.lastFrame();
  EXPECT_GT(shown.meshes, hidden.meshes + 20);  // outlines and spawn marks
  // A tag over each tagged collider in view and a number over each spawn column in view.
  EXPECT_GE(shown.texts, 5);
  press();
  EXPECT_FALSE(overlay->visible);
  // An equal mesh count shows that the second press removed every outline and mark the first one
  // added.
  EXPECT_EQ(render.lastFrame().meshes, hidden.meshes);
}

}  // namespace
}  // namespace tb::test
