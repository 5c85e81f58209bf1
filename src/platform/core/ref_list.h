#pragma once
// RefList<T>: a list of components kept across frames whose objects may be destroyed under
// it (the match's fighters and pickups). It holds Ref handles and yields only components
// that are still there and not being destroyed, so an entry can never reach an object that
// is gone. Iterating yields T*. Entries may be added or removed while a loop runs: a removed
// entry is blanked and the list closes up once no loop walks it, so a loop still meets every
// entry that stays, once, and reaches what was appended. No allocation while iterating.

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
    Iterator(const Iterator& o) : list_(o.list_), index_(o.index_), current_(o.current_) {
      if (list_) ++list_->walkers_;
    }
    Iterator& operator=(const Iterator&) = delete;
    ~Iterator() {
      if (list_) --list_->walkers_;
    }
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
    explicit Iterator(const RefList* list) : list_(list) {
      ++list_->walkers_;
      Settle();
    }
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

  RefList() = default;
  RefList(const RefList& o) : refs_(o.refs_) {}
  RefList& operator=(const RefList& o) {
    refs_ = o.refs_;
    Compact();
    return *this;
  }

  Iterator begin() const { return Iterator(this); }
  std::default_sentinel_t end() const { return {}; }

  // Appends (null is ignored); entries that are gone are dropped first.
  void push_back(T* t) {
    if (!t) return;
    Compact();
    refs_.push_back(t);
  }
  // Removes every entry of `t` (and drops entries that are gone); false when `t` was not
  // there.
  bool erase(const T* t) {
    bool found = false;
    for (Ref<T>& r : refs_) {
      if (t && r.Get() == t) {
        r.Reset();
        found = true;
      }
    }
    Compact();
    return found;
  }
  void clear() {
    for (Ref<T>& r : refs_) r.Reset();
    Compact();
  }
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
  // Closes up the blanks and the entries that are gone, unless a loop is walking the list.
  void Compact() {
    if (walkers_ == 0) std::erase_if(refs_, [](const Ref<T>& r) { return Reachable(r) == nullptr; });
  }
  std::vector<Ref<T>> refs_;
  mutable int walkers_ = 0;  // iterators alive
};

}  // namespace tb
