/*
 * Gives tweens and sequences their chainable public face, while the data stays in the TweenSystem
 * of the current engine. A handle holds only that system, a slot index and a generation, and its
 * calls look the slot up again through Get, so a stale or default handle changes nothing. Sequence
 * wraps one such handle and places children on its timeline through AddChild. The Tweens shortcuts
 * store the end value at once, while property tweens read their start value when they begin.
 */
#include "platform/tween/tween.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace tb {

namespace {
using Data = TweenSystem::Data;
using Property = TweenSystem::Property;

TweenSystem& Sys() { return TweenSystem::Of(Engine::Current()); }

}  // namespace

// ---- handle ---------------------------------------------------------------------------

#define TB_TWEEN_DATA(var)      \
  Data* var = sys_ ? sys_->Get(index_, gen_) : nullptr; \
  if (!var) return *this

Tween& Tween::SetEase(Ease ease) {
  TB_TWEEN_DATA(d);
  d->ease = ease;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  TB_TWEEN_DATA(d);
  d->delay = std::max(0.0f, seconds);
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  TB_TWEEN_DATA(d);
  // Any negative count means for ever, so -5 is stored as -1, and 0 is raised to 1.
  d->loops = loops < 0 ? -1 : std::max(1, loops);
  d->loopType = type;
  return *this;
}
Tween& Tween::SetUpdate(bool unscaledTime) {
  TB_TWEEN_DATA(d);
  d->unscaled = unscaledTime;
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
  TB_TWEEN_DATA(d);
  d->onComplete = std::move(callback);
  return *this;
}
Tween& Tween::SetTarget(GameObject& target) {
  TB_TWEEN_DATA(d);
  d->object = &target;
  return *this;
}
#undef TB_TWEEN_DATA

void Tween::Kill(bool complete) {
  if (sys_) sys_->Kill(index_, gen_, complete);
}
void Tween::Pause() {
  if (Data* d = sys_ ? sys_->Get(index_, gen_) : nullptr) d->paused = true;
}
void Tween::Play() {
  if (Data* d = sys_ ? sys_->Get(index_, gen_) : nullptr) d->paused = false;
}
bool Tween::IsActive() const { return sys_ && sys_->Get(index_, gen_); }
bool Tween::IsPlaying() const {
  Data* d = sys_ ? sys_->Get(index_, gen_) : nullptr;
  return d && !d->paused;
}
// Children of a sequence are driven by the sequence's time, not by their own, so this stays 0 for
// them.
float Tween::Elapsed() const {
  Data* d = sys_ ? sys_->Get(index_, gen_) : nullptr;
  return d ? static_cast<float>(d->elapsed) : 0;
}
float Tween::Duration() const {
  Data* d = sys_ ? sys_->Get(index_, gen_) : nullptr;
  return d ? d->duration : 0;
}

// ---- sequences --------------------------------------------------------------------------

Sequence& Sequence::Append(Tween t) {
  // The child starts at the cursor, the latest end so far: appending 0.5 s and then 0.3 s gives
  // starts of 0 and 0.5 and a cursor of 0.8.
  if (Data* d = tween_.sys_ ? tween_.sys_->Get(tween_.index_, tween_.gen_) : nullptr)
    tween_.sys_->AddChild(tween_.index_, tween_.gen_, t, d->cursor, false);
  return *this;
}
Sequence& Sequence::Join(Tween t) {
  // Shares the last appended start, and the cursor moves only if this one ends later: 0.8 s joined
  // to 0.5 s makes the next append start at 0.8.
  if (Data* d = tween_.sys_ ? tween_.sys_->Get(tween_.index_, tween_.gen_) : nullptr)
    tween_.sys_->AddChild(tween_.index_, tween_.gen_, t, d->lastStart, true);
  return *this;
}
Sequence& Sequence::Insert(float time, Tween t) {
  // Leaves lastStart alone, so a later Join still pairs with the last appended tween.
  if (tween_.sys_ && tween_.sys_->Get(tween_.index_, tween_.gen_))
    tween_.sys_->AddChild(tween_.index_, tween_.gen_, t, std::max(0.0f, time), true);
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  if (Data* d = tween_.sys_ ? tween_.sys_->Get(tween_.index_, tween_.gen_) : nullptr) {
    d->cursor += std::max(0.0f, seconds);
    // The duration grows too, so a trailing interval still holds back the end of the sequence.
    d->duration = std::max(d->duration, d->cursor);
  }
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  // Checked before Create, because a callback tween left without a sequence would run on its own
  // and fire at the next update.
  if (!tween_.sys_ || !tween_.sys_->Get(tween_.index_, tween_.gen_)) return *this;
  Tween c = tween_.sys_->Create(Property::Callback, 0);
  c.OnComplete(std::move(callback));
  // Looked up only after Create, which may grow the slot pool and move the data.
  Data* d = tween_.sys_->Get(tween_.index_, tween_.gen_);
  tween_.sys_->AddChild(tween_.index_, tween_.gen_, c, d->cursor, true);
  return *this;
}
Sequence& Sequence::SetLoops(int loops, LoopType type) {
  tween_.SetLoops(loops, type);
  return *this;
}
Sequence& Sequence::SetUpdate(bool unscaled) {
  tween_.SetUpdate(unscaled);
  return *this;
}
Sequence& Sequence::SetDelay(float seconds) {
  tween_.SetDelay(seconds);
  return *this;
}
Sequence& Sequence::OnComplete(std::function<void()> callback) {
  tween_.OnComplete(std::move(callback));
  return *this;
}
Sequence& Sequence::SetTarget(GameObject& target) {
  tween_.SetTarget(target);
  return *this;
}

// ---- shortcuts ---------------------------------------------------------------------------

namespace {
Tween Value(Property p, float duration, GameObject* object, Component* component, std::initializer_list<float> to) {
  return Sys().CreateValue(p, duration, object, component, to);
}
}  // namespace

Tween Tweens::Move(Transform& t, Vector3 to, float d) {
  return Value(Property::Position, d, &t.gameObject(), nullptr, {to.x, to.y, to.z});
}
Tween Tweens::MoveLocal(Transform& t, Vector3 to, float d) {
  return Value(Property::LocalPosition, d, &t.gameObject(), nullptr, {to.x, to.y, to.z});
}
Tween Tweens::Scale(Transform& t, Vector3 to, float d) {
  return Value(Property::LocalScale, d, &t.gameObject(), nullptr, {to.x, to.y, to.z});
}
Tween Tweens::PunchScale(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
  Tween tw = Value(Property::Punch, d, &t.gameObject(), nullptr, {});
  Sys().SetPunch(tw, punch, vibrato, elasticity);
  // Linear because Apply uses the eased value as the swing's time, and the default ease would
  // distort its rhythm.
  return tw.SetEase(Ease::Linear);
}
Tween Tweens::Fade(Graphic& g, float a, float d) { return Value(Property::Alpha, d, nullptr, &g, {a}); }
Tween Tweens::Fade(CanvasGroup& g, float a, float d) { return Value(Property::GroupAlpha, d, nullptr, &g, {a}); }
Tween Tweens::Color(Graphic& g, tb::Color c, float d) { return Value(Property::Color, d, nullptr, &g, {c.r, c.g, c.b, c.a}); }
Tween Tweens::Fill(Image& i, float a, float d) { return Value(Property::Fill, d, nullptr, &i, {a}); }
Tween Tweens::Height(RectTransform& r, float h, float d) { return Value(Property::Height, d, nullptr, &r, {h}); }
Tween Tweens::Float(float from, float to, float d, std::function<void(float)> setter) {
  // Capture has no case for Float, so the start given here is kept. No object is attached unless
  // SetTarget adds one.
  Tween t = Value(Property::Float, d, nullptr, nullptr, {to});
  Sys().SetFloat(t, from, std::move(setter));
  return t;
}
// Starts with zero length and grows as children are added; left empty with default settings, it
// completes at its first update.
Sequence Tweens::CreateSequence() { return Sequence(Sys().Create(Property::Sequence, 0)); }
int Tweens::Kill(GameObject& target, bool complete) { return Sys().KillTarget(target, complete); }
void Tweens::KillAll() { Sys().KillAll(); }
int Tweens::ActiveCount() { return Sys().activeCount(); }

}  // namespace tb
