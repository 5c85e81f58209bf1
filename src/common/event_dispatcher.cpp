/*
 * Delivers events to the handlers registered for their EventID, in order of registration, through
 * the single dispatcher that Instance points to. The extension functions forward to that instance
 * and do nothing while there is none, so a registration made before the dispatcher awakes is
 * dropped, not queued.
 */
#include "common/event_dispatcher.h"

#include "platform/core/engine.h"

namespace tb {

void EventDispatcher::Awake() {
  if (Instance && Instance != this) {
    // A later copy (another scene carrying one) gives way to the first.
    engine().Destroy(gameObject());
    return;
  }
  Instance = this;
  engine().DontDestroyOnLoad(gameObject());
}

void EventDispatcher::OnDestroy() {
  // A surplus copy is destroyed too, and must not clear the pointer to the dispatcher still in
  // use.
  if (Instance == this) Instance = nullptr;
}

void EventDispatcher::RegisterListener(EventID eventID, EventHandler callback) {
  auto& list = _listenersDict[eventID];
  if (!list) list = std::make_shared<HandlerList>();
  list->push_back(std::move(callback));
}

void EventDispatcher::PostEvent(EventID eventID, Component* sender, const std::any& param) {
  auto it = _listenersDict.find(eventID);
  if (it == _listenersDict.end()) return;
  // Hold the list object for the whole delivery, even if its entry goes away meanwhile.
  std::shared_ptr<HandlerList> list = it->second;
  // Indexed, with the size read afresh each round: a handler that registers another for the same
  // event may reallocate the list, and the newcomer is still called in this delivery.
  for (size_t i = 0; i < list->size(); ++i) {
    EventHandler handler = (*list)[i];  // the call may grow the list
    handler(sender, param);
  }
}

void EventDispatcher::RemoveListener(EventID eventID, const EventHandler& callback) {
  auto it = _listenersDict.find(eventID);
  if (it == _listenersDict.end()) return;
  HandlerList& list = *it->second;
  // Removes the first match only, so a callback registered twice needs two removals.
  for (auto h = list.begin(); h != list.end(); ++h) {
    if (*h == callback) {
      list.erase(h);
      break;
    }
  }
  if (list.empty()) _listenersDict.erase(it);
}

void EventDispatcher::RemoveRedundancies() {
  for (auto& [id, list] : _listenersDict) {
    // Runs backwards so that an erase shifts only entries already checked.
    for (size_t i = list->size(); i-- > 0;)
      if ((*list)[i].IsMissing()) list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
  }
  // A separate pass, since erasing map entries inside the loop above would invalidate its
  // iterator.
  std::erase_if(_listenersDict, [](const auto& entry) { return entry.second->empty(); });
}

// A delivery in progress holds its own reference and carries on through its list.
void EventDispatcher::ClearAllListener() { _listenersDict.clear(); }

void EventDispatcherExtension::RegisterListener(Component&, EventID eventID, EventHandler callback) {
  if (EventDispatcher::Instance) EventDispatcher::Instance->RegisterListener(eventID, std::move(callback));
}

void EventDispatcherExtension::PostEvent(Component& sender, EventID eventID, const std::any& param) {
  if (EventDispatcher::Instance) EventDispatcher::Instance->PostEvent(eventID, &sender, param);
}

void EventDispatcherExtension::PostEvent(Component& sender, EventID eventID) {
  if (EventDispatcher::Instance) EventDispatcher::Instance->PostEvent(eventID, &sender, {});
}

void EventDispatcherExtension::RemoveListener(Component&, EventID eventID, const EventHandler& callback) {
  if (EventDispatcher::Instance) EventDispatcher::Instance->RemoveListener(eventID, callback);
}

}  // namespace tb
