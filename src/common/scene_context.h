#pragma once
// SceneContext: the scene's own objects, one of each kind, found by type: the match
// controller, the HUD, the camera controller, the arena, the skill bar. Whoever makes the
// scene puts them in (a scene builder, or the object itself when it awakes); an object whose
// scene object is destroyed is gone from it at once, so a later scene never sees the last
// one's. Run-long services keep their own statics.
//
// Find is for a peer a scene may lack (the practice scene has no HUD); Require is for a peer
// the caller cannot work without: its absence is a wiring fault, an assertion in debug
// builds and one error line per kind otherwise.

#include <cassert>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/core/object.h"

namespace tb {

class SceneContext {
 public:
  // `object` becomes the scene's T for as long as `owner` lives.
  template <class T>
  static void Set(T* object, Object& owner) {
    Slots()[typeid(T)] = {Ref<Object>(owner), object};
  }
  template <class T>
  static void Set(T* object) {
    Set<T>(object, *object);
  }
  // Takes `object` out when it is still the scene's T.
  template <class T>
  static void Clear(const T* object) {
    auto it = Slots().find(typeid(T));
    // Emptied, not erased: the kind's next Set (a panel shown again) finds its slot made.
    if (it != Slots().end() && it->second.object == object) it->second = {};
  }
  template <class T>
  static T* Find() {
    auto it = Slots().find(typeid(T));
    if (it == Slots().end()) return nullptr;
    if (!it->second.owner) {
      it->second = {};
      return nullptr;
    }
    return static_cast<T*>(it->second.object);
  }
  // `kind` names T in the error line.
  template <class T>
  static T* Require(const char* kind, const char* who) {
    T* found = Find<T>();
    if (!found) Missing(kind, who);
    return found;
  }

 private:
  struct Slot {
    Ref<Object> owner;
    void* object = nullptr;
  };
  static std::unordered_map<std::type_index, Slot>& Slots() {
    static std::unordered_map<std::type_index, Slot> slots;
    return slots;
  }
  static void Missing(const char* kind, const char* who) {
    assert(!"a required scene object is missing");
    static std::unordered_map<std::string, bool> told;
    if (told[kind]) return;
    told[kind] = true;
    Log::Error(std::string(who) + ": the scene has no " + kind);
  }
};

}  // namespace tb
