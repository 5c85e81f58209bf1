/*
 * Keeps tweens in reusable slots and moves them by placing each at an absolute time. OnTween adds
 * frame time to standalone tweens and calls Goto, which captures start values, works out loop and
 * progress, and passes the eased result to Apply. For a sequence, Goto calls RunChildren, which
 * calls Goto again with each child's own time. Setters and completion callbacks may create or kill
 * tweens, so a pointer into slots_ has to be fetched again through Get after they run.
 */
#include "platform/tween/tween_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace tb {
namespace {
constexpr size_t kChildrenReserved = 8;
}  // namespace

TweenSystem::TweenSystem() {
  slots_.reserve(128);
  free_.reserve(128);
  active_.reserve(128);
  scratch_.reserve(128);
}

void TweenSystem::Prepare(size_t slots) {
  if (slots <= slots_.size()) return;
  const size_t from = slots_.size();
  slots_.reserve(slots);
  free_.reserve(slots_.capacity());
  while (slots_.size() < slots) {
    slots_.emplace_back();
    slots_.back().children.reserve(kChildrenReserved);
  }
  // Slots freed before go first, then the new ones from the lowest, as Create would make them.
  free_.insert(free_.begin(), slots - from, 0);
  // free_ is popped from the back, so the new indices go in front in descending order. Growing
  // from 2 slots to 5 with slot 1 free gives 4, 3, 2, 1, and Create hands out 1, 2, 3, 4.
  for (size_t i = 0; i < slots - from; ++i) free_[i] = static_cast<uint32_t>(slots - 1 - i);
}

TweenSystem& TweenSystem::Of(Engine& engine) {
  if (auto* s = engine.GetSystem<TweenSystem>()) return *s;
  return engine.AddSystem<TweenSystem>();
}

// Takes a freed slot or adds one, then resets it to defaults. The generation has to survive the
// reset: Free raised it to make old handles stale, and starting again at 1 could make one match.
Tween TweenSystem::Create(Property property, float duration) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
    // Any slot may come back as a sequence: room for a few children now, so a reused slot
    // never grows its list in the middle of play.
    slots_.back().children.reserve(kChildrenReserved);
    // Every slot can be free at once: freeing one never grows the list.
    if (free_.capacity() < slots_.size()) free_.reserve(slots_.capacity());
  }
  Data& d = slots_[index];
  uint32_t gen = d.generation;
  std::vector<Child> children = std::move(d.children);  // keeps its capacity for reuse
  children.clear();
  d = Data{};
  d.generation = gen;
  d.children = std::move(children);
  d.alive = true;
  d.property = property;
  d.duration = std::max(0.0f, duration);
  if (property == Property::Sequence) d.ease = Ease::Linear;
  // The index may already be listed if the slot was freed and reused since the last sweep; OnTween
  // drops the duplicate.
  active_.push_back(index);
  return Tween(this, index, gen);
}

Tween TweenSystem::CreateValue(Property property, float duration, GameObject* object, Component* component,
                               std::initializer_list<float> to) {
  Tween t = Create(property, duration);
  Data& d = slots_[t.index_];
  // The references are left unset when there is no target, so TargetGone can tell "never had one"
  // from "had one that was destroyed".
  if (object) d.object = object;
  if (component) d.component = component;
  int i = 0;
  for (float v : to)
    if (i < 4) d.to[i++] = v;
  return t;
}

void TweenSystem::SetPunch(Tween t, Vector3 punch, int vibrato, float elasticity) {
  if (Data* d = Get(t.index_, t.gen_)) {
    d->punch = punch;
    d->vibrato = std::max(0, vibrato);
    d->elasticity = Mathf::Clamp01(elasticity);
  }
}

void TweenSystem::SetFloat(Tween t, float from, std::function<void(float)> setter) {
  if (Data* d = Get(t.index_, t.gen_)) {
    d->from[0] = from;
    d->setter = std::move(setter);
  }
}

// Returns null for a freed or reused slot. The pointer is good only until slots_ grows, which any
// Create may cause.
TweenSystem::Data* TweenSystem::Get(uint32_t index, uint32_t generation) {
  if (index >= slots_.size()) return nullptr;
  Data& d = slots_[index];
  return d.alive && d.generation == generation ? &d : nullptr;
}

// Delay counts once and duration once per loop: 0.5 + 2 * 3 = 6.5. An endless tween is infinite on
// its own but counts as one play inside a sequence, which needs a finite length.
float TweenSystem::TotalDuration(const Data& d) const {
  int loops = d.loops;
  if (loops < 0) {
    if (!d.inSequence) return std::numeric_limits<float>::infinity();
    loops = 1;
  }
  return d.delay + d.duration * std::max(1, loops);
}

// Releases a slot and, for a sequence, its children. Clearing alive first makes a second call
// harmless, and raising the generation cuts off existing handles. The completion callback is
// dropped unfired, so callers that want it must move it out beforehand.
void TweenSystem::Free(uint32_t index) {
  Data& d = slots_[index];
  if (!d.alive) return;
  d.alive = false;
  ++d.generation;
  d.setter = nullptr;
  d.onComplete = nullptr;
  free_.push_back(index);
  // Slots never move during a free, and the list keeps its capacity for the slot's next
  // sequence: a steady stream of sequences allocates nothing.
  for (size_t i = 0; i < slots_[index].children.size(); ++i) {
    const Child c = slots_[index].children[i];
    if (Get(c.index, c.generation)) Free(c.index);
  }
  slots_[index].children.clear();
}

bool TweenSystem::TargetGone(const Data& d) const {
  return (d.object.WasSet() && !d.object.Get()) || (d.component.WasSet() && !d.component.Get());
}

// Reads the current value as the starting point. Float is not handled here because SetFloat has
// already stored its start; sequences and callbacks have no value of their own.
void TweenSystem::Capture(Data& d) {
  GameObject* o = d.object.Get();
  Component* c = d.component.Get();
  auto set3 = [&](Vector3 v) { d.from[0] = v.x, d.from[1] = v.y, d.from[2] = v.z; };
  switch (d.property) {
    case Property::Position: if (o) set3(o->transform().position()); break;
    case Property::LocalPosition: if (o) set3(o->transform().localPosition()); break;
    case Property::LocalScale:
    case Property::Punch: if (o) set3(o->transform().localScale()); break;
    case Property::Alpha: if (auto* g = dynamic_cast<Graphic*>(c)) d.from[0] = g->color.a; break;
    case Property::GroupAlpha: if (auto* g = dynamic_cast<CanvasGroup*>(c)) d.from[0] = g->alpha; break;
    case Property::Color:
      if (auto* g = dynamic_cast<Graphic*>(c)) d.from[0] = g->color.r, d.from[1] = g->color.g, d.from[2] = g->color.b, d.from[3] = g->color.a;
      break;
    case Property::Fill: if (auto* i = dynamic_cast<Image*>(c)) d.from[0] = i->fillAmount; break;
    case Property::Height: if (auto* r = dynamic_cast<RectTransform*>(c)) d.from[0] = r->rect().h; break;
    default: break;
  }
}

void TweenSystem::Apply(Data& d, float e) {
  // Not clamped, so eases that leave 0..1 carry the value past its ends; only Fill is limited
  // below.
  auto lerp = [&](int i) { return d.from[i] + (d.to[i] - d.from[i]) * e; };
  GameObject* o = d.object.Get();
  Component* c = d.component.Get();
  switch (d.property) {
    case Property::Position: if (o) o->transform().SetPosition({lerp(0), lerp(1), lerp(2)}); break;
    case Property::LocalPosition: if (o) o->transform().SetLocalPosition({lerp(0), lerp(1), lerp(2)}); break;
    case Property::LocalScale: if (o) o->transform().SetLocalScale({lerp(0), lerp(1), lerp(2)}); break;
    case Property::Punch: {
      if (!o) break;
      // Swings that die away linearly; the backswings are scaled by the elasticity.
      float s = std::sin(Mathf::kPi * (d.vibrato + 1) * e);
      if (s < 0) s *= d.elasticity;
      float k = (1 - e) * s;
      o->transform().SetLocalScale({d.from[0] + d.punch.x * k, d.from[1] + d.punch.y * k, d.from[2] + d.punch.z * k});
      break;
    }
    case Property::Alpha: if (auto* g = dynamic_cast<Graphic*>(c)) g->color.a = lerp(0); break;
    case Property::GroupAlpha: if (auto* g = dynamic_cast<CanvasGroup*>(c)) g->alpha = lerp(0); break;
    case Property::Color: if (auto* g = dynamic_cast<Graphic*>(c)) g->color = {lerp(0), lerp(1), lerp(2), lerp(3)}; break;
    case Property::Fill: if (auto* i = dynamic_cast<Image*>(c)) i->fillAmount = Mathf::Clamp01(lerp(0)); break;
    case Property::Height: if (auto* r = dynamic_cast<RectTransform*>(c)) r->SetHeight(lerp(0)); break;
    case Property::Float: if (d.setter) d.setter(lerp(0)); break;
    default: break;
  }
}

// Works from the given time rather than from the previous step, so it can also go backwards.
bool TweenSystem::Goto(uint32_t index, double t) {
  Data* d = &slots_[index];
  const double local = t - d->delay;
  int loops = d->loops;
  if (loops < 0 && d->inSequence) loops = 1;
  // A callback entry has no value to set. It reports done once its time is reached and RunChildren
  // fires it; going back before that time arms it again.
  if (d->property == Property::Callback) {
    if (local < 0) {
      d->callbackFired = false;
      return false;
    }
    return true;
  }
  if (local < 0) {
    // A child that has already played must put its starting value back when the sequence rewinds
    // past it. A nested sequence does so last child first, so the earliest captured value is the
    // one left standing.
    if (d->inSequence && d->started) {
      if (d->property == Property::Sequence) {
        for (auto it = d->children.rbegin(); it != d->children.rend(); ++it)
          if (Get(it->index, it->generation)) Goto(it->index, -1);
      } else {
        Apply(*d, 0);
      }
    }
    return false;
  }
  // Start values are taken once, when the delay is over. The flag stays set through loops and
  // rewinds, so every pass starts from the same values.
  if (!d->started) {
    Capture(*d);
    d->started = true;
  }
  const bool yoyo = d->loopType == LoopType::Yoyo;
  bool done = false;
  double inLoop;  // time within the current loop, mirrored on yoyo's way back
  if (d->duration <= 0) {
    inLoop = 0;
    done = loops >= 0;
    // With no duration, inLoop serves directly as progress: 1 is the end, while an even number of
    // yoyo plays finishes back at 0.
    if (done && !(yoyo && loops % 2 == 0)) inLoop = 1;  // zero-length: straight to its end
  } else if (loops >= 0 && local >= double(d->duration) * loops) {
    done = true;
    // Yoyo with 2 loops ends where it began; with 3 it ends at the target.
    inLoop = yoyo && loops % 2 == 0 ? 0 : d->duration;
  } else {
    // With duration 2, local time 5 is pass 2 at 1 second. On yoyo, 3.5 is pass 1 at 1.5 seconds,
    // mirrored to 0.5.
    double k = std::floor(local / d->duration);
    inLoop = local - k * d->duration;
    if (yoyo && static_cast<int64_t>(k) % 2 == 1) inLoop = d->duration - inLoop;
    // A sequence has no target value, so to[0] holds the number of the pass last run. It is
    // updated before RunChildren, whose callbacks may move the slots and leave d dangling; d is
    // fetched again afterwards.
    if (d->property == Property::Sequence && static_cast<int64_t>(k) > static_cast<int64_t>(d->to[0])) {
      // A new pass: finish the pass before it (its last callbacks included), then let the
      // callbacks fire again.
      const int64_t last = static_cast<int64_t>(d->to[0]);
      d->to[0] = static_cast<float>(k);
      // A mirrored pass ends at time 0, a forward one at the full duration.
      RunChildren(index, yoyo && last % 2 == 1 ? 0 : d->duration);
      for (const Child& c : slots_[index].children)
        if (Data* cd = Get(c.index, c.generation)) cd->callbackFired = false;
      d = &slots_[index];
    }
  }
  if (d->property != Property::Sequence) {
    float p = d->duration > 0 ? static_cast<float>(inLoop / d->duration) : static_cast<float>(inLoop);
    Apply(*d, EaseValue(d->ease, p));
    return done;
  }
  RunChildren(index, inLoop);
  return done;
}

void TweenSystem::RunChildren(uint32_t index, double inLoop) {
  // Those not yet reached rewind first (last to first), then the rest in order, so a later
  // child never undoes an earlier one on the same value.
  const size_t n = slots_[index].children.size();
  // Take two moves of one object, starting at 0 and 1. On a restart the second puts back its
  // start, which is where the first had ended, and then the first sets the true beginning. In the
  // other order the object would stay at the second's start.
  for (size_t i = n; i-- > 0;) {
    Child c = slots_[index].children[i];
    if (inLoop - c.start < 0 && Get(c.index, c.generation)) Goto(c.index, inLoop - c.start);
  }
  // The size is checked again because a callback may free this sequence and empty its list;
  // entries are copied for the same reason.
  for (size_t i = 0; i < n && i < slots_[index].children.size(); ++i) {
    Child c = slots_[index].children[i];
    double ct = inLoop - c.start;
    Data* cd = Get(c.index, c.generation);
    if (ct < 0 || !cd || TargetGone(*cd)) continue;
    bool childDone = Goto(c.index, ct);
    cd = Get(c.index, c.generation);
    if (childDone && cd && !cd->callbackFired) {
      // Set before the call, so the child fires once per pass even if the callback leads back
      // here.
      cd->callbackFired = true;
      if (cd->onComplete) {
        // Copied rather than moved, since a looping sequence needs it again on the next pass.
        auto fn = cd->onComplete;  // the callback may build more tweens (slots may move)
        fn();
      }
    }
  }
}

void TweenSystem::OnTween(float delta, float unscaledDelta) {
  const size_t n = active_.size();  // tweens made by callbacks start next frame
  for (size_t i = 0; i < n; ++i) {
    uint32_t index = active_[i];
    Data& d = slots_[index];
    // Children get their time from their sequence; advancing them here as well would move them
    // twice.
    if (!d.alive || d.inSequence) continue;
    if (TargetGone(d)) {
      Free(index);
      continue;
    }
    if (d.paused) continue;
    d.elapsed += d.unscaled ? unscaledDelta : delta;
    // Goto may run callbacks that kill this tween and let another take its slot. Comparing
    // generations keeps the newcomer from being finished in its place.
    const uint32_t gen = d.generation;
    bool done = Goto(index, slots_[index].elapsed);
    Data* now = Get(index, gen);
    if (done && now) {
      // The callback is moved out and the slot freed before the call. By then the handle is stale,
      // so killing the tween from its own callback does nothing and cannot fire it twice.
      auto fn = std::move(now->onComplete);
      Free(index);
      if (fn) fn();
    }
  }
  // Forget finished, killed and sequenced entries (and duplicates of reused slots).
  scratch_.clear();
  for (uint32_t index : active_) {
    const Data& d = slots_[index];
    if (d.alive && !d.inSequence && std::find(scratch_.begin(), scratch_.end(), index) == scratch_.end())
      scratch_.push_back(index);
  }
  // Swapping keeps the capacity of both lists, so the sweep settles into running without
  // allocations.
  active_.swap(scratch_);
}

void TweenSystem::Kill(uint32_t index, uint32_t generation, bool complete) {
  Data* d = Get(index, generation);
  if (!d) return;
  // Only a standalone tween jumps to its end; a child of a sequence is simply freed, without its
  // callback.
  if (complete && !d->inSequence) {
    float total = TotalDuration(*d);
    if (std::isinf(total)) total = d->delay + d->duration;
    if (!d->started && d->property != Property::Sequence) {
      Capture(*d);
      d->started = true;
    }
    Goto(index, total);
    // Callbacks of a sequence's children may have killed it during the jump, in which case nothing
    // is left to finish.
    d = Get(index, generation);
    if (!d) return;
    auto fn = std::move(d->onComplete);
    Free(index);
    if (fn) fn();
    return;
  }
  Free(index);
}

void TweenSystem::AddChild(uint32_t seqIndex, uint32_t seqGen, Tween child, float start, bool join) {
  Data* seq = Get(seqIndex, seqGen);
  Data* cd = child.sys_ == this ? Get(child.index_, child.gen_) : nullptr;
  // A tween can have one parent only. Stale handles, tweens of another system and the sequence
  // itself are ignored, leaving the sequence unchanged.
  if (!seq || !cd || cd->inSequence || child.index_ == seqIndex) return;
  // Must come before TotalDuration, or an endless child would make the sequence infinitely long.
  cd->inSequence = true;
  cd->elapsed = 0;
  const float total = TotalDuration(*cd);
  seq = Get(seqIndex, seqGen);
  seq->children.push_back({child.index_, child.gen_, start});
  // Joined tweens leave lastStart alone, so further joins line up with the same start. After
  // appending 0.5 seconds at 0 and joining 0.8, the start is still 0 and the duration is 0.8.
  if (!join) seq->lastStart = start;
  seq->cursor = std::max(seq->cursor, start + total);
  seq->duration = std::max(seq->duration, start + total);
}

// Matches tweens tied to the object itself or to one of its components. Children are skipped, as
// they belong to their sequence. The loop goes by index because completion callbacks may add slots
// and move the storage.
int TweenSystem::KillTarget(GameObject& target, bool complete) {
  int killed = 0;
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    Data& d = slots_[i];
    if (!d.alive || d.inSequence) continue;
    Component* c = d.component.Get();
    if (d.object.Get() == &target || (c && &c->gameObject() == &target)) {
      Kill(i, d.generation, complete);
      ++killed;
    }
  }
  return killed;
}

// Fires no completion callbacks. Freeing a sequence frees its children too, which is why alive is
// tested for each slot.
void TweenSystem::KillAll() {
  for (uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].alive) Free(i);
  active_.clear();
}

int TweenSystem::activeCount() const {
  int n = 0;
  // A sequence counts as one whatever it contains, and paused tweens count too.
  for (const auto& d : slots_) n += d.alive && !d.inSequence;
  return n;
}

}  // namespace tb
