#pragma once
// UiEvent: the listeners a widget calls (a button's click, a slider's new value). Listeners
// added or removed while it is being invoked take effect from the next invocation.

#include <functional>
#include <vector>

namespace tb {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  // Returns an id for RemoveListener.
  int AddListener(Listener listener) {
    listeners_.push_back({nextId_, std::move(listener)});
    return nextId_++;
  }
  void RemoveListener(int id) { std::erase_if(listeners_, [&](const Entry& e) { return e.id == id; }); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) {
    if (listeners_.empty()) return;
    // A copy: a listener may add or remove listeners, or destroy the widget.
    std::vector<Entry> now = listeners_;
    for (auto& e : now) e.fn(args...);
  }

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

}  // namespace tb
