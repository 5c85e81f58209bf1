/*
 * Keeps a skin's attachments in a vector sorted by slot and then name id, so lookups are binary
 * searches and adding one skin to another is a series of inserts or replacements. The name lookups
 * of the skeleton data go through one helper that maps a name to an index, with -1 for a missing
 * name; skins and animations turn that index into a pointer.
 */
#include "platform/anim/skeleton_data.h"

#include <algorithm>

namespace tb {

namespace {
bool KeyLess(const Skin::Entry& e, int slot, int nameId) {
  return e.slot < slot || (e.slot == slot && e.nameId < nameId);
}
}  // namespace

void Skin::SetAttachment(int slot, int nameId, const Attachment* attachment) {
  // The 0 is a dummy, as the key sits in the lambda. With (0, 5), (2, 1), (2, 7) stored, key (2,
  // 3) stops at (2, 7) and is inserted before it, which keeps the order.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), 0, [&](const Entry& e, int) {
    return KeyLess(e, slot, nameId);
  });
  if (it != entries_.end() && it->slot == slot && it->nameId == nameId) {
    it->attachment = attachment;
    return;
  }
  entries_.insert(it, Entry{slot, nameId, attachment});
}

const Attachment* Skin::GetAttachment(int slot, int nameId) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), 0, [&](const Entry& e, int) {
    return KeyLess(e, slot, nameId);
  });
  if (it != entries_.end() && it->slot == slot && it->nameId == nameId) return it->attachment;
  return nullptr;
}

void Skin::AddSkin(const Skin& other) {
  if (&other == this) return;
  for (const Entry& e : other.entries_) SetAttachment(e.slot, e.nameId, e.attachment);
}

int SkeletonData::Lookup(const NameIndex& index, std::string_view name) {
  auto it = index.find(name);
  return it == index.end() ? -1 : it->second;
}

int SkeletonData::FindBone(std::string_view name) const { return Lookup(boneIndex_, name); }
int SkeletonData::FindSlot(std::string_view name) const { return Lookup(slotIndex_, name); }
int SkeletonData::FindEvent(std::string_view name) const { return Lookup(eventIndex_, name); }
int SkeletonData::FindAttachmentName(std::string_view name) const {
  return Lookup(attachmentIndex_, name);
}

const Skin* SkeletonData::FindSkin(std::string_view name) const {
  int i = Lookup(skinIndex_, name);
  return i < 0 ? nullptr : skins_[static_cast<size_t>(i)].get();
}

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
  int i = Lookup(animationIndex_, name);
  return i < 0 ? nullptr : animations_[static_cast<size_t>(i)].get();
}

const std::string& SkeletonData::attachmentName(int id) const {
  // Static, so the reference returned for a bad id, such as -1 for an empty slot, stays valid
  // after the call.
  static const std::string kEmpty;
  if (id < 0 || id >= static_cast<int>(attachmentNames_.size())) return kEmpty;
  return attachmentNames_[static_cast<size_t>(id)];
}

}  // namespace tb
