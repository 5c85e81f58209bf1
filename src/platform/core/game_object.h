#pragma once
// GameObject: a named node of the scene graph with a tag, a layer, an active flag, a
// Transform and its components. Created by the Engine (CreateObject, Template::Instantiate,
// scene builders) and owned by it; Destroy takes effect at the end of the frame.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace tb {

class Component;
class Engine;
struct SceneInfo;
template <class T> constexpr uint8_t FrameCallsOf();

class GameObject final : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  // Physics layer 0..31.
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Runs Awake/OnEnable or OnDisable on the components whose activity changes; deactivation
  // also stops the routines of this object and its children.
  void SetActive(bool active);
  bool isDestroying() const { return destroying_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Engine& engine() const { return *engine_; }
  // The scene this object belongs to (that of its root).
  const SceneInfo& scene() const;

  // Adds a component. On an active object outside construction Awake and OnEnable run
  // before this returns.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    SetFrameCalls(ref, FrameCallsOf<T>());
    Attach(std::move(owned));
    return ref;
  }

  template <class T> T* GetComponent() const;
  template <class T> void GetComponents(std::vector<T*>& out) const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // A cache above (a widget canvas's layout) reads this object's children, components and
  // activity: from now on a change to any of them moves structureVersion() on.
  void WatchStructure() { watched_ = true; }
  static uint64_t structureVersion() { return structureVersion_; }

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  GameObject(Engine& engine, std::string name);

  void Attach(std::unique_ptr<Component> component);
  static void SetFrameCalls(Component& component, uint8_t calls);
  void OnParentChanged();
  void SetRootOrder(int index);
  template <class T, class F> bool VisitChildren(bool includeInactive, F&& f) const;
  void StructureChanged() const {
    if (watched_) ++structureVersion_;
  }
  void ForgetLookups() { lookups_ = {}; }

  // The last kinds asked for by GetComponent and what they found (null too): layout and
  // hit tests ask the same few kinds of the same nodes every frame, and a search casts
  // every component. Forgotten whenever a component comes or goes.
  struct Lookup {
    const std::type_info* type = nullptr;
    void* found = nullptr;
  };
  static constexpr size_t kLookups = 6;
  mutable std::array<Lookup, kLookups> lookups_{};
  mutable uint8_t nextLookup_ = 0;

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  bool pending_ = false;  // made during a construction that has not ended yet
  bool watched_ = false;
  static inline uint64_t structureVersion_ = 0;
  int sceneId_ = 0;
  size_t engineIndex_ = 0;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::GetComponent() const {
  const std::type_info* type = &typeid(T);
  for (const Lookup& l : lookups_)
    if (l.type == type) return static_cast<T*>(l.found);
  T* found = nullptr;
  for (const auto& c : components_)
    if ((found = dynamic_cast<T*>(c.get()))) break;
  lookups_[nextLookup_++ % kLookups] = {type, found};
  return found;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}

// Depth-first, this object first; stops when f returns true.
template <class T, class F>
bool GameObject::VisitChildren(bool includeInactive, F&& f) const {
  if (!includeInactive && !activeInHierarchy_) return false;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()))
      if (f(t)) return true;
  for (int i = 0; i < transform_.childCount(); ++i)
    if (transform_.GetChild(i)->gameObject().VisitChildren<T>(includeInactive, f)) return true;
  return false;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  VisitChildren<T>(includeInactive, [&](T* t) { found = t; return true; });
  return found;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  VisitChildren<T>(includeInactive, [&](T* t) { out.push_back(t); return false; });
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (T* c = t->gameObject().GetComponent<T>()) return c;
  return nullptr;
}

}  // namespace tb
