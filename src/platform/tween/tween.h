#pragma once
// Tweens: values that move over time — positions, scales, widget alphas and fills, a
// widget's height, a punch of scale, or any float — with a duration, a delay, an ease,
// loops (restart or yoyo, -1 for ever) and a completion callback that fires exactly once.
// Sequences chain tweens (Append) or run them together (Join).
//
//   Tweens::Scale(btn.transform(), {1.1f, 1.1f, 1}, 0.7f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
//   Sequence s = Tweens::CreateSequence();
//   s.Append(Tweens::MoveLocal(cup, target, 0.5f)).Join(Tweens::Scale(cup, {1, 1, 1}, 0.5f)).OnComplete(AddPoint);
//
// The default ease is OutQuad (sequences run linearly).
// Tweens run on game time (standing still at time scale 0) unless SetUpdate(true) asks for
// real time. A tween whose target object is destroyed is killed without its callback.
// Values are captured when a tween starts (after its delay). Handles are stale-safe: once
// a tween has completed or been killed, calls on its handle do nothing.

#include <cstdint>
#include <functional>

#include "platform/core/math.h"
#include "platform/tween/ease.h"

namespace tb {

class GameObject;
class Transform;
class Image;
class Graphic;
class CanvasGroup;
class RectTransform;
class TweenSystem;

enum class LoopType { Restart, Yoyo };

class Tween {
 public:
  Tween() = default;

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // loops: how many times it plays (-1: for ever); yoyo plays every other one backwards.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetUpdate(bool unscaledTime);
  Tween& OnComplete(std::function<void()> callback);
  // Ties the tween to an object: destroyed with it, found by Tweens::Kill(object).
  Tween& SetTarget(GameObject& target);

  // Stops it; with complete, it jumps to its end and fires its completion first.
  void Kill(bool complete = false);
  void Pause();
  void Play();
  bool IsActive() const;
  bool IsPlaying() const;
  // Seconds played, delay included.
  float Elapsed() const;
  // One loop, without the delay.
  float Duration() const;

  explicit operator bool() const { return IsActive(); }

 private:
  friend class TweenSystem;
  friend class Sequence;
  Tween(TweenSystem* system, uint32_t index, uint32_t generation) : sys_(system), index_(index), gen_(generation) {}
  TweenSystem* sys_ = nullptr;
  uint32_t index_ = 0, gen_ = 0;
};

class Sequence {
 public:
  Sequence() = default;
  // After everything appended so far.
  Sequence& Append(Tween tween);
  // At the same time as the last appended (or joined) tween.
  Sequence& Join(Tween tween);
  // At a time from the start of the sequence.
  Sequence& Insert(float time, Tween tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);

  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart);
  Sequence& SetUpdate(bool unscaledTime);
  Sequence& SetDelay(float seconds);
  Sequence& OnComplete(std::function<void()> callback);
  Sequence& SetTarget(GameObject& target);
  void Kill(bool complete = false) { tween_.Kill(complete); }
  bool IsActive() const { return tween_.IsActive(); }
  float Duration() const { return tween_.Duration(); }
  Tween tween() const { return tween_; }

 private:
  friend class Tweens;
  explicit Sequence(Tween t) : tween_(t) {}
  Tween tween_;
};

// The tweens of the current engine (a TweenSystem is added to it on first use).
class Tweens {
 public:
  static Tween Move(Transform& target, Vector3 to, float duration);
  static Tween MoveLocal(Transform& target, Vector3 to, float duration);
  static Tween Scale(Transform& target, Vector3 to, float duration);
  static Tween Scale(Transform& target, float to, float duration) { return Scale(target, {to, to, to}, duration); }
  // Shakes the scale by `punch` and back: `vibrato` swings, `elasticity` 0..1 of the swing
  // back past the start.
  static Tween PunchScale(Transform& target, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
  static Tween Fade(Graphic& target, float toAlpha, float duration);
  static Tween Fade(CanvasGroup& target, float toAlpha, float duration);
  static Tween Color(Graphic& target, tb::Color to, float duration);
  static Tween Fill(Image& target, float toAmount, float duration);
  static Tween Height(RectTransform& target, float to, float duration);
  static Tween Float(float from, float to, float duration, std::function<void(float)> setter);
  static Sequence CreateSequence();

  // Kills every tween tied to the object (its own, or of its components); returns how many.
  static int Kill(GameObject& target, bool complete = false);
  static void KillAll();
  static int ActiveCount();
};

}  // namespace tb
