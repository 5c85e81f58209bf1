#pragma once
// TweenSystem: owns and advances every tween of an engine in OnTween (after animation,
// before LateUpdate). Tweens live in a pool of slots; handles carry a generation, so a
// stale one is harmless. Tweens made during a callback start advancing on the next frame.

#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/tween/tween.h"

namespace tb {

class Component;

class TweenSystem final : public EngineSystem {
 public:
  TweenSystem();
  void OnTween(float delta, float unscaledDelta) override;
  int order() const override { return 100; }

  static TweenSystem& Of(Engine& engine);
  // Makes room for `slots` tweens alive at once, so a busy moment later makes none.
  void Prepare(size_t slots);

  enum class Property : uint8_t {
    Position, LocalPosition, LocalScale, Punch, Alpha, GroupAlpha, Color, Fill, Height, Float, Sequence, Callback,
  };
  struct Child {
    uint32_t index, generation;
    float start;
  };
  struct Data {
    uint32_t generation = 1;
    bool alive = false;
    bool inSequence = false;
    bool started = false;
    bool paused = false;
    bool unscaled = false;
    bool callbackFired = false;  // a sequence callback, per loop
    Property property = Property::Float;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    float duration = 0, delay = 0;
    double elapsed = 0;
    float from[4] = {}, to[4] = {};
    Vector3 punch;
    int vibrato = 10;
    float elasticity = 1;
    Ref<GameObject> object;
    Ref<Component> component;
    std::function<void(float)> setter;
    std::function<void()> onComplete;
    std::vector<Child> children;
    float cursor = 0, lastStart = 0;  // sequence building
  };

  Tween Create(Property property, float duration);
  Tween CreateValue(Property property, float duration, GameObject* object, Component* component,
                    std::initializer_list<float> to);
  void SetPunch(Tween tween, Vector3 punch, int vibrato, float elasticity);
  void SetFloat(Tween tween, float from, std::function<void(float)> setter);
  Data* Get(uint32_t index, uint32_t generation);
  void Kill(uint32_t index, uint32_t generation, bool complete);
  // Adds a tween to a sequence at `start`.
  void AddChild(uint32_t seqIndex, uint32_t seqGeneration, Tween child, float start, bool join);
  int KillTarget(GameObject& target, bool complete);
  void KillAll();
  int activeCount() const;
  float TotalDuration(const Data& d) const;

 private:
  void Capture(Data& d);
  void Apply(Data& d, float eased);
  // Sets a tween to time t (delay included); true once it has reached its end.
  bool Goto(uint32_t index, double t);
  void RunChildren(uint32_t index, double inLoop);
  bool TargetGone(const Data& d) const;
  void Free(uint32_t index);

  std::vector<Data> slots_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> active_;  // standalone tweens and sequences, in creation order
  std::vector<uint32_t> scratch_;
};

}  // namespace tb
