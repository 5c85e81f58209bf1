#pragma once
// Engine: owns every game object, the scenes, the routines and the platform systems, and
// runs the frame:
//
//   1. systems' OnFrameBegin (input), then a pending scene load
//   2. Start for components enabled since the last pass
//   3. fixed steps at FixedDeltaTime() as the accumulated game time needs (capped):
//      FixedUpdate on every component, then systems' OnFixedStep (physics + contacts)
//   4. Start again (objects made during the fixed steps), Update
//   5. routines whose wait is over
//   6. systems' OnAnimate (skeletal animation and its callbacks), OnTween
//   7. LateUpdate, systems' OnRender
//   8. deferred destroys, systems' OnFrameEnd
//
// One engine is current at a time (tests make their own); static helpers (Destroy,
// Instantiate, Time, DateTime::Now) act on it. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/date_time.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"

namespace tb {

// A platform service driven by the frame loop (physics, animation, tweens, rendering...).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void OnFrameBegin() {}
  virtual void OnFixedStep(float /*fixedDelta*/) {}
  virtual void OnAnimate(float /*delta*/) {}
  virtual void OnTween(float /*delta*/, float /*unscaledDelta*/) {}
  virtual void OnRender() {}
  virtual void OnFrameEnd() {}
  // Systems run in ascending order within each hook.
  virtual int order() const { return 0; }
};

struct EngineDef {
  bool headless = true;
  float fixedDeltaTime = 0.02f;
  int maxFixedStepsPerFrame = 8;
  // Real frame times above this are cut (a stall must not be simulated all at once).
  float maxDeltaTime = 0.25f;
  uint64_t seed = 1;
  // Null: a ManualClock in headless runs, the system clock otherwise.
  std::unique_ptr<WallClock> clock;
  // A ManualClock moves on by each frame's unscaled delta unless this is false.
  bool advanceManualClock = true;
};

class Engine {
 public:
  explicit Engine(EngineDef def = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* CurrentOrNull();

  bool headless() const { return headless_; }

  // Runs one frame of `realDelta` seconds.
  void Frame(float realDelta);
  // Runs n frames of the fixed headless delta (1/60 s unless given).
  void RunFrames(int n, float delta = 1.0f / 60.0f);
  // A frame that moves no time and runs no game code: input and the widgets' presses
  // (systems' OnFrameBegin), then drawing. A paused replay still answers its bar.
  void PresentFrame();

  // Game time owed to the next fixed step. A replay starts its match from the same phase of
  // the step as the recorded one; set only between frames or while a scene is built.
  double fixedAccumulator() const { return fixedAccumulator_; }
  void SetFixedAccumulator(double seconds) { fixedAccumulator_ = seconds < 0 ? 0 : seconds; }

  // A new active object in the active scene (under `parent` when given). Outside a
  // construction, components added to it awake at once.
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  // Destroys at the end of the current (or next) frame: OnDisable, then OnDestroy, children
  // included. With a delay, after that many seconds of game time.
  void Destroy(GameObject& object, float delaySeconds = 0);
  void Destroy(Component& component);
  void DontDestroyOnLoad(GameObject& object);

  // Builds an object graph with lifecycle calls held back until `build` returns; then Awake
  // and OnEnable run for every active component made, in creation order.
  template <class F>
  void Construct(F&& build) {
    BeginConstruction();
    try {
      build();
    } catch (...) {
      EndConstruction();
      throw;
    }
    EndConstruction();
  }

  SceneManager& scenes() { return scenes_; }

  template <class T, class... Args>
  T& AddSystem(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    AddSystemImpl(std::move(owned));
    return ref;
  }
  template <class T>
  T* GetSystem() const {
    // Asked many times a frame (every widget's input, every draw): the answer is kept until
    // the systems change.
    const std::type_info* type = &typeid(T);
    for (const SystemLookup& l : systemLookups_)
      if (l.type == type) return static_cast<T*>(l.found);
    T* found = nullptr;
    for (const auto& s : systems_)
      if ((found = dynamic_cast<T*>(s.get()))) break;
    systemLookups_[nextSystemLookup_++ % systemLookups_.size()] = {type, found};
    return found;
  }
  // Removes and deletes a system; false when it is not one of ours.
  bool RemoveSystem(EngineSystem& system);

  // Lookups over live objects of every loaded scene, in creation order.
  GameObject* Find(std::string_view name) const;          // active objects only
  GameObject* FindWithTag(std::string_view tag) const;    // active objects only
  void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& o : objects_) {
      if (o->destroying_ || (!includeInactive && !o->activeInHierarchy_)) continue;
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    for (const auto& o : objects_) {
      if (o->destroying_ || (!includeInactive && !o->activeInHierarchy_)) continue;
      // The object's kept lookup answers "none" for most objects without a cast.
      if (o->GetComponent<T>()) o->GetComponents<T>(out);
    }
  }
  size_t objectCount() const { return objects_.size(); }
  const std::vector<GameObject*>& roots() const { return roots_; }

  RoutineScheduler& routines() { return *routines_; }

  // The wall clock; a headless engine's ManualClock can be reached to move time by hand.
  const WallClock& clock() const { return *clock_; }
  ManualClock* manualClock() const { return dynamic_cast<ManualClock*>(clock_.get()); }
  void SetClock(std::unique_ptr<WallClock> clock);

  void SendApplicationPause(bool paused);
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  bool inFrame() const { return inFrame_; }

 private:
  friend class GameObject;
  friend class Component;
  friend class SceneManager;

  void AddSystemImpl(std::unique_ptr<EngineSystem> system);
  void BeginConstruction();
  void EndConstruction();
  bool constructing() const { return constructionDepth_ > 0; }

  void RegisterObject(std::unique_ptr<GameObject> object);
  void RegisterComponent(Component& component);
  // Awake/OnEnable for a component that became active; no-op when already live.
  void Activate(Component& c);
  void Deactivate(Component& c);
  void ActivateTree(GameObject& root);
  void DeactivateTree(GameObject& root);
  void UpdateHierarchyState(GameObject& object, bool parentActive);
  void RunStartPass();
  template <class F> void ForLive(const std::vector<uint8_t>& flags, F&& call);
  void SetFlags(size_t index, const Component& c, bool live);
  void ProcessDestroys();
  void SetLiveFlag(const Component& c, bool live);
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& c);
  void UnloadScene(int sceneId);
  void AdvanceTime(float realDelta);
  void RootAdded(GameObject& object);
  void RootRemoved(GameObject& object);

  bool headless_;
  bool advanceManualClock_;
  float fixedDelta_;
  int maxFixedSteps_;
  float maxDelta_;
  double fixedAccumulator_ = 0;
  std::unique_ptr<WallClock> clock_;
  SceneManager scenes_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  struct SystemLookup {
    const std::type_info* type = nullptr;
    void* found = nullptr;
  };
  mutable std::array<SystemLookup, 8> systemLookups_{};
  mutable uint8_t nextSystemLookup_ = 0;

  std::vector<std::unique_ptr<GameObject>> objects_;  // creation order, children included
  std::vector<GameObject*> roots_;                      // top-level order
  std::vector<Component*> components_;                  // creation order; null = removed
  // Per entry of components_ and per frame pass: live_ and the class overrides that pass's
  // callback. Dense, so a pass skips what it need not call at memchr's pace.
  std::vector<uint8_t> fixedFlags_, updateFlags_, lateFlags_;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<Component>> startScratch_;
  std::vector<GameObject*> constructed_;                // made during the construction
  int constructionDepth_ = 0;

  struct DelayedDestroy {
    Ref<GameObject> object;
    double remaining;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  bool componentsDirty_ = false;
  bool objectsDirty_ = false;
  bool inFrame_ = false;
  bool quitRequested_ = false;
  bool shuttingDown_ = false;
  Engine* previous_ = nullptr;
};

// Shorthands on the current engine.
inline void Destroy(GameObject& object, float delaySeconds = 0) { Engine::Current().Destroy(object, delaySeconds); }
inline void Destroy(Component& component) { Engine::Current().Destroy(component); }
inline void DontDestroyOnLoad(GameObject& object) { Engine::Current().DontDestroyOnLoad(object); }

}  // namespace tb
