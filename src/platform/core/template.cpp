/*
 * Builds object graphs from named builder functions and keeps a registry of the living templates.
 * Construction adds a template's address to the registry and destruction removes it, which is why
 * Find never returns a destroyed one.
 */
#include "platform/core/template.h"

#include <algorithm>
#include <vector>

#include "platform/core/engine.h"

namespace tb {
namespace {

// A function-local static exists before the first template registers, even when that template is
// itself a static object in another source file.
std::vector<Template*>& Registry() {
  static std::vector<Template*> registry;
  return registry;
}
int nextTemplateId = 1;

}  // namespace

Template::Template(std::string name, Builder build)
    : name_(std::move(name)), build_(std::move(build)), id_(nextTemplateId++) {
  Registry().push_back(this);
}

Template::~Template() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

GameObject& Template::Instantiate(Vector3 position, float rotationZ, Transform* parent) const {
  Engine& engine = Engine::Current();
  GameObject* root = nullptr;
  engine.Construct([&] {
    root = &engine.CreateObject(name_, parent);
    if (build_) build_(*root);
    // Set after the builder, in world space, so these values override any position or rotation the
    // builder gave the root.
    root->transform().SetPosition(position);
    root->transform().SetRotation(rotationZ);
  });
  return *root;
}

GameObject& Template::Instantiate(Transform* parent) const {
  Engine& engine = Engine::Current();
  GameObject* root = nullptr;
  engine.Construct([&] {
    root = &engine.CreateObject(name_, parent);
    if (build_) build_(*root);
  });
  return *root;
}

const Template* Template::Find(std::string_view name) {
  auto& r = Registry();
  // The newest registration wins.
  for (auto it = r.rbegin(); it != r.rend(); ++it)
    if ((*it)->name_ == name) return *it;
  return nullptr;
}

}  // namespace tb
