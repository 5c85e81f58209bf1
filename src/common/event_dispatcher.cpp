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

void EventDispatcher::Register(EventID eventID, const EventHandler& callback) {
  auto it = _listenersDict.find(eventID);
  if (it == _listenersDict.end()) {
    if (spare_.empty()) {
      it = _listenersDict.emplace(eventID, std::make_shared<HandlerList>()).first;
      it->second->reserve(8);
    } else {
      auto node = std::move(spare_.back());
      spare_.pop_back();
      node.key() = eventID;
      // A delivery still walking the old list keeps it; this event gets a list of its own.
      if (node.mapped().use_count() > 1) node.mapped() = std::make_shared<HandlerList>();
      it = _listenersDict.insert(std::move(node)).position;
    }
  }
  it->second->push_back(callback);
}

void EventDispatcher::Retire(std::map<EventID, std::shared_ptr<HandlerList>>::iterator entry) {
  auto node = _listenersDict.extract(entry);
  node.mapped()->clear();
  if (spare_.capacity() == spare_.size()) spare_.reserve(spare_.size() + 16);
  spare_.push_back(std::move(node));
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
  if (list.empty()) Retire(it);
}

void EventDispatcher::RemoveRedundancies() {
  for (auto& [id, list] : _listenersDict) {
    for (size_t i = list->size(); i-- > 0;)
      if ((*list)[i].IsMissing()) list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
  }
  for (auto it = _listenersDict.begin(); it != _listenersDict.end();) {
    auto next = std::next(it);
    if (it->second->empty()) Retire(it);
    it = next;
  }
}

// A delivery in progress holds its own reference and carries on through its list.
void EventDispatcher::ClearAllListener() { _listenersDict.clear(); }

void EventListeners::RemoveAll() {
  if (EventDispatcher* bus = EventDispatcher::Instance)
    for (const Held& h : held_) bus->Remove(h.id, h.handler);
  held_.clear();
}

}  // namespace tb
