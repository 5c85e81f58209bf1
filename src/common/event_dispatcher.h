#pragma once
// The event bus: components announce game events to whoever registered for them. One
// dispatcher lives for the whole run (EventDispatcher::Instance); delivery is synchronous,
// on the poster's call stack, in registration order. Listeners register when enabled and
// remove the same handlers when disabled.

#include <any>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "common/enums.h"
#include "platform/core/component.h"

namespace tb {

// A handler: a member function of a live object, or a free function object. Handlers bound
// to the same object and method compare equal, so a listener can remove with a handler it
// made afresh. A handler whose object has been destroyed is "missing" and is never called.
class EventHandler {
 public:
  using Signature = void(Component* sender, const std::any& param);

  EventHandler() = default;

  template <class T>
  static EventHandler Bind(T* target, void (T::*method)(Component*, const std::any&)) {
    static_assert(std::is_base_of_v<Object, T>);
    using M = void (T::*)(Component*, const std::any&);
    static_assert(sizeof(M) <= kMethodSize);
    EventHandler h;
    h.target_ = Ref<Object>(static_cast<Object*>(target));
    h.invoker_ = &InvokeMember<T, M>;
    std::memcpy(h.method_, &method, sizeof(M));
    return h;
  }

  // Equal only to copies of itself.
  static EventHandler FromFunction(std::function<Signature> fn) {
    EventHandler h;
    h.fn_ = std::make_shared<std::function<Signature>>(std::move(fn));
    return h;
  }

  // Calls the handler unless it is missing.
  void operator()(Component* sender, const std::any& param) const {
    if (invoker_) {
      if (Object* target = target_.Get()) invoker_(target, method_, sender, param);
    } else if (fn_ && *fn_) {
      (*fn_)(sender, param);
    }
  }

  // Empty, or bound to an object that is gone.
  bool IsMissing() const {
    if (invoker_) return !target_;
    return !fn_ || !*fn_;
  }

  bool operator==(const EventHandler& o) const {
    return target_ == o.target_ && invoker_ == o.invoker_ &&
           std::memcmp(method_, o.method_, kMethodSize) == 0 && fn_ == o.fn_;
  }

 private:
  static constexpr size_t kMethodSize = 2 * sizeof(void*);
  using Invoker = void (*)(Object*, const unsigned char*, Component*, const std::any&);

  template <class T, class M>
  static void InvokeMember(Object* target, const unsigned char* method, Component* sender, const std::any& param) {
    M m;
    std::memcpy(&m, method, sizeof(M));
    (static_cast<T*>(target)->*m)(sender, param);
  }

  Ref<Object> target_;
  Invoker invoker_ = nullptr;
  alignas(void*) unsigned char method_[kMethodSize] = {};
  std::shared_ptr<std::function<Signature>> fn_;
};

class EventDispatcher final : public Component {
 public:
  using HandlerList = std::vector<EventHandler>;

  // The live dispatcher, or null before one is created.
  static inline EventDispatcher* Instance = nullptr;

  // Appends, with no duplicate check: a handler registered twice runs twice.
  void RegisterListener(EventID eventID, EventHandler callback);
  // Calls every handler of the event in list order. The list is re-read before each call,
  // so handlers registered during the delivery run in it and removals shift it. An
  // exception thrown by a handler ends the delivery and reaches the caller.
  void PostEvent(EventID eventID, Component* sender, const std::any& param = {});
  // Removes the first equal handler; the event loses its entry once its list is empty.
  void RemoveListener(EventID eventID, const EventHandler& callback);
  // Drops every missing handler (walking each list from the back), then empty entries.
  void RemoveRedundancies();
  void ClearAllListener();

  const std::map<EventID, std::shared_ptr<HandlerList>>& listenersDict() const { return _listenersDict; }

  void Awake() override;
  void OnDestroy() override;

 private:
  std::map<EventID, std::shared_ptr<HandlerList>> _listenersDict;
};

// Shorthands any component uses; silent no-ops while no dispatcher exists.
class EventDispatcherExtension {
 public:
  static void RegisterListener(Component& listener, EventID eventID, EventHandler callback);
  static void PostEvent(Component& sender, EventID eventID, const std::any& param);
  static void PostEvent(Component& sender, EventID eventID);
  static void RemoveListener(Component& listener, EventID eventID, const EventHandler& callback);
};

}  // namespace tb
