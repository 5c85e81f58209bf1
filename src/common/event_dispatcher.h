#pragma once
// The event bus: components announce game events to whoever registered for them. One
// dispatcher lives for the whole run (EventDispatcher::Instance); delivery is synchronous,
// on the poster's call stack, in registration order. Each event carries the payload its
// EventPayload names (common/event_payloads.h), checked when the code is compiled: a poster
// passes that type, a handler takes it. Listeners register when enabled and remove the same
// handlers when disabled; an EventListeners member does both in one line per handler.

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

#include "common/enums.h"
#include "common/event_payloads.h"
#include "platform/core/component.h"

namespace tb {

// A handler of any event, as the bus keeps it: a member function of a live object, or a free
// function object. Handlers bound to the same object and method compare equal, so a listener
// can remove with a handler it made afresh. A handler whose object has been destroyed is
// "missing" and is never called. Made only through Handler<Id>, which fixes the payload.
class EventHandler {
 public:
  EventHandler() = default;

  // Calls the handler unless it is missing; `param` points at the event's payload.
  void operator()(Component* sender, const void* param) const {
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
  template <EventID>
  friend class Handler;

  static constexpr size_t kMethodSize = 2 * sizeof(void*);
  using Invoker = void (*)(Object*, const unsigned char*, Component*, const void*);

  Ref<Object> target_;
  Invoker invoker_ = nullptr;
  alignas(void*) unsigned char method_[kMethodSize] = {};
  std::shared_ptr<std::function<void(Component*, const void*)>> fn_;
};

// A handler of the event `Id`. A member handler takes the event's payload, with or without
// the sender before it, or nothing at all:
//   void T::M(Component* sender, const EventArg<Id>& param);
//   void T::M(const EventArg<Id>& param);
//   void T::M();
template <EventID Id>
class Handler {
 public:
  using Arg = EventArg<Id>;

  template <class T, class M>
  static Handler Bind(T* target, M method) {
    static_assert(std::is_base_of_v<Object, T>);
    static_assert(std::is_member_function_pointer_v<M>);
    static_assert(sizeof(M) <= EventHandler::kMethodSize);
    static_assert(std::is_invocable_v<M, T*, Component*, const Arg&> || std::is_invocable_v<M, T*, const Arg&> ||
                      std::is_invocable_v<M, T*>,
                  "the handler does not take this event's payload");
    Handler h;
    h.h_.target_ = Ref<Object>(static_cast<Object*>(target));
    h.h_.invoker_ = &InvokeMember<T, M>;
    std::memcpy(h.h_.method_, &method, sizeof(M));
    return h;
  }

  // Equal only to copies of itself.
  static Handler FromFunction(std::function<void(Component* sender, const Arg& param)> fn) {
    Handler h;
    h.h_.fn_ = std::make_shared<std::function<void(Component*, const void*)>>(
        [fn = std::move(fn)](Component* sender, const void* param) { fn(sender, *static_cast<const Arg*>(param)); });
    return h;
  }

  const EventHandler& erased() const { return h_; }
  bool operator==(const Handler& o) const { return h_ == o.h_; }

 private:
  template <class T, class M>
  static void InvokeMember(Object* target, const unsigned char* method, Component* sender, const void* param) {
    M m;
    std::memcpy(&m, method, sizeof(M));
    T* self = static_cast<T*>(target);
    const Arg& arg = *static_cast<const Arg*>(param);
    if constexpr (std::is_invocable_v<M, T*, Component*, const Arg&>)
      (self->*m)(sender, arg);
    else if constexpr (std::is_invocable_v<M, T*, const Arg&>)
      (self->*m)(arg);
    else
      (self->*m)();
  }

  EventHandler h_;
};

class EventDispatcher final : public Component {
 public:
  using HandlerList = std::vector<EventHandler>;

  // The live dispatcher, or null before one is created.
  static inline EventDispatcher* Instance = nullptr;

  // Appends, with no duplicate check: a handler registered twice runs twice.
  template <EventID Id>
  void RegisterListener(const Handler<Id>& callback) {
    Register(Id, callback.erased());
  }
  // Calls every handler of the event in list order. The list is re-read before each call,
  // so handlers registered during the delivery run in it and removals shift it. An
  // exception thrown by a handler ends the delivery and reaches the caller.
  template <EventID Id>
  void PostEvent(Component* sender, const EventArg<Id>& param) {
    Deliver(Id, sender, &param);
  }
  // The events that carry nothing.
  template <EventID Id>
    requires std::is_same_v<EventArg<Id>, NoPayload>
  void PostEvent(Component* sender) {
    static constexpr NoPayload kNothing{};
    Deliver(Id, sender, &kNothing);
  }
  // Removes the first equal handler; the event loses its entry once its list is empty.
  template <EventID Id>
  void RemoveListener(const Handler<Id>& callback) {
    Remove(Id, callback.erased());
  }
  // Drops every missing handler (walking each list from the back), then empty entries.
  void RemoveRedundancies();
  void ClearAllListener();

  const std::map<EventID, std::shared_ptr<HandlerList>>& listenersDict() const { return _listenersDict; }

  void Awake() override;
  void OnDestroy() override;

 private:
  friend class EventListeners;
  void Register(EventID eventID, const EventHandler& callback);
  void Deliver(EventID eventID, Component* sender, const void* param);
  void Remove(EventID eventID, const EventHandler& callback);
  void Retire(std::map<EventID, std::shared_ptr<HandlerList>>::iterator entry);

  std::map<EventID, std::shared_ptr<HandlerList>> _listenersDict;
  // Entries taken out with their last handler, kept with their room for the next event
  // that gets one: a panel listening again each time it shows allocates nothing.
  std::vector<std::map<EventID, std::shared_ptr<HandlerList>>::node_type> spare_;
};

// Shorthands any component uses; silent no-ops while no dispatcher exists.
class EventDispatcherExtension {
 public:
  template <EventID Id>
  static void RegisterListener(Component&, const Handler<Id>& callback) {
    if (EventDispatcher::Instance) EventDispatcher::Instance->RegisterListener<Id>(callback);
  }
  template <EventID Id>
  static void PostEvent(Component& sender, const EventArg<Id>& param) {
    if (EventDispatcher::Instance) EventDispatcher::Instance->PostEvent<Id>(&sender, param);
  }
  template <EventID Id>
    requires std::is_same_v<EventArg<Id>, NoPayload>
  static void PostEvent(Component& sender) {
    if (EventDispatcher::Instance) EventDispatcher::Instance->PostEvent<Id>(&sender);
  }
  template <EventID Id>
  static void RemoveListener(Component&, const Handler<Id>& callback) {
    if (EventDispatcher::Instance) EventDispatcher::Instance->RemoveListener<Id>(callback);
  }
};

// A listener's registrations, kept so they all go in one call: a component holds one,
// calls Listen once per handler in OnEnable and RemoveAll in OnDisable (also run when the
// member is destroyed, so nothing is left behind).
//   events_.Listen<EventID::StartGame>(this, &GameUI::StartGameEvent);
class EventListeners {
 public:
  EventListeners() = default;
  EventListeners(const EventListeners&) = delete;
  EventListeners& operator=(const EventListeners&) = delete;
  ~EventListeners() { RemoveAll(); }

  template <EventID Id, class T, class M>
  void Listen(T* owner, M method) {
    Handler<Id> h = Handler<Id>::Bind(owner, method);
    if (!EventDispatcher::Instance) return;  // no bus: nothing would be heard
    EventDispatcher::Instance->RegisterListener<Id>(h);
    held_.push_back({Id, h.erased()});
  }
  // Removes every handler registered through this member, once each.
  void RemoveAll();
  bool empty() const { return held_.empty(); }

 private:
  struct Held {
    EventID id;
    EventHandler handler;
  };
  std::vector<Held> held_;
};

}  // namespace tb
