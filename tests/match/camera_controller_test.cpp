// The match camera: following, the arena limits, deaths, the hole lift and the pause.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "fighters/fight_fixture.h"
#include "match/camera_controller.h"
#include "match/map.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/camera.h"
#include "platform/storage/player_prefs.h"
#include "platform/storage/settings.h"
#include "progression/string_define.h"

namespace tb::test {
namespace {

// An arena with camera limits (-30, -4) to (30, 16), and a 2:1 main camera with its controller.
struct CameraRig {
  explicit CameraRig(int playedMatches = 2) {
    PlayerPrefs::SetInt(StringDefine::PLAYED_MATCH_AMOUNT, playedMatches);
    f.AddGround(-30, 30);
    f.engine.Construct([&] {
      GameObject& arena = f.engine.CreateObject("Arena");
      map = &arena.AddComponent<Map>();
      GameObject& lo = f.engine.CreateObject("minTf", &arena.transform());
      lo.transform().SetPosition({-30, -4, 0});
      GameObject& hi = f.engine.CreateObject("maxTf", &arena.transform());
      hi.transform().SetPosition({30, 16, 0});
      map->minTf = lo;
      map->maxTf = hi;
      GameObject& camObj = f.engine.CreateObject("Main Camera");
      camObj.SetTag("MainCamera");
      camObj.transform().SetPosition({0, 2, -10});
      cam = &camObj.AddComponent<Camera>();
      cam->SetAspect(2.0f);
      controller = &camObj.AddComponent<CameraController>();
    });
  }
  Vector3 CamPos() { return cam->transform().position(); }

  FightFixture f;
  Map* map = nullptr;
  Camera* cam = nullptr;
  CameraController* controller = nullptr;
};

class CameraTest : public ::testing::Test {
 protected:
  void Make(int playedMatches = 2) {
    rig = std::make_unique<CameraRig>(playedMatches);
    cam = rig->cam;
    controller = rig->controller;
  }
  Vector3 CamPos() { return rig->CamPos(); }

  std::unique_ptr<CameraRig> rig;
  FightFixture& f() { return rig->f; }
  Camera* cam = nullptr;
  CameraController* controller = nullptr;
};

TEST_F(CameraTest, TutorialLooksCloserAndViewSizeFollowsTheCamera) {
  struct Case {
    int played;
    float size;
  } cases[] = {{1, 5.5f}, {2, 5.0f}};
  for (const auto& c : cases) {
    CameraRig rig(c.played);
    EXPECT_FLOAT_EQ(rig.cam->orthographicSize, c.size);
    EXPECT_FLOAT_EQ(rig.controller->height, 2 * c.size);
    EXPECT_FLOAT_EQ(rig.controller->width, 4 * c.size);
  }
}

TEST_F(CameraTest, AShakeFollowsThePlayersScreenShakeSetting) {
  // The largest swing of the view over a shake, with nobody to follow (the view holds still).
  auto swing = [&](float strength) {
    SettingsStore store;
    SettingsStore::SetCurrent(&store);
    store.Change([strength](PlayerSettings& p) { p.screenShake = strength; });
    Make();
    const Vector3 still = CamPos();
    controller->Shake(0.4f, 0.3f);
    float most = 0;
    for (int i = 0; i < 20; ++i) {
      f().Step(1);
      most = std::max(most, std::abs(CamPos().x - still.x));
    }
    return most;
  };
  const float full = swing(1), half = swing(0.5f), none = swing(0);
  EXPECT_GT(full, 0.05f);
  EXPECT_NEAR(half, full / 2, full * 0.05f);
  EXPECT_EQ(none, 0);
}

TEST_F(CameraTest, StaysPutUntilThereIsSomeoneToFollowThenEasesTowardThem) {
  Make();
  f().Step(20);
  EXPECT_EQ(CamPos(), (Vector3{0, 2, -10}));
  Player& p = f().AddPlayer({6, 0.05f});
  f().Step(1);
  // Each frame moves a fifth of the way (0.02 s at 10 per second), match or not.
  EXPECT_NEAR(CamPos().x, 6 * 0.2f, 1e-4f);
  f().Step(1);
  EXPECT_NEAR(CamPos().x, 1.2f + (6 - 1.2f) * 0.2f, 1e-4f);
  f().StartMatch();
  f().Step(200);
  EXPECT_NEAR(CamPos().x, p.transform().position().x, 1e-3f);
  EXPECT_NEAR(CamPos().y, std::max(p.transform().position().y + 1, -4 + 5.0f), 1e-3f);
  EXPECT_NEAR(CamPos().z, -10, 1e-5f);
}

// A scene settles the camera once its fighters stand: on them at once, inside the limits,
// and nowhere when there is nobody yet.
TEST_F(CameraTest, SettleJumpsToWhereFollowingWouldEaseTo) {
  Make();
  f().Step(1);
  controller->Settle();
  EXPECT_EQ(CamPos(), (Vector3{0, 2, -10}));
  f().AddPlayer({28, 0.05f});
  controller->Settle();
  EXPECT_NEAR(CamPos().x, 30 - controller->width / 2, 1e-3f);  // no easing, still clamped
  EXPECT_NEAR(CamPos().z, -10, 1e-5f);
}

TEST_F(CameraTest, TheViewStaysInsideTheArenaLimits) {
  Make();
  Player& p = f().AddPlayer({28, 0.05f});
  f().StartMatch();
  f().Step(300);
  EXPECT_NEAR(CamPos().x, 30 - controller->width / 2, 1e-3f);  // half a view inside maxTf
  p.transform().SetPosition({-29, 0.05f, 0});
  f().Step(300);
  EXPECT_NEAR(CamPos().x, -30 + controller->width / 2, 1e-3f);
}

TEST_F(CameraTest, AfterThePlayerDiesItFollowsTheNearestBotUntilThatOneDies) {
  Make();
  Player& p = f().AddPlayer({0, 0.05f});
  ScriptedFighter& near = f().AddBot({4, 0.05f});
  ScriptedFighter& far = f().AddBot({-9, 0.05f});
  ScriptedFighter& other = f().AddBot({15, 0.05f});
  f().StartMatch();
  f().Step(5);
  p.AddHp(true, -p.currentHp, false);
  EXPECT_FALSE(controller->followPlayer);
  EXPECT_EQ(controller->follower.Get(), &near);
  other.AddHp(true, -other.currentHp, false);  // another bot dies: the camera keeps its bot
  EXPECT_EQ(controller->follower.Get(), &near);
  near.AddHp(true, -near.currentHp, false);
  EXPECT_EQ(controller->follower.Get(), &far);
  f().Step(200);
  EXPECT_NEAR(CamPos().x, far.transform().position().x, 0.05f);
}

TEST_F(CameraTest, APlayerInAHoleHangsThenRisesAndTheCameraTurnsWhenTheRiseStarts) {
  Make();
  Player& p = f().AddPlayer({0, 3});
  ScriptedFighter& bot = f().AddBot({6, 0.05f});
  f().StartMatch();
  Ref<GameObject> body(p.gameObject());
  p.AddHp(true, -p.currentHp, true);  // the die layer
  EXPECT_TRUE(p.dieByDieLayer);
  Vector3 held = p.transform().position();
  f().StepSeconds(0.9f);
  EXPECT_NEAR(p.transform().position().y, held.y, 1e-3f);
  EXPECT_TRUE(controller->followPlayer);  // still watching the body
  f().StepSeconds(0.2f);
  EXPECT_FALSE(controller->followPlayer);
  EXPECT_EQ(controller->follower.Get(), &bot);
  f().StepSeconds(2.0f);
  ASSERT_TRUE(body);
  EXPECT_GT(p.transform().position().y, held.y + 5);
  f().StepSeconds(1.0f);
  EXPECT_FALSE(body);  // out of view and removed by the match controller
}

// A respawn while the body still hangs in the hole: the lift that starts later must not turn
// the camera away from the new fighter.
TEST_F(CameraTest, ARespawnDuringTheHoleHoldKeepsTheCameraOnTheNewFighter) {
  Make();
  Player& p = f().AddPlayer({0, 3});
  f().AddBot({-12, 0.05f});
  f().StartMatch();
  Ref<GameObject> body(p.gameObject());
  p.AddHp(true, -p.currentHp, true);
  f().StepSeconds(0.5f);
  Player& again = f().AddPlayer({14, 0.05f});
  controller->FollowRespawnedPlayer();
  f().StepSeconds(1.0f);  // past the moment the lift starts
  EXPECT_TRUE(controller->followPlayer);
  EXPECT_TRUE(body);  // the old body still rises
  f().StepSeconds(2.0f);
  EXPECT_NEAR(CamPos().x, again.transform().position().x, 0.05f);
  // The next fall is handled as usual.
  again.AddHp(true, -again.currentHp, true);
  f().StepSeconds(1.1f);
  EXPECT_FALSE(controller->followPlayer);
}

TEST_F(CameraTest, TheLimitsUseTheViewOfTheCurrentWindowShape) {
  Make();
  f().AddPlayer({28, 0.05f});
  f().StartMatch();
  f().Step(300);
  EXPECT_NEAR(CamPos().x, 30 - 10, 1e-3f);  // 2:1, view 20 wide
  cam->SetAspect(1.0f);  // the window turned square
  f().Step(300);
  EXPECT_FLOAT_EQ(controller->width, 10);
  EXPECT_NEAR(CamPos().x, 30 - 5, 1e-3f);
}

// What a HUD covers, as the test sets it.
class FakeCover final : public Component, public HudCover {
 public:
  std::vector<CoverRect> rects;
  std::span<const CoverRect> CoveredRects() override { return rects; }
  void OnEnable() override { SceneContext::Set<HudCover>(this, *this); }
  void OnDisable() override { SceneContext::Clear<HudCover>(this); }
};

// The rig's view is 20 x 10; pieces are in fractions of it. The camera looks past a limit
// only where the limit holds the fighter under a piece, just far enough, and no further
// than the piece is deep; with the fighter free in the middle nothing changes.
TEST_F(CameraTest, ItLooksPastALimitJustFarEnoughToKeepTheFighterClearOfTheHud) {
  struct Case {
    const char* what;
    CoverRect piece;
    Vector2 feet;
    Vector2 camera;
  } cases[] = {
      // Held at the right limit (centre 20) under a piece 4 wide from the right edge.
      {"right piece at the right edge", {{0.8f, 0.3f, 0.2f, 0.4f}, CoverEdge::Right}, {29, 0}, {20 + 3.7f, 1}},
      {"right piece, fighter in the middle", {{0.8f, 0.3f, 0.2f, 0.4f}, CoverEdge::Right}, {0, 0}, {0, 1}},
      // Nothing drawn below the lower limit: the view steps aside instead, as far as the piece is wide.
      {"bottom piece, no ground below", {{0, 0, 0.3f, 0.3f}, CoverEdge::Bottom}, {-29, -2.5f}, {-20 - 5.7f, 1}},
      // High up at the top limit (centre 11): a band of 2 over the whole top.
      {"top band", {{0, 0.8f, 1, 0.2f}, CoverEdge::Top}, {0, 13}, {0, 11 + 1.4f}},
  };
  Make();
  FakeCover* cover = nullptr;
  f().engine.Construct([&] { cover = &f().engine.CreateObject("Hud").AddComponent<FakeCover>(); });
  Player& p = f().AddPlayer({0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cover->rects = {c.piece};
    p.transform().SetPosition({c.feet.x, c.feet.y, 0});
    controller->Settle();
    EXPECT_NEAR(CamPos().x, c.camera.x, 1e-3f);
    EXPECT_NEAR(CamPos().y, c.camera.y, 1e-3f);
  }
}

// Walking under a piece, the view starts to give way before the fighter reaches it and
// grows with each step: it glides, it never jumps.
TEST_F(CameraTest, TheLookPastALimitGrowsStepByStep) {
  Make();
  FakeCover* cover = nullptr;
  f().engine.Construct([&] { cover = &f().engine.CreateObject("Hud").AddComponent<FakeCover>(); });
  cover->rects = {{{0.6f, 0.7f, 0.4f, 0.3f}, CoverEdge::Top}};
  Player& p = f().AddPlayer({0, 13});
  float last = 0, biggestStep = 0;
  for (float x = 0; x <= 29.5f; x += 0.1f) {
    p.transform().SetPosition({x, 13, 0});
    controller->Settle();
    if (x > 0) biggestStep = std::max(biggestStep, std::fabs(CamPos().y - last));
    last = CamPos().y;
  }
  EXPECT_NEAR(last, 11 + 2.4f, 1e-3f);  // under the piece (3 deep) at the end, the head clear
  EXPECT_LT(biggestStep, 0.2f);         // the whole 2.4 spread over the approach
}

TEST_F(CameraTest, PausedItStandsStill) {
  Make();
  Player& p = f().AddPlayer({0, 0.05f});
  f().StartMatch();
  f().Step(100);
  controller->PauseMove(true);
  Vector3 before = CamPos();
  p.transform().SetPosition({12, 0.05f, 0});
  f().Step(50);
  EXPECT_EQ(CamPos(), before);
  controller->PauseMove(false);
  f().Step(50);
  EXPECT_GT(CamPos().x, before.x + 5);
}

}  // namespace
}  // namespace tb::test
