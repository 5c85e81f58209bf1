/*
 * Checks how a camera maps between world units, screen pixels and viewport fractions, and which
 * camera counts as the main one. Each test builds its cameras in a fresh engine, while the screen
 * size is static state that is set again before each test, so the expected pixels can be worked
 * out from it.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"

namespace tb {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen::SetSize(1280, 720); }
  Engine engine;
};

TEST_F(CameraTest, ConvertsBetweenWorldScreenAndViewport) {
  Camera& cam = engine.CreateObject("Main Camera").AddComponent<Camera>();
  cam.orthographicSize = 5;
  cam.transform().SetPosition({10, 2, -10});
  EXPECT_FLOAT_EQ(cam.aspect(), 1280.0f / 720.0f);
  // orthographicSize is half the view's height, so 5 gives 10 units of height; the width follows
  // from the aspect.
  EXPECT_FLOAT_EQ(cam.viewWidth(), 10 * 1280.0f / 720.0f);

  struct Case {
    Vector3 world;
    Vector2 screen;
  } cases[] = {
      {{10, 2}, {640, 360}},                             // centre
      {{10 - cam.viewWidth() / 2, -3}, {0, 0}},          // lower-left corner
      {{10 + cam.viewWidth() / 2, 7}, {1280, 720}},      // upper-right corner
      {{11, 3}, {640 + 72, 360 + 72}},                   // 72 pixels per unit at size 5
  };
  for (const auto& c : cases) {
    Vector3 s = cam.WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3) << c.world.x;
    EXPECT_NEAR(s.y, c.screen.y, 1e-3) << c.world.y;
    Vector3 back = cam.ScreenToWorldPoint({c.screen.x, c.screen.y, 0});
    EXPECT_NEAR(back.x, c.world.x, 1e-4);
    EXPECT_NEAR(back.y, c.world.y, 1e-4);
  }
  // A quarter of the width right of centre gives 0.75, and 2.5 of 10 units below it gives 0.25, as
  // viewport y grows upwards.
  Vector3 v = cam.WorldToViewportPoint({10 + cam.viewWidth() / 4, 2 - 2.5f, 0});
  EXPECT_NEAR(v.x, 0.75f, 1e-5);
  EXPECT_NEAR(v.y, 0.25f, 1e-5);
  Vector3 w = cam.ViewportToWorldPoint({0, 1, 0});
  EXPECT_NEAR(w.x, 10 - cam.viewWidth() / 2, 1e-4);
  EXPECT_NEAR(w.y, 7, 1e-4);
}

TEST_F(CameraTest, PixelMatrixPutsWorldUpAtTheTopOfTheScreen) {
  Camera& cam = engine.CreateObject("cam").AddComponent<Camera>();
  cam.orthographicSize = 2;
  cam.SetAspect(2);
  Screen::SetSize(400, 200);
  // The view is 8 by 4 units on 400 by 200 pixels, 50 pixels per unit, with y flipped.
  Matrix2D m = cam.WorldToPixelMatrix();
  Vector2 top = m.Apply({0, 2});
  Vector2 right = m.Apply({4, 0});
  EXPECT_NEAR(top.x, 200, 1e-4);
  EXPECT_NEAR(top.y, 0, 1e-4);
  EXPECT_NEAR(right.x, 400, 1e-4);
  EXPECT_NEAR(right.y, 100, 1e-4);
}

TEST_F(CameraTest, MainPrefersTheTaggedLiveCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& plain = engine.CreateObject("plain").AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), &plain);
  GameObject& tagged = engine.CreateObject("tagged");
  tagged.SetTag("MainCamera");
  Camera& main = tagged.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), &main);
  tagged.SetActive(false);
  // The tag no longer counts once its object is inactive.
  EXPECT_EQ(Camera::main(), &plain);
}

}  // namespace
}  // namespace tb
