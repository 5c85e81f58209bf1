/*
 * Turns skeleton JSON text into a SkeletonData or into one error message, and keeps the results by
 * path for the process. Parse checks the syntax, then a SkeletonLoaderImpl reads bones, slots,
 * events, skins, slot setup and animations in that order, since later sections look up names that
 * earlier ones registered. The small helpers at the top read one value each and report trouble by
 * throwing through Fail, so the readers need no error codes. Load and Prefetch sit above this:
 * Prefetch starts parses on workers, and Load collects them or parses on the spot, then stores the
 * outcome.
 */
#include "platform/anim/skeleton_loader.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "platform/anim/triangulate.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"

namespace tb {

using nlohmann::json;

namespace {

// Thrown inside the loader only; Parse turns it into the one error message.
struct LoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// An empty `where` stands for the root of the document and adds no prefix. Because this never
// returns, callers can use a value right after the check that guards it.
[[noreturn]] void Fail(const std::string& where, const std::string& problem) {
  throw LoadError(where.empty() ? problem : where + ": " + problem);
}

std::string Quote(std::string_view s) { return "'" + std::string(s) + "'"; }

// The returned reference points into `obj`, so it lasts only as long as the parsed document. A key
// that is present with a null value passes here and is left to the next check.
const json& Require(const json& obj, const char* key, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end()) Fail(where, std::string("missing \"") + key + "\"");
  return *it;
}

void ExpectObject(const json& v, const std::string& where) {
  if (!v.is_object()) Fail(where, "expected an object");
}
void ExpectArray(const json& v, const std::string& where) {
  if (!v.is_array()) Fail(where, "expected an array");
}

// Integers and fractions both pass, but a number written as a string, such as "3", does not.
float Number(const json& v, const std::string& where) {
  if (!v.is_number()) Fail(where, "expected a number");
  double d = v.get<double>();
  if (!std::isfinite(d)) Fail(where, "expected a finite number");
  return static_cast<float>(d);
}

// The fallback covers a missing key only. A key that is present with null or the wrong type still
// fails, so a typing mistake in a value is not hidden by the default.
float NumberOr(const json& obj, const char* key, float fallback, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  return Number(*it, where + "." + key);
}

std::string String(const json& v, const std::string& where) {
  if (!v.is_string()) Fail(where, "expected a string");
  return v.get<std::string>();
}

// Names serve as lookup keys and appear in error messages, so an empty one is refused.
std::string NonEmptyName(const json& v, const std::string& where) {
  std::string s = String(v, where);
  if (s.empty()) Fail(where, "empty name");
  return s;
}

// Gives -1 for a character that is not a hex digit, which ParseColor tests for.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Each pair of digits becomes one channel from 0 to 1, and alpha stays 1 when only six digits are
// given. For example "#FF8000" gives 1, 128/255 (about 0.502), 0 and alpha 1.
Color ParseColor(const json& v, const std::string& where) {
  std::string s = String(v, where);
  std::string_view hex = s;
  if (!hex.empty() && hex[0] == '#') hex.remove_prefix(1);
  if (hex.size() != 6 && hex.size() != 8) Fail(where, "colour " + Quote(s) + " is not RRGGBB or RRGGBBAA");
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < hex.size() / 2; ++i) {
    int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) Fail(where, "colour " + Quote(s) + " is not hexadecimal");
    c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return {c[0], c[1], c[2], c[3]};
}

// As with NumberOr, only a missing key takes the fallback; a malformed colour fails.
Color ColorOr(const json& obj, const char* key, Color fallback, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  return ParseColor(*it, where + "." + key);
}

// The polygon pushed outward by `width` (mitred corners, spikes at sharp corners capped).
std::vector<Vector2> OffsetPolygon(const std::vector<Vector2>& pts, float width) {
  // The result has one point for each input point, in the same order. The mesh relies on this: it
  // reuses the polygon's triangle indices for the grown shape and pairs inner with outer points by
  // index.
  const size_t n = pts.size();
  float area2 = 0;
  // Twice the signed area (shoelace sum), positive for a counter-clockwise outline. Only its sign
  // is used, so either winding is accepted in the file.
  for (size_t i = 0; i < n; ++i) area2 += pts[i].x * pts[(i + 1) % n].y - pts[(i + 1) % n].x * pts[i].y;
  const float side = area2 > 0 ? 1.0f : -1.0f;  // outward is to the right of a CCW walk
  std::vector<Vector2> out(n);
  for (size_t i = 0; i < n; ++i) {
    Vector2 a = pts[(i + n - 1) % n], p = pts[i], b = pts[(i + 1) % n];
    Vector2 e1 = (p - a).Normalized(), e2 = (b - p).Normalized();
    // The outward normals of the edges before and after the corner. For a counter-clockwise unit
    // square, the corner (0, 0) gets (-1, 0) and (0, -1).
    Vector2 n1{e1.y * side, -e1.x * side}, n2{e2.y * side, -e2.x * side};
    Vector2 m = (n1 + n2).Normalized();
    // Cosine of half the angle between the two normals. Moving width / cosHalf along the mitre
    // puts both edges exactly `width` outward: at a square corner it is about 0.707, so the corner
    // moves 1.414 * width, one width along each axis.
    float cosHalf = Vector2::Dot(m, n1);
    float len = cosHalf > 1e-3f ? width / cosHalf : width;
    if (m.SqrMagnitude() < 0.5f) m = n1;  // a corner folded back on itself
    // The cap takes effect once cosHalf falls below 0.4, where the mitre would otherwise grow
    // without limit.
    out[i] = p + m * std::min(len, width * 2.5f);
  }
  return out;
}

}  // namespace

// Builds one SkeletonData; every check names where in the file it failed.
class SkeletonLoaderImpl {
 public:
  explicit SkeletonLoaderImpl(SkeletonData& data) : d_(data) {}

  // Only "bones" and "slots" are required. The other sections may be left out, and each reader
  // runs only when its key exists.
  void Read(const json& root) {
    ExpectObject(root, "");
    if (auto it = root.find("skeleton"); it != root.end()) {
      ExpectObject(*it, "skeleton");
      if (auto n = it->find("name"); n != it->end()) d_.name_ = String(*n, "skeleton.name");
    }
    ReadBones(Require(root, "bones", ""));
    ReadSlots(Require(root, "slots", ""));
    if (auto it = root.find("events"); it != root.end()) ReadEvents(*it);
    if (auto it = root.find("skins"); it != root.end()) ReadSkins(*it);
    // Runs even without a "skins" section, so a slot that names a setup attachment then fails. It
    // has to follow ReadSkins, which fills the names it checks against.
    ResolveSlotSetup();
    if (auto it = root.find("animations"); it != root.end()) ReadAnimations(*it);
  }

 private:
  // One id per distinct name across all skins and slots, numbered from 0 in order of first use.
  // Two skins that define "hand" therefore share an id, and a key that stores the id holds for
  // whichever of them is worn.
  int InternAttachment(const std::string& name) {
    auto it = d_.attachmentIndex_.find(name);
    if (it != d_.attachmentIndex_.end()) return it->second;
    int id = static_cast<int>(d_.attachmentNames_.size());
    d_.attachmentNames_.push_back(name);
    d_.attachmentIndex_.emplace(name, id);
    return id;
  }

  // Bones end up parent first: each parent index is smaller than its child's, and bone 0 is the
  // only root. Code that walks the array in order can count on a parent having come before its
  // children.
  void ReadBones(const json& bones) {
    ExpectArray(bones, "bones");
    if (bones.empty()) Fail("bones", "a skeleton needs at least one bone");
    for (size_t i = 0; i < bones.size(); ++i) {
      std::string where = "bones[" + std::to_string(i) + "]";
      const json& b = bones[i];
      ExpectObject(b, where);
      BoneData bone;
      bone.name = NonEmptyName(Require(b, "name", where), where + ".name");
      where = "bone " + Quote(bone.name);
      bone.index = static_cast<int>(i);
      if (d_.boneIndex_.count(bone.name)) Fail(where, "defined twice");
      auto p = b.find("parent");
      // An explicit null parent counts as no parent.
      if (p != b.end() && !p->is_null()) {
        std::string parent = String(*p, where + ".parent");
        // The bone itself is registered only at the end of the loop body, so naming itself or a
        // later bone as parent is not found and fails. This also rules out cycles.
        bone.parent = d_.FindBone(parent);
        if (bone.parent < 0) Fail(where, "parent " + Quote(parent) + " is not a bone defined before it");
      } else if (i > 0) {
        Fail(where, "only the first bone may have no parent");
      }
      bone.x = NumberOr(b, "x", 0, where);
      bone.y = NumberOr(b, "y", 0, where);
      bone.rotation = NumberOr(b, "rotation", 0, where);
      bone.scaleX = NumberOr(b, "scaleX", 1, where);
      bone.scaleY = NumberOr(b, "scaleY", 1, where);
      bone.length = NumberOr(b, "length", 0, where);
      if (bone.length < 0) Fail(where, "length must not be negative");
      // The name must be registered before the move below empties `bone`.
      d_.boneIndex_.emplace(bone.name, bone.index);
      d_.bones_.push_back(std::move(bone));
    }
  }

  // A slot's index is its position in the array, which is also the order in which the mesh draws
  // it.
  void ReadSlots(const json& slots) {
    ExpectArray(slots, "slots");
    for (size_t i = 0; i < slots.size(); ++i) {
      std::string where = "slots[" + std::to_string(i) + "]";
      const json& s = slots[i];
      ExpectObject(s, where);
      SlotData slot;
      slot.name = NonEmptyName(Require(s, "name", where), where + ".name");
      where = "slot " + Quote(slot.name);
      slot.index = static_cast<int>(i);
      if (d_.slotIndex_.count(slot.name)) Fail(where, "defined twice");
      std::string bone = String(Require(s, "bone", where), where + ".bone");
      slot.bone = d_.FindBone(bone);
      if (slot.bone < 0) Fail(where, "unknown bone " + Quote(bone));
      slot.color = ColorOr(s, "color", Color::White(), where);
      // Only the name is kept for now, because attachments get their ids when the skins are read.
      // ResolveSlotSetup turns it into an id later.
      if (auto a = s.find("attachment"); a != s.end() && !a->is_null())
        setupAttachment_.emplace(slot.index, NonEmptyName(*a, where + ".attachment"));
      if (auto g = s.find("group"); g != s.end() && !g->is_null()) {
        std::string group = NonEmptyName(*g, where + ".group");
        auto it = std::find(d_.groups_.begin(), d_.groups_.end(), group);
        // For a new group `it` is the end, so the index equals the current size, which is where
        // the push below puts the name. With groups "arm", "leg", "arm" the slots get 0, 1 and 0.
        slot.group = static_cast<int>(it - d_.groups_.begin());
        if (it == d_.groups_.end()) d_.groups_.push_back(group);
      }
      d_.slotIndex_.emplace(slot.name, slot.index);
      d_.slots_.push_back(std::move(slot));
    }
  }

  // Events are plain strings and are numbered in the order declared. Animations may use only names
  // from this list.
  void ReadEvents(const json& events) {
    ExpectArray(events, "events");
    for (size_t i = 0; i < events.size(); ++i) {
      std::string where = "events[" + std::to_string(i) + "]";
      std::string name = NonEmptyName(events[i], where);
      if (d_.eventIndex_.count(name)) Fail("event " + Quote(name), "declared twice");
      d_.eventIndex_.emplace(name, static_cast<int>(d_.events_.size()));
      d_.events_.push_back({name});
    }
  }

  // The JSON library keeps object keys sorted and holds each key once, so skins are numbered by
  // name and not by their place in the file, and no check for duplicates is needed.
  void ReadSkins(const json& skins) {
    ExpectObject(skins, "skins");
    for (const auto& [skinName, slots] : skins.items()) {
      std::string where = "skin " + Quote(skinName);
      if (skinName.empty()) Fail("skins", "a skin has an empty name");
      ExpectObject(slots, where);
      auto skin = std::make_unique<Skin>(skinName);
      for (const auto& [slotName, attachments] : slots.items()) {
        int slot = d_.FindSlot(slotName);
        std::string slotWhere = where + " slot " + Quote(slotName);
        if (slot < 0) Fail(where, "unknown slot " + Quote(slotName));
        ExpectObject(attachments, slotWhere);
        for (const auto& [attName, def] : attachments.items()) {
          if (attName.empty()) Fail(slotWhere, "an attachment has an empty name");
          auto att = ReadAttachment(def, slotWhere + " attachment " + Quote(attName));
          att->name = attName;
          int id = InternAttachment(attName);
          // The skin holds a bare pointer, while the SkeletonData's attachment list takes
          // ownership just below. The attachments thus live as long as the data, not the skin.
          skin->SetAttachment(slot, id, att.get());
          // Collects the names from all skins for this slot, so a name counts as known if at least
          // one skin defines it.
          namesBySlot_[slot].insert(id);
          d_.attachments_.push_back(std::move(att));
        }
      }
      d_.skinIndex_.emplace(skinName, static_cast<int>(d_.skins_.size()));
      // The skin called exactly "default" is remembered separately. The pointer stays good after
      // the move below, since only ownership moves.
      if (skinName == "default") d_.defaultSkin_ = skin.get();
      d_.skins_.push_back(std::move(skin));
    }
  }

  // Reads the fields common to all kinds first, then those of the given type. Position, rotation
  // and end points default to 0, but sizes are required and must be above zero.
  std::unique_ptr<Attachment> ReadAttachment(const json& def, const std::string& where) {
    ExpectObject(def, where);
    auto a = std::make_unique<Attachment>();
    std::string type = String(Require(def, "type", where), where + ".type");
    a->color = ColorOr(def, "color", Color::White(), where);
    a->outlineWidth = NumberOr(def, "outlineWidth", 0, where);
    if (a->outlineWidth < 0) Fail(where, "outlineWidth must not be negative");
    // The default colour depends on the width read just above: a positive width with no colour
    // gives a black outline, and no width gives a clear one.
    a->outlineColor = ColorOr(def, "outline", a->outlineWidth > 0 ? Color::Black() : Color::Clear(), where);
    if (type == "segment") {
      a->type = AttachmentType::Segment;
      a->a = {NumberOr(def, "x1", 0, where), NumberOr(def, "y1", 0, where)};
      a->b = {NumberOr(def, "x2", 0, where), NumberOr(def, "y2", 0, where)};
      a->width = Number(Require(def, "width", where), where + ".width");
      if (a->width <= 0) Fail(where, "width must be positive");
    } else if (type == "circle") {
      a->type = AttachmentType::Circle;
      a->center = {NumberOr(def, "x", 0, where), NumberOr(def, "y", 0, where)};
      a->radius = Number(Require(def, "radius", where), where + ".radius");
      if (a->radius <= 0) Fail(where, "radius must be positive");
    } else if (type == "polygon") {
      a->type = AttachmentType::Polygon;
      const json& pts = Require(def, "points", where);
      ExpectArray(pts, where + ".points");
      // Points are a flat list x0, y0, x1, y1 and so on, so a triangle is six numbers and an odd
      // count means a coordinate is missing.
      if (pts.size() % 2 != 0) Fail(where, "points must be x, y pairs");
      if (pts.size() < 6) Fail(where, "a polygon needs at least three points");
      for (size_t i = 0; i < pts.size(); i += 2)
        a->points.push_back({Number(pts[i], where + ".points"), Number(pts[i + 1], where + ".points")});
      // The triangles are worked out once at load, as indices into `points`, so drawing only has
      // to transform the points.
      if (!Triangulate(a->points, a->triangles))
        Fail(where, "the polygon's outline crosses itself or has no area");
      // Done only when there is an outline, and from the same points, so that `triangles` fits
      // outlinePoints as well.
      if (a->hasOutline()) a->outlinePoints = OffsetPolygon(a->points, a->outlineWidth);
    } else if (type == "region") {
      a->type = AttachmentType::Region;
      // Only the path is stored. The sprite is not opened here, so a missing image does not make
      // the skeleton fail to load.
      a->spritePath = NonEmptyName(Require(def, "sprite", where), where + ".sprite");
      a->center = {NumberOr(def, "x", 0, where), NumberOr(def, "y", 0, where)};
      a->size = {Number(Require(def, "width", where), where + ".width"),
                 Number(Require(def, "height", where), where + ".height")};
      a->rotation = NumberOr(def, "rotation", 0, where);
      if (a->size.x <= 0 || a->size.y <= 0) Fail(where, "width and height must be positive");
    } else {
      Fail(where, "unknown attachment type " + Quote(type) + " (segment, circle, polygon or region)");
    }
    return a;
  }

  // A slot's setup attachment and every keyed attachment must be one some skin defines, so a
  // misspelt name is caught here rather than drawing nothing in the game.
  int SlotAttachmentId(int slot, const std::string& name, const std::string& where) {
    // Having an id is not enough: a name defined only for another slot has one too, and must still
    // fail for this slot.
    int id = d_.FindAttachmentName(name);
    auto it = namesBySlot_.find(slot);
    if (id < 0 || it == namesBySlot_.end() || !it->second.count(id))
      Fail(where, "no skin has an attachment " + Quote(name) + " for slot " +
                      Quote(d_.slots_[static_cast<size_t>(slot)].name));
    return id;
  }

  // The names were set aside by ReadSlots; a slot without one keeps the default value of its
  // attachment field.
  void ResolveSlotSetup() {
    for (const auto& [slot, name] : setupAttachment_)
      d_.slots_[static_cast<size_t>(slot)].attachment =
          SlotAttachmentId(slot, name, "slot " + Quote(d_.slots_[static_cast<size_t>(slot)].name));
  }

  // Animations come last because their keys refer to bones, slots, events and attachments by name,
  // and all of these are turned into indices here.
  void ReadAnimations(const json& anims) {
    ExpectObject(anims, "animations");
    for (const auto& [name, def] : anims.items()) {
      if (name.empty()) Fail("animations", "an animation has an empty name");
      std::string where = "animation " + Quote(name);
      ExpectObject(def, where);
      auto anim = std::make_unique<Animation>(name);
      if (auto it = def.find("bones"); it != def.end()) ReadBoneTimelines(*anim, *it, where);
      if (auto it = def.find("slots"); it != def.end()) ReadSlotTimelines(*anim, *it, where);
      if (auto it = def.find("events"); it != def.end()) ReadEventKeys(*anim, *it, where);
      // Must follow the three readers above, since it looks at the keys they added. Without
      // "duration" the animation ends at its last key.
      float last = anim->LastKeyTime();
      float duration = last;
      if (auto it = def.find("duration"); it != def.end()) {
        duration = Number(*it, where + ".duration");
        // A longer duration is fine and leaves time after the last key, but a shorter one would
        // cut keys off: 0.5 with a last key at 0.8 is refused. The small margin allows for
        // rounding in values that are meant to be equal.
        if (duration + 1e-6f < last)
          Fail(where, "duration " + std::to_string(duration) + " ends before its last key at " +
                          std::to_string(last));
      }
      anim->SetDuration(duration);
      d_.animationIndex_.emplace(name, static_cast<int>(d_.animations_.size()));
      d_.animations_.push_back(std::move(anim));
    }
  }

  // Checks a key array's shape and time order; returns the key's time.
  static float KeyTime(const json& key, size_t minSize, size_t maxSize, float previous, bool first,
                       bool strictly, const std::string& where) {
    // The caller gives the range of sizes. Equal limits mean that the key takes no curve, which
    // also picks the wording of the message.
    if (!key.is_array() || key.size() < minSize || key.size() > maxSize)
      Fail(where, "a key is [time, value" + std::string(maxSize > minSize ? ", curve]" : "]"));
    float t = Number(key[0], where + " time");
    if (t < 0) Fail(where, "key time must not be negative");
    // `first` is needed because callers start `previous` at 0: without it, a strict timeline would
    // refuse a first key at time 0.
    if (!first && (strictly ? t <= previous : t < previous))
      Fail(where, "key times must " + std::string(strictly ? "increase" : "not go back"));
    return t;
  }

  // Applies to a key that has already been added. "linear" changes nothing, as does leaving the
  // curve out.
  static void ReadCurve(CurveTimeline& tl, int key, const json& curve, const std::string& where) {
    if (curve.is_string()) {
      std::string c = curve.get<std::string>();
      if (c == "stepped") tl.SetStepped(key);
      else if (c != "linear") Fail(where, "unknown curve " + Quote(c) + " (linear, stepped or [cx1, cy1, cx2, cy2])");
      return;
    }
    if (!curve.is_array() || curve.size() != 4) Fail(where, "a curve is \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2]");
    float c[4];
    for (int i = 0; i < 4; ++i) c[i] = Number(curve[static_cast<size_t>(i)], where + " curve");
    // With both x values inside [0, 1] the curve never runs backwards in time, so each moment has
    // one value. The y values are not limited, so a curve may overshoot its end values.
    if (c[0] < 0 || c[0] > 1 || c[2] < 0 || c[2] > 1) Fail(where, "curve x values must lie in [0, 1]");
    tl.SetBezier(key, c[0], c[1], c[2], c[3]);
  }

  // Keys [time, v...(stride), curve?]; `colour` keys hold one colour string instead.
  static void ReadCurveKeys(CurveTimeline& tl, const json& keys, bool colour, const std::string& where) {
    ExpectArray(keys, where);
    if (keys.empty()) Fail(where, "a timeline needs at least one key");
    // A colour is one string in the file although it fills four values in the timeline. A
    // translate key is thus [time, x, y] with an optional fourth entry for the curve, and a colour
    // key is [time, colour] with an optional third.
    const size_t values = colour ? 1 : static_cast<size_t>(tl.stride());
    float previous = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
      std::string kw = where + "[" + std::to_string(i) + "]";
      const json& k = keys[i];
      float t = KeyTime(k, 1 + values, 2 + values, previous, i == 0, true, kw);
      // Four is the largest stride in use, that of the colour timelines. A timeline with a larger
      // stride would need a bigger buffer.
      float v[4];
      if (colour) {
        Color c = ParseColor(k[1], kw);
        v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a;
      } else {
        for (size_t j = 0; j < values; ++j) v[j] = Number(k[1 + j], kw);
      }
      // The key must exist before its curve is set. The timeline starts out empty, so key i of the
      // array is also key i of the timeline.
      tl.AddKey(t, v);
      if (k.size() == 2 + values) ReadCurve(tl, static_cast<int>(i), k[1 + values], kw);
      previous = t;
    }
  }

  // Each kind of timeline is appended empty and then filled in place through back(). If a key
  // fails on the way, the half-filled timeline goes away with the whole skeleton.
  void ReadBoneTimelines(Animation& anim, const json& bones, const std::string& where) {
    ExpectObject(bones, where + ".bones");
    for (const auto& [boneName, tls] : bones.items()) {
      int bone = d_.FindBone(boneName);
      if (bone < 0) Fail(where, "timeline for unknown bone " + Quote(boneName));
      std::string bw = where + " bone " + Quote(boneName);
      ExpectObject(tls, bw);
      for (const auto& [kind, keys] : tls.items()) {
        std::string kw = bw + " " + kind;
        if (kind == "rotate") {
          // The second argument is the number of values per key: one angle here, x and y for
          // translate and scale.
          anim.rotateTimelines().emplace_back(bone, 1);
          ReadCurveKeys(anim.rotateTimelines().back(), keys, false, kw);
        } else if (kind == "translate") {
          anim.translateTimelines().emplace_back(bone, 2);
          ReadCurveKeys(anim.translateTimelines().back(), keys, false, kw);
        } else if (kind == "scale") {
          anim.scaleTimelines().emplace_back(bone, 2);
          ReadCurveKeys(anim.scaleTimelines().back(), keys, false, kw);
        } else {
          Fail(bw, "unknown bone timeline " + Quote(kind) + " (rotate, translate or scale)");
        }
      }
    }
  }

  // Colour keys may carry a curve, while attachment keys are exactly a time and a name, as there
  // is nothing to blend between two attachments.
  void ReadSlotTimelines(Animation& anim, const json& slots, const std::string& where) {
    ExpectObject(slots, where + ".slots");
    for (const auto& [slotName, tls] : slots.items()) {
      int slot = d_.FindSlot(slotName);
      if (slot < 0) Fail(where, "timeline for unknown slot " + Quote(slotName));
      std::string sw = where + " slot " + Quote(slotName);
      ExpectObject(tls, sw);
      for (const auto& [kind, keys] : tls.items()) {
        std::string kw = sw + " " + kind;
        if (kind == "color") {
          anim.colorTimelines().emplace_back(slot, 4);
          ReadCurveKeys(anim.colorTimelines().back(), keys, true, kw);
        } else if (kind == "attachment") {
          ExpectArray(keys, kw);
          if (keys.empty()) Fail(kw, "a timeline needs at least one key");
          AttachmentTimeline tl(slot);
          float previous = 0;
          for (size_t i = 0; i < keys.size(); ++i) {
            std::string iw = kw + "[" + std::to_string(i) + "]";
            float t = KeyTime(keys[i], 2, 2, previous, i == 0, true, iw);
            const json& n = keys[i][1];
            // A null name is a valid key meaning no attachment from that time on, stored as -1.
            // Any other name must be defined by some skin for this slot.
            tl.AddKey(t, n.is_null() ? -1 : SlotAttachmentId(slot, NonEmptyName(n, iw), iw));
            previous = t;
          }
          anim.attachmentTimelines().push_back(std::move(tl));
        } else {
          Fail(sw, "unknown slot timeline " + Quote(kind) + " (color or attachment)");
        }
      }
    }
  }

  // Event times may repeat, unlike those of the other timelines, so several events can share a
  // moment. They stay in file order.
  void ReadEventKeys(Animation& anim, const json& keys, const std::string& where) {
    std::string ew = where + " events";
    ExpectArray(keys, ew);
    float previous = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
      std::string iw = ew + "[" + std::to_string(i) + "]";
      float t = KeyTime(keys[i], 2, 2, previous, i == 0, false, iw);
      std::string name = NonEmptyName(keys[i][1], iw);
      int event = d_.FindEvent(name);
      if (event < 0) Fail(iw, "event " + Quote(name) + " is not declared in \"events\"");
      anim.events().push_back({t, event});
      previous = t;
    }
  }

  // Owned by the caller, and left partly filled when Read throws.
  SkeletonData& d_;
  // Slot index to the attachment name from the file, held from ReadSlots until ResolveSlotSetup.
  std::map<int, std::string> setupAttachment_;
  // Slot index to the attachment ids that skins define for it. Filled by ReadSkins and read by
  // SlotAttachmentId.
  std::map<int, std::set<int>> namesBySlot_;
};

// Syntax and content are handled in two separate steps. Exactly one of `data` and `error` is set
// in the result.
SkeletonLoadResult SkeletonLoader::Parse(std::string_view text, std::string_view source) {
  SkeletonLoadResult result;
  json root;
  try {
    root = json::parse(text.begin(), text.end());
  } catch (const json::exception& e) {
    // Syntax errors and numbers too large for a double (1e400) both land here. The
    // library's message starts with its own code; keep the part a person can act on.
    std::string what = e.what();
    // The library's text looks like "[json.exception.parse_error.101] parse error at ...", and
    // everything up to and including "] " is dropped. If that mark is absent, the whole text is
    // used.
    auto pos = what.find("] ");
    result.error = std::string(source) + ": not valid JSON: " + (pos == std::string::npos ? what : what.substr(pos + 2));
    return result;
  }
  // Held locally until Read succeeds, so that a failure frees the partial skeleton and the result
  // keeps its null data.
  auto data = std::make_unique<SkeletonData>();
  data->path_ = std::string(source);
  try {
    SkeletonLoaderImpl(*data).Read(root);
  } catch (const LoadError& e) {
    result.error = std::string(source) + ": " + e.what();
    return result;
  } catch (const json::exception& e) {
    // Covers errors the JSON library itself raises while the document is read, which do not come
    // through Fail.
    result.error = std::string(source) + ": " + e.what();
    return result;
  }
  // A skeleton without a name of its own is known by its source path.
  if (data->name_.empty()) data->name_ = std::string(source);
  result.data = std::move(data);
  return result;
}

// A file that cannot be read gives the same kind of result as a malformed one, so callers have a
// single failure to handle.
SkeletonLoadResult SkeletonLoader::LoadAsset(std::string_view relativePath) {
  std::string why;
  auto text = Resources::ReadText(relativePath, &why);
  if (!text) {
    SkeletonLoadResult r;
    r.error = std::string(relativePath) + ": cannot be read" + (why.empty() ? "" : ": " + why);
    return r;
  }
  return Parse(*text, relativePath);
}

namespace {
struct CacheEntry {
  std::unique_ptr<SkeletonData> data;  // null: failed, already reported
};
// Built on first use. The transparent comparison lets a string_view be looked up without making a
// std::string.
std::map<std::string, CacheEntry, std::less<>>& Cache() {
  static std::map<std::string, CacheEntry, std::less<>> cache;
  return cache;
}
// Parses under way; only the main thread touches this map and the cache.
std::map<std::string, std::future<SkeletonLoadResult>, std::less<>>& Pending() {
  static std::map<std::string, std::future<SkeletonLoadResult>, std::less<>> pending;
  return pending;
}
}  // namespace

// The returned pointer goes to the SkeletonData itself and not into the map, so adding more paths
// later does not disturb it.
const SkeletonData* Skeletons::Load(std::string_view relativePath) {
  auto& cache = Cache();
  // A hit may hold null for a path that failed before; it is returned as it is, with no second
  // attempt and no second log line.
  if (auto it = cache.find(relativePath); it != cache.end()) return it->second.data.get();
  SkeletonLoadResult r;
  auto& pending = Pending();
  if (auto it = pending.find(relativePath); it != pending.end()) {
    // Blocks until the worker is done. A future gives up its result only once, so the entry is
    // erased straight after.
    r = it->second.get();
    pending.erase(it);
  } else {
    r = SkeletonLoader::LoadAsset(relativePath);
  }
  // A failed prefetch is reported here, when the skeleton is first asked for, and not by the
  // worker.
  if (!r.data) Log::Error("Skeleton refused: " + r.error);
  // The entry is made on failure as well, which is what stops later calls from trying again.
  auto& entry = cache[std::string(relativePath)];
  entry.data = std::move(r.data);
  return entry.data.get();
}

void Skeletons::Prefetch(std::initializer_list<std::string_view> relativePaths) {
  auto& pending = Pending();
  for (std::string_view path : relativePaths) {
    // Also skips a path listed twice in one call, since the first mention is already pending. A
    // finished parse stays in the pending map until Load moves it to the cache.
    if (Cache().count(path) || pending.count(path)) continue;
    // The worker gets its own copy of the path; the parse itself touches no shared state.
    pending.emplace(std::string(path),
                    std::async(std::launch::async, [p = std::string(path)] { return SkeletonLoader::LoadAsset(p); }));
  }
}

// Waits first so that no worker is still reading files when the caller goes on, for example to
// switch the asset root. Results that were never loaded are dropped without a log line.
void Skeletons::ClearCache() {
  for (auto& [path, parse] : Pending()) parse.wait();
  Pending().clear();
  Cache().clear();
}

}  // namespace tb
