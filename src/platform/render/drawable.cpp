/*
 * Keeps the list of sorting layers and the registry of constructed drawables. Drawables join the
 * registry in their constructor and leave it in their destructor, and each takes a serial that is
 * never reused. Layer names are resolved to cached indices, which depend on the current list.
 */
#include "platform/render/drawable.h"

#include <algorithm>

#include "platform/core/log.h"

namespace tb {
namespace {

// Built on first use, so it is ready even for a drawable constructed during static initialisation.
std::vector<std::string>& LayerNames() {
  static std::vector<std::string> names{"Background", "Default", "Map",        "Item",
                                        "Character",  "Effect",  "Foreground", "UI"};
  return names;
}
std::vector<std::string>& Reported() {
  static std::vector<std::string> reported;
  return reported;
}
std::vector<Drawable*>& Registry() {
  static std::vector<Drawable*> all;
  return all;
}
uint64_t nextSerial = 1;

}  // namespace

int SortingLayers::IndexOf(std::string_view name) {
  const auto& names = LayerNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  if (std::find(Reported().begin(), Reported().end(), name) == Reported().end()) {
    Reported().emplace_back(name);
    Log::Error("Unknown sorting layer '" + std::string(name) + "', drawn as Default");
  }
  auto def = std::find(names.begin(), names.end(), "Default");
  // A list without "Default" falls back to index 0, the backmost layer.
  return def == names.end() ? 0 : static_cast<int>(def - names.begin());
}

// Cached indices are positions in the old list, so they must be looked up again. Clearing the
// reported names lets an unknown name be logged once more for the new list.
void SortingLayers::Define(std::vector<std::string> backToFront) {
  LayerNames() = std::move(backToFront);
  Reported().clear();
  for (Drawable* d : Registry()) d->SetSortingLayer(d->sortingLayerName());
}

const std::vector<std::string>& SortingLayers::names() { return LayerNames(); }

uint64_t Drawable::nextCreationSerial() { return nextSerial; }

Drawable::Drawable() : sortingLayerIndex_(SortingLayers::IndexOf("Default")), serial_(nextSerial++) {
  Registry().push_back(this);
}

Drawable::~Drawable() { std::erase(Registry(), this); }

void Drawable::SetSortingLayer(std::string_view name) {
  sortingLayerName_ = std::string(name);
  sortingLayerIndex_ = SortingLayers::IndexOf(name);
}

const std::vector<Drawable*>& Drawable::All() { return Registry(); }

}  // namespace tb
