#pragma once
// SkeletonData: the read-only description of a skeleton, loaded once from JSON
// (docs/skeleton-format.md) and shared by every instance: bones, slots in draw order, the
// attachments of every skin, events and animations. Instances (Skeleton) only point at it,
// so it must outlive them; data loaded through Skeletons::Load lives for the process.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/anim/animation.h"
#include "platform/core/math.h"

namespace tb {

struct BoneData {
  std::string name;
  int index = 0;
  int parent = -1;  // -1 for the root; parents always come before their children
  // Setup pose, relative to the parent. Rotation in degrees; length is for tools only.
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, length = 0;
};

enum class AttachmentType : uint8_t { Segment, Circle, Polygon, Region };

// A shape drawn in its slot's bone space. One struct for every type: each type reads only
// its own fields (see the format page).
struct Attachment {
  std::string name;
  AttachmentType type = AttachmentType::Segment;
  Color color = Color::White();
  Color outlineColor = Color::Clear();
  float outlineWidth = 0;  // 0: no outline

  // Segment: a thick line from a to b with round caps.
  Vector2 a, b;
  float width = 0;
  // Circle.
  Vector2 center;
  float radius = 0;
  // Polygon: the outline in order, and its triangulation (indices into points).
  std::vector<Vector2> points;
  std::vector<uint16_t> triangles;
  // The outline: the polygon pushed out by outlineWidth (same order, so `triangles` fill it).
  std::vector<Vector2> outlinePoints;
  // Region: a sprite of `size` skeleton units centred on `center`, turned by `rotation`.
  std::string spritePath;
  Vector2 size;
  float rotation = 0;

  bool hasOutline() const { return outlineWidth > 0 && outlineColor.a > 0; }
};

struct SlotData {
  std::string name;
  int index = 0;
  int bone = 0;
  int attachment = -1;  // setup attachment name id, -1: empty
  Color color = Color::White();
  // Consecutive slots of one group draw all their outlines first, then all their fills, so a
  // limb made of several pieces shows one outline around the whole limb. -1: no group.
  int group = -1;
};

// A named set of attachments, keyed by (slot, attachment name). A slot asks its skin for
// the attachment named by its current attachment name; the skeleton falls back on the
// "default" skin. Skins built at run time (combined skins) reuse their storage.
class Skin {
 public:
  explicit Skin(std::string name = {}) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  void SetName(std::string_view name) { name_.assign(name); }

  // Adds or replaces the attachment of (slot, nameId).
  void SetAttachment(int slot, int nameId, const Attachment* attachment);
  const Attachment* GetAttachment(int slot, int nameId) const;
  // Copies every entry of `other`; its entries replace equal keys already here.
  void AddSkin(const Skin& other);
  // Empties the skin, keeping its storage.
  void Clear() { entries_.clear(); }
  size_t size() const { return entries_.size(); }
  void Reserve(size_t n) { entries_.reserve(n); }

  struct Entry {
    int slot;
    int nameId;
    const Attachment* attachment;
  };
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::string name_;
  std::vector<Entry> entries_;  // sorted by (slot, nameId)
};

struct EventData {
  std::string name;
};

class SkeletonData {
 public:
  SkeletonData() = default;
  SkeletonData(const SkeletonData&) = delete;
  SkeletonData& operator=(const SkeletonData&) = delete;

  const std::string& name() const { return name_; }
  // Where it was loaded from, for messages.
  const std::string& path() const { return path_; }

  const std::vector<BoneData>& bones() const { return bones_; }
  const std::vector<SlotData>& slots() const { return slots_; }
  const std::vector<std::unique_ptr<Skin>>& skins() const { return skins_; }
  const std::vector<EventData>& events() const { return events_; }
  const std::vector<std::unique_ptr<Animation>>& animations() const { return animations_; }
  const std::vector<std::string>& slotGroups() const { return groups_; }

  // Lookups by name; -1 or null when absent. No allocation.
  int FindBone(std::string_view name) const;
  int FindSlot(std::string_view name) const;
  int FindEvent(std::string_view name) const;
  const Skin* FindSkin(std::string_view name) const;
  const Animation* FindAnimation(std::string_view name) const;
  // The skin "default", or null.
  const Skin* defaultSkin() const { return defaultSkin_; }

  // Attachment names are interned: a slot and a skin refer to them by id.
  int FindAttachmentName(std::string_view name) const;
  const std::string& attachmentName(int id) const;
  int attachmentNameCount() const { return static_cast<int>(attachmentNames_.size()); }

  int slotCount() const { return static_cast<int>(slots_.size()); }

 private:
  friend class SkeletonLoader;
  friend class SkeletonLoaderImpl;

  struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using NameIndex = std::unordered_map<std::string, int, StringHash, std::equal_to<>>;
  static int Lookup(const NameIndex& index, std::string_view name);

  std::string name_;
  std::string path_;
  std::vector<BoneData> bones_;
  std::vector<SlotData> slots_;
  std::vector<std::unique_ptr<Attachment>> attachments_;  // owned; skins point here
  std::vector<std::unique_ptr<Skin>> skins_;
  std::vector<EventData> events_;
  std::vector<std::unique_ptr<Animation>> animations_;
  std::vector<std::string> attachmentNames_;
  std::vector<std::string> groups_;
  const Skin* defaultSkin_ = nullptr;
  NameIndex boneIndex_, slotIndex_, eventIndex_, skinIndex_, animationIndex_, attachmentIndex_;
};

}  // namespace tb
