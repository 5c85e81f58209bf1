#pragma once
// Template: a named factory of an object graph (a prefab), with a stable identity that pools
// key on. Templates are usually static objects; they register their name so resources can be
// found by path ("Map/MapTut").

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace tb {

class GameObject;
class Transform;

class Template {
 public:
  using Builder = std::function<void(GameObject& root)>;

  // The builder adds components and children to the root; Awake/OnEnable run for the whole
  // graph after it returns. A template whose name is already registered hides the older one
  // from Find until it is destroyed.
  Template(std::string name, Builder build);
  ~Template();
  Template(const Template&) = delete;
  Template& operator=(const Template&) = delete;

  const std::string& name() const { return name_; }
  // Unique for the process, never reused.
  int id() const { return id_; }

  GameObject& Instantiate(Vector3 position = {}, float rotationZ = 0, Transform* parent = nullptr) const;
  GameObject& Instantiate(Transform* parent) const;

  // The registered template of that name, or null.
  static const Template* Find(std::string_view name);

 private:
  std::string name_;
  Builder build_;
  int id_;
};

}  // namespace tb
