#pragma once
// RefList<T>: a list of components kept across frames whose objects may be destroyed under
// it (the match's fighters and pickups). It holds Ref handles and yields only components
// that are still there and not being destroyed, so an entry can never reach an object that
// is gone. Iterating yields T*; entries may be added or removed while a loop runs (the loop
// then sees each remaining entry at most once). No allocation while iterating.

#include <cstddef>
#include <iterator>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace tb {

// The component of a handle, or null when it is gone or it (or its object) is being
// destroyed this frame.
template <class T>
T* Reachable(const Ref<T>& ref) {
  static_assert(std::is_base_of_v<Component, T>);
  T* t = ref.Get();
  if (!t) return nullptr;
  const Component& c = *t;
  if (c.isDestroying() || c.gameObject().isDestroying()) return nullptr;
  return t;
}

template <class T>
class RefList {
 public:
  class Iterator {
   public:
    using value_type = T*;
    using difference_type = std::ptrdiff_t;

    Iterator() = default;
    T* operator*() const { return current_; }
    Iterator& operator++() {
      ++index_;
      Settle();
      return *this;
    }
    void operator++(int) { ++*this; }
    bool operator==(std::default_sentinel_t) const { return current_ == nullptr; }

   private:
    friend class RefList;
    explicit Iterator(const RefList* list) : list_(list) { Settle(); }
    // Moves to the first reachable entry from index_ on (bounds read again each time, as
    // the list may change while a loop runs).
    void Settle() {
      current_ = nullptr;
      for (; index_ < list_->refs_.size(); ++index_)
        if ((current_ = Reachable(list_->refs_[index_]))) return;
    }
    const RefList* list_ = nullptr;
    size_t index_ = 0;
    T* current_ = nullptr;
  };

  Iterator begin() const { return Iterator(this); }
  std::default_sentinel_t end() const { return {}; }

  // Appends (null is ignored); entries that are gone are dropped first.
  void push_back(T* t) {
    if (!t) return;
    Compact();
    refs_.push_back(t);
  }
  // Removes every entry of `t` and every entry that is gone; false when `t` was not there.
  bool erase(const T* t) {
    size_t before = refs_.size();
    std::erase_if(refs_, [t](const Ref<T>& r) { return r.Get() == t; });
    bool found = refs_.size() != before;
    Compact();
    return found;
  }
  void clear() { refs_.clear(); }
  void reserve(size_t n) { refs_.reserve(n); }

  bool contains(const T* t) const {
    for (T* x : *this)
      if (x == t) return true;
    return false;
  }
  // Reachable entries only.
  size_t size() const {
    size_t n = 0;
    for ([[maybe_unused]] T* x : *this) ++n;
    return n;
  }
  bool empty() const { return begin() == end(); }
  // The i-th reachable entry, or null.
  T* at(size_t i) const {
    for (T* x : *this)
      if (i-- == 0) return x;
    return nullptr;
  }

 private:
  void Compact() {
    std::erase_if(refs_, [](const Ref<T>& r) { return Reachable(r) == nullptr; });
  }
  std::vector<Ref<T>> refs_;
};

}  // namespace tb
