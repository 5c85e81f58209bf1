#pragma once
// UiEvent: the listeners a widget calls (a button's click, a slider's new value). A listener
// added while it is being invoked is first called by the next invocation; one removed is not
// called again, not even later in the same invocation. Invoking allocates nothing, so a press
// in the middle of a match costs no heap.

#include <functional>
#include <vector>

namespace tb {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  // Returns an id for RemoveListener.
  int AddListener(Listener listener) {
    // While invoking, the list must not move under the listener that runs.
    (invoking_ ? added_ : listeners_).push_back({nextId_, std::move(listener)});
    return nextId_++;
  }
  void RemoveListener(int id) {
    if (!invoking_) {
      std::erase_if(listeners_, [&](const Entry& e) { return e.id == id; });
      return;
    }
    // The one removed may be the one running: it is only marked, and dropped afterwards.
    for (Entry& e : listeners_)
      if (e.id == id) e.id = kRemoved;
    std::erase_if(added_, [&](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() {
    if (!invoking_) {
      listeners_.clear();
      return;
    }
    for (Entry& e : listeners_) e.id = kRemoved;
    added_.clear();
  }
  size_t listenerCount() const {
    size_t n = added_.size();
    for (const Entry& e : listeners_) n += e.id != kRemoved;
    return n;
  }

  // Widgets are destroyed at the end of a frame, never by a listener during the call.
  void Invoke(Args... args) {
    if (listeners_.empty()) return;
    ++invoking_;
    for (size_t i = 0, n = listeners_.size(); i < n; ++i)
      if (listeners_[i].id != kRemoved) listeners_[i].fn(args...);
    if (--invoking_ > 0) return;
    std::erase_if(listeners_, [](const Entry& e) { return e.id == kRemoved; });
    for (Entry& e : added_) listeners_.push_back(std::move(e));
    added_.clear();
  }

 private:
  static constexpr int kRemoved = 0;
  struct Entry {
    int id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  std::vector<Entry> added_;  // during an invocation
  int nextId_ = 1;
  int invoking_ = 0;
};

}  // namespace tb
