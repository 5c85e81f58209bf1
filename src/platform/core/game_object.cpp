/*
 * Keeps an object's activity, scene and place among the roots in step with the engine. Switching
 * the active flag and changing the parent both recompute activity down the hierarchy first, then
 * run lifecycle calls only if this object's effective state flipped. Attaching a component
 * registers it with the engine before it may be activated.
 */
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace tb {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() { StructureChanged(); }

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Transform* parent = transform_.parent();
  StructureChanged();
  // A cache may watch only the parent, and this object's activity is part of what it read there.
  if (parent) parent->gameObject().StructureChanged();
  bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : true;
  bool was = activeInHierarchy_;
  engine_->UpdateHierarchyState(*this, parentActive);
  // A pending object gets its lifecycle calls when the construction ends, so none run here.
  if (was == activeInHierarchy_ || pending_ || destroying_) return;
  if (activeInHierarchy_)
    engine_->ActivateTree(*this);
  else
    engine_->DeactivateTree(*this);
}

const SceneInfo& GameObject::scene() const {
  static const SceneInfo none{};
  const SceneInfo* s = engine_->scenes().FindScene(sceneId_);
  return s ? *s : none;
}

void GameObject::SetFrameCalls(Component& component, uint8_t calls) { component.frameCalls_ = calls; }

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = this;
  components_.push_back(std::move(component));
  // Kept lookups include null answers; without this, a kind asked for earlier would still be
  // reported as absent.
  ForgetLookups();
  StructureChanged();
  engine_->RegisterComponent(c);
  if (!pending_ && !destroying_ && activeInHierarchy_) engine_->Activate(c);
}

void GameObject::OnParentChanged() {
  Transform* parent = transform_.parent();
  if (parent) {
    engine_->RootRemoved(*this);
    // The subtree joins the scene of its new parent.
    int scene = parent->gameObject().sceneId_;
    struct Walk {
      static void Set(GameObject& o, int id) {
        o.sceneId_ = id;
        for (int i = 0; i < o.transform_.childCount(); ++i) Set(o.transform_.GetChild(i)->gameObject(), id);
      }
    };
    Walk::Set(*this, scene);
  } else {
    engine_->RootAdded(*this);
  }
  bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : true;
  bool was = activeInHierarchy_;
  engine_->UpdateHierarchyState(*this, parentActive);
  if (was == activeInHierarchy_ || pending_ || destroying_) return;
  if (activeInHierarchy_)
    engine_->ActivateTree(*this);
  else
    engine_->DeactivateTree(*this);
}

void GameObject::SetRootOrder(int index) {
  auto& roots = engine_->roots_;
  auto it = std::find(roots.begin(), roots.end(), this);
  if (it == roots.end()) return;
  roots.erase(it);
  // Clamped after the erase, so the upper bound is the end of the shortened list: with 3 roots,
  // index 5 becomes 2 and the object goes last.
  index = std::clamp(index, 0, static_cast<int>(roots.size()));
  roots.insert(roots.begin() + index, this);
}

}  // namespace tb
