#pragma once
// Component: behaviour attached to a game object, driven by the engine.
//
// Lifecycle (see Engine for the frame order):
//   Awake      once, when the object is first active (for templates: after the whole graph
//              is built, during the instantiation);
//   OnEnable   each time the component becomes active and enabled (right after Awake);
//   Start      once, before the first Update, at the start of the next update pass;
//   FixedUpdate / Update / LateUpdate   while active and enabled and started;
//   OnDisable  when deactivated, disabled or destroyed (only after an OnEnable);
//   OnDestroy  once, at the end of the frame Destroy was called in.
// Physics callbacks are delivered by the physics layer after each step.

#include <cstdint>
#include <exception>
#include <type_traits>
#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace tb {

class GameObject;
class Transform;
class Engine;
class Collider2D;
struct Collision2D;

class Component;
void LogCallbackException(const Component& c, const char* what, const char* message);

class Component : public Object {
 public:
  // Bits of the per-frame callbacks, one pass each.
  static constexpr uint8_t kFixedUpdateCall = 1, kUpdateCall = 2, kLateUpdateCall = 4;
  static constexpr uint8_t kAllFrameCalls = kFixedUpdateCall | kUpdateCall | kLateUpdateCall;

  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Engine& engine() const;
  const std::string& name() const;
  bool CompareTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Active in the hierarchy, enabled, and OnEnable has run.
  bool isActiveAndEnabled() const { return live_; }
  bool isDestroying() const { return destroying_; }

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

  // Runs the routine at once up to its first wait; it then resumes after Update each frame
  // its wait is over. Stopped when this object is deactivated or destroyed, or by handle.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}

  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Engine;

  GameObject* owner_ = nullptr;
  // The per-frame callbacks this component's class overrides (set by AddComponent): the
  // engine's passes visit only those, so a widget or a collider costs no call per frame.
  uint8_t frameCalls_ = kAllFrameCalls;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;
  bool started_ = false;
  bool destroying_ = false;
  bool destroyed_ = false;  // OnDestroy has run
  size_t engineIndex_ = 0;
};

// The per-frame callbacks T overrides, found at compile time: `&T::Update` names
// Component's own function unless T or a class between overrides it. A member T hides or
// makes private counts as overridden (the pass then calls it, as before).
template <class T>
constexpr uint8_t FrameCallsOf() {
  uint8_t calls = 0;
  if constexpr (requires { &T::FixedUpdate; }) {
    if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) calls |= Component::kFixedUpdateCall;
  } else {
    calls |= Component::kFixedUpdateCall;
  }
  if constexpr (requires { &T::Update; }) {
    if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) calls |= Component::kUpdateCall;
  } else {
    calls |= Component::kUpdateCall;
  }
  if constexpr (requires { &T::LateUpdate; }) {
    if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) calls |= Component::kLateUpdateCall;
  } else {
    calls |= Component::kLateUpdateCall;
  }
  return calls;
}

// Runs a component callback; an exception escaping it becomes one exception line naming
// the callback and the object, and the caller goes on.
template <class F>
void CallGuarded(const Component& c, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    LogCallbackException(c, what, e.what());
  } catch (...) {
    LogCallbackException(c, what, "unknown exception");
  }
}

}  // namespace tb

#include "platform/core/game_object.h"

namespace tb {

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return owner_->GetComponentInParent<T>();
}

}  // namespace tb
