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
  if (Instance == this) Instance = nullptr;
}

void EventDispatcher::Register(EventID eventID, const EventHandler& callback) {
  auto& list = _listenersDict[eventID];
  if (!list) list = std::make_shared<HandlerList>();
  list->push_back(callback);
}

void EventDispatcher::Deliver(EventID eventID, Component* sender, const void* param) {
  auto it = _listenersDict.find(eventID);
  if (it == _listenersDict.end()) return;
  // Hold the list object for the whole delivery, even if its entry goes away meanwhile.
  std::shared_ptr<HandlerList> list = it->second;
  for (size_t i = 0; i < list->size(); ++i) {
    EventHandler handler = (*list)[i];  // the call may grow the list
    handler(sender, param);
  }
}

void EventDispatcher::Remove(EventID eventID, const EventHandler& callback) {
  auto it = _listenersDict.find(eventID);
  if (it == _listenersDict.end()) return;
  HandlerList& list = *it->second;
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
    for (size_t i = list->size(); i-- > 0;)
      if ((*list)[i].IsMissing()) list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
  }
  std::erase_if(_listenersDict, [](const auto& entry) { return entry.second->empty(); });
}

void EventDispatcher::ClearAllListener() { _listenersDict.clear(); }

void EventListeners::RemoveAll() {
  if (EventDispatcher* bus = EventDispatcher::Instance)
    for (const Held& h : held_) bus->Remove(h.id, h.handler);
  held_.clear();
}

}  // namespace tb
