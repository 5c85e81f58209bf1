#pragma once
// Object: the base of every engine-owned thing (game objects and components). Each object
// holds a slot in a process-wide table with a generation, so a Ref<T> kept across frames
// turns into null once the object is really gone instead of dangling.

#include <cstdint>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace tb {

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // Unique for the process, never reused; the game keys caches and pools on it.
  int GetInstanceID() const { return instanceId_; }

  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return generation_; }

  // Looks up a live object by slot and generation; null when it is gone.
  static Object* Lookup(uint32_t slot, uint32_t generation);

 protected:
  Object();

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
  int instanceId_ = 0;
};

// A stale-safe reference to an Object of type T. Copyable, cheap, never owning.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* object) {        // NOLINT: converting, like a pointer
    if (object) {
      const Object* base = object;
      slot_ = base->slot();
      generation_ = base->generation();
    }
  }
  Ref(T& object) : Ref(&object) {}  // NOLINT

  template <class U>
    requires std::is_base_of_v<T, U>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT

  // The object, or null when it was never set or has been destroyed.
  T* Get() const {
    if (slot_ == 0) return nullptr;
    return static_cast<T*>(Object::Lookup(slot_, generation_));
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  // Same target (also when both have gone stale together).
  bool operator==(const Ref& o) const { return slot_ == o.slot_ && generation_ == o.generation_; }
  bool operator==(const T* p) const { return Get() == p; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

  void Reset() { slot_ = generation_ = 0; }
  // True once set to an object, even if that object is gone now.
  bool WasSet() const { return slot_ != 0; }

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace tb
