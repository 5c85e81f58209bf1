/*
 * Drives tweens and sequences through whole engine frames and checks the values they leave on
 * transforms, widgets and plain floats. A tween is made by a Tweens function, configured by
 * chained setters and then advanced by Engine::Frame; the returned handle only observes or kills
 * it. TweenTest supplies the engine, one target object and a clock that moves in steps of 0.1 s,
 * so the expected values are positions on a timeline counted in those steps. Completion counters
 * run beside the values, because a callback must fire once at the natural end or on Kill(true),
 * and not on a plain Kill or when the target is destroyed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace tb {
namespace {

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
  // Relies on the Ease values running from 0 without gaps and on OutBounce being the last; a curve
  // added after it would not be covered.
  for (int e = 0; e <= static_cast<int>(Ease::OutBounce); ++e) {
    EXPECT_FLOAT_EQ(EaseValue(static_cast<Ease>(e), 0), 0) << e;
    EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 1), 1, 1e-6) << e;
  }
  // The midpoints follow from the formulas: InQuad gives 0.5 * 0.5 = 0.25, OutQuad mirrors it to
  // 0.75, InCubic gives 0.125, and OutSine at a third is the sine of 30 degrees, 0.5.
  struct Case {
    Ease ease;
    float t, v;
  } mids[] = {{Ease::Linear, 0.5f, 0.5f},   {Ease::InQuad, 0.5f, 0.25f},   {Ease::OutQuad, 0.5f, 0.75f},
              {Ease::InOutSine, 0.5f, 0.5f}, {Ease::InCubic, 0.5f, 0.125f}, {Ease::OutSine, 1 / 3.0f, 0.5f}};
  for (const auto& m : mids) EXPECT_NEAR(EaseValue(m.ease, m.t), m.v, 1e-5) << static_cast<int>(m.ease);
  float peak = 0;
  for (float t = 0; t <= 1; t += 0.01f) peak = std::max(peak, EaseValue(Ease::OutBack, t));
  EXPECT_GT(peak, 1.05f);  // overshoots, then settles
  EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0);
}

class TweenTest : public ::testing::Test {
 protected:
  void Seconds(float s) {
    // Adding a half rounds to the nearest frame count. Plain truncation could lose a frame when a
    // product such as 0.7 * 10 lands just under 7.
    for (int i = 0; i < static_cast<int>(s * 10 + 0.5f); ++i) engine.Frame(0.1f);
  }
  float X() const { return obj->transform().localPosition().x; }
  // Must be declared before obj, whose initialiser calls it: members are initialised in
  // declaration order.
  Engine engine;
  GameObject* obj = &engine.CreateObject("thing");
};

TEST_F(TweenTest, DelayDurationAndASingleCompletion) {
  int done = 0;
  // The move runs from 0.5 s to 1.5 s. At 1.0 s it is half way, x = 5; at 1.4 s it is still
  // active; at 1.6 s it has ended at 10 and called back once.
  Tween t = Tweens::MoveLocal(obj->transform(), {10, 0, 0}, 1).SetDelay(0.5f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
  Seconds(0.4f);
  EXPECT_FLOAT_EQ(X(), 0);
  Seconds(0.6f);
  EXPECT_NEAR(X(), 5, 1e-4);
  Seconds(0.4f);
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(t.IsActive());
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(X(), 10);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(t.IsActive());
  Seconds(2);
  EXPECT_EQ(done, 1);
  t.SetEase(Ease::InQuad).Kill(true);  // a stale handle does nothing
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, YoyoLoopsGoThereAndBack) {
  int done = 0;
  // Each loop is one leg: 1 to 2 in the first second, back to 1 in the next. The callback waits
  // for both legs, and the scale ends where it began.
  Tweens::Scale(obj->transform(), 2, 1).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++done; });
  Seconds(0.5f);
  EXPECT_NEAR(obj->transform().localScale().x, 1.5f, 1e-4);
  Seconds(1.0f);  // half way back
  EXPECT_NEAR(obj->transform().localScale().x, 1.5f, 1e-4);
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(obj->transform().localScale().x, 1);
  EXPECT_EQ(done, 1);

  // A count of -1 never runs out: 30 s is over 42 legs of 0.7 s without a completion. The plain
  // Kill then ends it without calling back, so done keeps the 1 from the tween above.
  Tween forever = Tweens::MoveLocal(obj->transform(), {1, 0, 0}, 0.7f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++done; });
  Seconds(30);
  EXPECT_TRUE(forever.IsActive());
  EXPECT_EQ(done, 1);
  forever.Kill();
  EXPECT_FALSE(forever.IsActive());
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, RestartLoopsBeginAgainFromTheStart) {
  // Three runs from 0 to 4, one second each. 1.5 s and 2.5 s are both half way through a run, so x
  // is 2 both times. After the last run x rests at 4 instead of jumping back, and the tween is
  // freed.
  Tweens::MoveLocal(obj->transform(), {4, 0, 0}, 1).SetEase(Ease::Linear).SetLoops(3, LoopType::Restart);
  Seconds(1.5f);
  EXPECT_NEAR(X(), 2, 1e-4);
  Seconds(1.0f);
  EXPECT_NEAR(X(), 2, 1e-4);
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(X(), 4);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, SequenceAppendsJoinsAndCompletesOnce) {
  int done = 0, middle = 0, firstDone = 0;
  Sequence s = Tweens::CreateSequence();
  s.Append(Tweens::MoveLocal(obj->transform(), {1, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++firstDone; }))
      .Join(Tweens::Scale(obj->transform(), 3, 1).SetEase(Ease::Linear))
      .AppendCallback([&] { ++middle; })
      .AppendInterval(0.5f)
      .Append(Tweens::MoveLocal(obj->transform(), {2, 0, 0}, 1).SetEase(Ease::Linear))
      .OnComplete([&] { ++done; });
  // The parts add up as 1 + 0.5 + 1. The joined scale shares the first move's second, and the
  // callback takes no time.
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
  Seconds(0.5f);
  EXPECT_NEAR(X(), 0.5f, 1e-4);
  EXPECT_NEAR(obj->transform().localScale().x, 2, 1e-4);
  Seconds(0.6f);
  EXPECT_EQ(firstDone, 1);
  EXPECT_EQ(middle, 1);
  EXPECT_FLOAT_EQ(X(), 1);  // waiting in the interval
  Seconds(0.9f);            // 2.0 s: half way through the last move, which started from x = 1
  // The last move takes its start when its turn comes. Had it been taken while the sequence was
  // built, at x = 0, the half-way value here would be 1 and not 1.5.
  EXPECT_NEAR(X(), 1.5f, 1e-4);
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(X(), 2);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(middle, 1);
  EXPECT_FALSE(s.IsActive());
  Seconds(1);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, LoopingSequenceRewindsItsChildren) {
  int beats = 0;
  Sequence s = Tweens::CreateSequence();
  s.Append(Tweens::Scale(obj->transform(), 1.5f, 0.25f).SetEase(Ease::Linear))
      .Append(Tweens::Scale(obj->transform(), 1, 0.25f).SetEase(Ease::Linear))
      .AppendCallback([&] { ++beats; })
      .SetLoops(2);
  // One pass lasts 0.5 s, so 0.1 s and 0.6 s are the same point of two passes, a scale of 1.2.
  // This holds only if the second pass starts again from the first child's own start value.
  Seconds(0.1f);
  float early = obj->transform().localScale().x;
  Seconds(0.5f);  // 0.6 s: 0.1 s into the second beat
  EXPECT_NEAR(obj->transform().localScale().x, early, 1e-4);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(obj->transform().localScale().x, 1);
  EXPECT_EQ(beats, 2);
}

TEST_F(TweenTest, GameTimeStandsStillAtTimeScaleZeroButUnscaledGoesOn) {
  Tween scaled = Tweens::MoveLocal(obj->transform(), {1, 0, 0}, 1).SetEase(Ease::Linear);
  GameObject& other = engine.CreateObject("hud");
  // SetUpdate(true) puts this tween on unscaled time, so it finishes during the five seconds in
  // which the other is held at 0.3.
  Tweens::MoveLocal(other.transform(), {1, 0, 0}, 1).SetEase(Ease::Linear).SetUpdate(true);
  Seconds(0.3f);
  Time::SetTimeScale(0);
  Seconds(5);
  EXPECT_NEAR(X(), 0.3f, 1e-4);
  EXPECT_FLOAT_EQ(other.transform().localPosition().x, 1);
  EXPECT_TRUE(scaled.IsActive());
  // The time scale is set through a static call and not on the fixture's engine, so it is put back
  // to 1. The held tween then needs just its remaining 0.7 s.
  Time::SetTimeScale(1);
  Seconds(0.7f);
  EXPECT_FLOAT_EQ(X(), 1);
}

TEST_F(TweenTest, DestroyingTheTargetKillsItsTweensSilently) {
  int done = 0;
  Tween t = Tweens::MoveLocal(obj->transform(), {1, 0, 0}, 1).OnComplete([&] { ++done; });
  Seconds(0.2f);
  Destroy(*obj);
  Seconds(2);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(done, 0);

  GameObject& panel = engine.CreateObject("panel");
  Image& img = panel.AddComponent<Image>();
  Tween f = Tweens::Fade(img, 0, 1);
  // The tween was made on the Image, yet killing by its object finds it; the return value is the
  // number of tweens killed.
  EXPECT_EQ(Tweens::Kill(panel), 1);
  EXPECT_FALSE(f.IsActive());
}

TEST_F(TweenTest, WidgetPropertiesPunchAndFloats) {
  Image& img = obj->AddComponent<Image>();
  CanvasGroup& group = obj->AddComponent<CanvasGroup>();
  RectTransform& rt = obj->AddComponent<RectTransform>();
  rt.sizeDelta = {100, 200};
  float value = 0;
  Tweens::Fade(img, 0.5f, 1).SetEase(Ease::Linear);
  Tweens::Fade(group, 0, 1).SetEase(Ease::Linear);
  Tweens::Fill(img, 0, 1).SetEase(Ease::Linear);
  Tweens::Height(rt, 0, 1).SetEase(Ease::Linear);
  Tweens::Float(10, 20, 1, [&](float v) { value = v; }).SetEase(Ease::Linear);
  // The vector is a swing added to the current scale, not an end value: the scale passes 1.2 early
  // and is back at 1 when the 0.5 s are over.
  Tweens::PunchScale(obj->transform(), {1.2f, 1.2f, 0}, 0.5f, 1, 1);
  Seconds(0.1f);
  EXPECT_GT(obj->transform().localScale().x, 1.2f);  // swinging out
  Seconds(0.4f);
  EXPECT_NEAR(obj->transform().localScale().x, 1, 1e-4);  // back where it was
  EXPECT_NEAR(img.color.a, 0.75f, 1e-4);
  EXPECT_NEAR(group.alpha, 0.5f, 1e-4);
  EXPECT_NEAR(img.fillAmount, 0.5f, 1e-4);
  EXPECT_NEAR(rt.sizeDelta.y, 100, 1e-3);
  EXPECT_NEAR(value, 15, 1e-4);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(img.fillAmount, 0);
  EXPECT_FLOAT_EQ(value, 20);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
  int done = 0;
  Tween t = Tweens::MoveLocal(obj->transform(), {7, 0, 0}, 5).OnComplete([&] { ++done; });
  Seconds(0.1f);
  // Jumps and calls back inside the call: x is 7 with no frame run in between, although only 0.1 s
  // of 5 s had passed.
  t.Kill(true);
  EXPECT_FLOAT_EQ(X(), 7);
  EXPECT_EQ(done, 1);
  Seconds(1);
  EXPECT_EQ(done, 1);
}

// Room made ahead, after a tween was freed and with one still running: every tween made
// then gets a slot of its own and runs to its end, and the running one is untouched.
TEST_F(TweenTest, RoomMadeAheadGivesEachTweenItsOwnSlot) {
  Tween running = Tweens::MoveLocal(obj->transform(), {10, 0, 0}, 1).SetEase(Ease::Linear);
  // Killed at once to leave a freed slot behind before the room is made.
  Tweens::MoveLocal(obj->transform(), {0, 5, 0}, 1).Kill();
  TweenSystem::Of(engine).Prepare(8);
  TweenSystem::Of(engine).Prepare(4);  // less than there is: nothing changes
  std::vector<GameObject*> things;
  std::vector<int> done(8, 0);
  for (int i = 0; i < 8; ++i) {
    things.push_back(&engine.CreateObject("other"));
    // The end values differ, 1 to 8, so two tweens sharing a slot would show as a wrong position
    // or a wrong count. done has its full size beforehand, and i is captured by value.
    Tweens::MoveLocal(things.back()->transform(), {float(i + 1), 0, 0}, 0.5f).OnComplete([&done, i] { ++done[size_t(i)]; });
  }
  EXPECT_EQ(TweenSystem::Of(engine).activeCount(), 9);
  Seconds(0.5f);
  EXPECT_NEAR(X(), 5, 1e-4);
  for (int i = 0; i < 8; ++i) {
    EXPECT_FLOAT_EQ(things[size_t(i)]->transform().localPosition().x, float(i + 1)) << i;
    EXPECT_EQ(done[size_t(i)], 1) << i;
  }
  EXPECT_TRUE(running.IsActive());
}

}  // namespace
}  // namespace tb
