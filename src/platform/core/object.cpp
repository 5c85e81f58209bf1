/*
 * Gives each object a slot in a shared table and finds it again by slot and generation.
 * Destruction frees the slot for reuse but raises its generation first, so an older pair no longer
 * matches.
 */
#include "platform/core/object.h"

#include <cassert>

namespace tb {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

// Slot 0 stays empty so a zero Ref is null.
std::vector<Slot>& Slots() {
  static std::vector<Slot> slots(1);
  return slots;
}
std::vector<uint32_t>& FreeSlots() {
  static std::vector<uint32_t> free;
  return free;
}
int nextInstanceId = 1;

}  // namespace

Object::Object() : instanceId_(nextInstanceId++) {
  auto& slots = Slots();
  auto& free = FreeSlots();
  if (!free.empty()) {
    slot_ = free.back();
    free.pop_back();
  } else {
    slot_ = static_cast<uint32_t>(slots.size());
    slots.push_back({});
  }
  slots[slot_].object = this;
  generation_ = slots[slot_].generation;
}

Object::~Object() {
  auto& slots = Slots();
  assert(slot_ < slots.size() && slots[slot_].object == this);
  slots[slot_].object = nullptr;
  // If slot 3 was taken at generation 1, it is reused at 2, and a lookup of (3, 1) gives null.
  ++slots[slot_].generation;
  FreeSlots().push_back(slot_);
}

Object* Object::Lookup(uint32_t slot, uint32_t generation) {
  auto& slots = Slots();
  if (slot >= slots.size()) return nullptr;
  const Slot& s = slots[slot];
  return s.generation == generation ? s.object : nullptr;
}

}  // namespace tb
