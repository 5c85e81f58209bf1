/*
 * Turns the JSON data files into lists and maps of colours, hats, sets, weapons, pickups, skills,
 * bot rates and country flags. The folder catalogues go through ForEachRecord, while the
 * single-file ones call ReadJson and walk the document themselves. Except for the flags, each
 * record is wrapped in an Entry, whose typed reads fill a default-constructed struct and remember
 * whether an error occurred. A loader reads all fields first, so one run reports every problem of
 * a record, and only then tests ok() and looks for duplicates. That order matters: a rejected
 * record must not claim an id that a later good one uses.
 */
#include "progression/catalogue_loader.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>

#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/render/sprite.h"
#include "progression/tuning_ranges.h"

namespace tb {
namespace {

using Json = nlohmann::json;

// The sane ranges of catalogue numbers. A value outside is reported and replaced by the
// nearest bound, so that sums of stats, prices and rates stay far from overflowing.
constexpr int kStatMin = -1000, kStatMax = 1000;        // atk, hp, pow of one item
// Applied by clamping: a price of 2000000000 is reported and becomes 1000000000.
constexpr int kPriceMax = 1000000000;                   // coins; -1 and 0 have their meanings
constexpr int kCatalogueAdsMax = 1000;                           // advertisements towards one item
constexpr int kPickupCoinMax = 100000;                  // coins of one pickup
using TuningRanges::kBonusMax;
using TuningRanges::kBonusMin;
using TuningRanges::kRateMax;

// Joins the parts with colons and leaves out an empty entry, giving for example "data/items.json:
// pickup #2: is not a record".
void Report(std::string_view file, std::string_view entry, std::string_view problem) {
  std::string line = std::string(file) + ": ";
  if (!entry.empty()) line += std::string(entry) + ": ";
  line += problem;
  Log::Error(line);
}

// Reads a data file as JSON; a discarded value (and one error line) when it cannot.
Json ReadJson(std::string_view file) {
  std::string error;
  auto text = Resources::ReadText(file, &error);
  if (!text) {
    Report(file, "", "cannot be read (" + error + ")");
    // Discarded differs from a JSON null, so a file holding just null still reaches the caller's
    // own check of the document's shape.
    return Json(Json::value_t::discarded);
  }
  try {
    // parse throws on malformed text; catching it here turns one bad file into a report and lets
    // the loading go on.
    return Json::parse(*text);
  } catch (const Json::exception& e) {
    // The parser's message gives the line and column; a number too large for a double
    // (1e400) lands here too.
    Report(file, "", std::string("is not valid JSON: ") + e.what());
    return Json(Json::value_t::discarded);
  }
}

std::string JsonType(const Json& j) { return j.type_name(); }

// One record of a data file: typed field reads that report what is wrong with the record.
class Entry {
 public:
  // The record is held by reference and the file name as a view, so both must outlive the Entry.
  // The label is owned because it is replaced while the record is being read.
  Entry(const Json& json, std::string_view file, std::string label) : json_(json), file_(file), label_(std::move(label)) {}

  // Records start with a label by position, such as "hat #3". Once the identifying field is read
  // the loader sets a better one, and messages from then on use it.
  void SetLabel(std::string label) { label_ = std::move(label); }
  const std::string& label() const { return label_; }
  bool ok() const { return ok_; }
  // A problem that leaves the record out.
  void Error(std::string_view problem) {
    Report(file_, label_, problem);
    // Nothing sets this back to true, so a single error drops the record, while the reads that
    // follow still run and report their own problems.
    ok_ = false;
  }
  // A problem reported while the record is kept (a missing picture, an unknown field).
  void Note(std::string_view problem) { Report(file_, label_, problem); }

  // Returns true only when `out` was written. An absent optional field returns false without a
  // report and leaves the struct's default, but a present value of the wrong type is an error even
  // when the field is optional.
  bool Int(const char* key, int& out, bool required = false) {
    const Json* v = Find(key, required);
    if (!v) return false;
    // The parser stores 5.0 as a floating-point number, so it is refused here although its value
    // is whole.
    if (!v->is_number_integer()) return TypeError(key, "a whole number", *v);
    // Read wide and checked: get<int>() would wrap 4294967299 to 3.
    bool fits = v->is_number_unsigned() ? v->get<uint64_t>() <= uint64_t{INT_MAX}
                                        : v->get<int64_t>() >= INT_MIN && v->get<int64_t>() <= INT_MAX;
    if (!fits) return RangeError(key, "a whole number from " + std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX), *v);
    // The range test has passed, so narrowing to int keeps the value.
    out = v->get<int>();
    return true;
  }
  // Int within [lo, hi]; a value outside is reported and replaced by the nearest bound.
  bool IntIn(const char* key, int& out, int lo, int hi, bool required = false) {
    // A missing or mistyped field ends here, so a default already in `out` is not held against the
    // range.
    if (!Int(key, out, required)) return false;
    if (out < lo || out > hi) {
      // With the stat range, an atk of 5000 becomes 1000 and -5000 becomes -1000. The report is a
      // Note, so the record stays usable.
      const int bound = out < lo ? lo : hi;
      Note(std::string("\"") + key + "\" is " + std::to_string(out) + ", outside " + std::to_string(lo) + " to " +
           std::to_string(hi) + "; using " + std::to_string(bound));
      out = bound;
    }
    return true;
  }
  // The float counterpart of IntIn, with the same clamping and the same return value.
  bool FloatIn(const char* key, float& out, float lo, float hi, bool required = false) {
    if (!Float(key, out, required)) return false;
    if (out < lo || out > hi) {
      const float bound = out < lo ? lo : hi;
      // snprintf cuts the message at the buffer's size, so a very long key shortens the text
      // instead of writing past the end. %g prints 0.5 where std::to_string would give 0.500000.
      char line[160];
      std::snprintf(line, sizeof line, "\"%s\" is %g, outside %g to %g; using %g", key, double(out), double(lo),
                    double(hi), double(bound));
      Note(line);
      out = bound;
    }
    return true;
  }
  bool Float(const char* key, float& out, bool required = false) {
    const Json* v = Find(key, required);
    if (!v) return false;
    // Whole numbers pass too, so a rate may be written as 1 instead of 1.0.
    if (!v->is_number()) return TypeError(key, "a number", *v);
    double d = v->get<double>();
    // Checked while still a double: 1e39 fits a double but not a float, and casting it would be
    // undefined. The negated form also refuses NaN, for which the comparison is false.
    if (!(std::abs(d) <= double{FLT_MAX})) return RangeError(key, "a number a float holds", *v);
    out = static_cast<float>(d);
    return true;
  }
  bool Bool(const char* key, bool& out) {
    const Json* v = Find(key, false);
    if (!v) return false;
    // There is no conversion from other types: 0, 1 and "true" in quotes are all type errors.
    if (!v->is_boolean()) return TypeError(key, "true or false", *v);
    out = v->get<bool>();
    return true;
  }
  bool String(const char* key, std::string& out, bool required = false) {
    const Json* v = Find(key, required);
    if (!v) return false;
    if (!v->is_string()) return TypeError(key, "a text", *v);
    out = v->get<std::string>();
    // An empty text counts as absent for a required field and drops the record. For an optional
    // field it is accepted as the value.
    if (required && out.empty()) {
      Error(std::string("\"") + key + "\" is empty");
      return false;
    }
    return true;
  }
  template <class E>
  bool Enum(const char* key, E& out, const char* what, bool required = false) {
    std::string name;
    // String has already reported a missing or mistyped field, so a false result needs no second
    // message.
    if (!String(key, name, required)) return false;
    auto value = EnumFromName<E>(name);
    // An unknown name is an error even in an optional field, and `out` keeps its default. Falling
    // back silently would hide a misspelled value.
    if (!value) {
      Error(std::string("unknown ") + what + " \"" + name + "\"");
      return false;
    }
    out = *value;
    return true;
  }
  // A picture path; the sprite stays null (and the problem is reported) when the file is missing.
  void Picture(const char* key, std::string& path, const Sprite*& sprite, bool required = true) {
    // A missing required key is an error raised by String and drops the record. An optional path
    // that is absent or empty simply means no picture.
    if (!String(key, path, required) || path.empty()) return;
    // `path` is already filled at this point, so a record with a missing file keeps its path next
    // to a null sprite.
    if (!Resources::Exists(path)) {
      Note("missing picture \"" + path + "\"");
      return;
    }
    sprite = Sprites::Load(path);
  }
  // The list passed in must name every key the loader reads, or valid data is reported as unknown.
  // It catches misspellings: "prise" is noted here, while the price quietly keeps its default.
  void CheckFields(std::initializer_list<const char*> known) {
    for (const auto& item : json_.items()) {
      const std::string& key = item.key();
      bool found = std::any_of(known.begin(), known.end(), [&](const char* k) { return key == k; });
      if (!found) Note("unknown field \"" + key + "\"");
    }
  }

 private:
  const Json* Find(const char* key, bool required) {
    // A key whose value is null is found, so it fails the caller's type check and does not count
    // as missing. The returned pointer refers into the record and lives as long as it does.
    auto it = json_.find(key);
    if (it == json_.end()) {
      if (required) Error(std::string("missing field \"") + key + "\"");
      return nullptr;
    }
    return &*it;
  }
  // Returns false, like TypeError, so that a read can report and leave in one statement.
  bool RangeError(const char* key, const std::string& wanted, const Json& v) {
    Error(std::string("\"") + key + "\" must be " + wanted + ", not " + v.dump());
    return false;
  }
  bool TypeError(const char* key, const char* wanted, const Json& v) {
    Error(std::string("\"") + key + "\" must be " + wanted + ", not " + JsonType(v));
    return false;
  }

  const Json& json_;
  std::string_view file_;
  std::string label_;
  bool ok_ = true;
};

// Calls `read(entry)` for every record of every file in the folder (a file holds one record
// object or an array of them).
template <class F>
void ForEachRecord(std::string_view folder, const char* kind, F&& read) {
  // Files come sorted, so which of two duplicates is "the first" follows from the file names and
  // then from the position within a file.
  for (const std::string& file : CatalogueLoader::ListFiles(folder, ".json")) {
    Json doc = ReadJson(file);
    // ReadJson has reported the problem; the remaining files are still read.
    if (doc.is_discarded()) continue;
    if (doc.is_object()) {
      // Moved, not copied: a copy recurses once per level of nesting.
      Json list = Json::array();
      list.push_back(std::move(doc));
      // From here a lone record takes the same path as an array of one.
      doc = std::move(list);
    }
    if (!doc.is_array()) {
      Report(file, "", std::string("must hold a ") + kind + " record or a list of them");
      continue;
    }
    for (size_t i = 0; i < doc.size(); ++i) {
      const Json& record = doc[i];
      // Positions count from 1 and start again in each file.
      std::string label = std::string(kind) + " #" + std::to_string(i + 1);
      if (!record.is_object()) {
        Report(file, label, "is not a record");
        continue;
      }
      Entry entry(record, file, label);
      // The file name goes along because the callbacks call Report directly for problems found
      // after their ok() test.
      read(entry, file);
    }
  }
}

// HatLabel("hat", 7, "Crown") gives: hat 7 "Crown". Without a name only the kind and number
// remain. Sets use it too, with the kind "set".
std::string HatLabel(const char* kind, int id, const std::string& name) {
  std::string label = std::string(kind) + " " + std::to_string(id);
  if (!name.empty()) label += " \"" + name + "\"";
  return label;
}

// Reads the fields hats and sets share.
template <class T>
void ReadWardrobeItem(Entry& e, T& item, const char* kind) {
  // The id and name are read first so that problems in later fields are reported under them.
  bool hasId = e.Int("id", item.id, true);
  e.String("name", item.name, true);
  // Without a valid id the label by position stays, since item.id would only hold its default.
  if (hasId) e.SetLabel(HatLabel(kind, item.id, item.name));
  e.String("des", item.des);
  // Price and ads are read unclamped at first. Clamping a price of -5 would give -1 and make the
  // item owned from the start, so such values must reach the error checks below.
  e.Int("price", item.price);
  e.Int("ads", item.ads);
  e.Bool("trial", item.trial);
  e.IntIn("atk", item.atk, kStatMin, kStatMax);
  e.IntIn("hp", item.hp, kStatMin, kStatMax);
  e.IntIn("pow", item.pow, kStatMin, kStatMax);
  e.Bool("defaultHat", item.defaultHat);
  e.Enum("condition", item.condition, "condition");
  e.Enum("otherWay", item.otherWay, "other way");
  if (item.ads < 0) e.Error("\"ads\" must not be negative");
  if (item.price < -1) e.Error("\"price\" must be -1 (owned from the start), 0 (not sold) or a price");
  // Reads both keys again, now to clamp. Negative mistakes are already errors, so only the upper
  // bounds can act. A failed record is skipped, which avoids repeating its type errors.
  if (e.ok()) {
    e.IntIn("ads", item.ads, 0, kCatalogueAdsMax);
    e.IntIn("price", item.price, -1, kPriceMax);
  }
}

}  // namespace

std::vector<std::string> CatalogueLoader::ListFiles(std::string_view folder, std::string_view extension) {
  std::vector<std::string> files;
  std::filesystem::path dir = Resources::Path(folder);
  std::error_code ec;
  // The error_code overload makes a missing folder answer false instead of throwing, and the
  // caller gets an empty list without a report.
  if (dir.empty() || !std::filesystem::is_directory(dir, ec)) return files;
  for (const auto& item : std::filesystem::directory_iterator(dir, ec)) {
    std::string name = item.path().filename().string();
    // Only regular files count, so subfolders are not entered. The extension is compared exactly,
    // so "a.JSON" is not taken for ".json", and names starting with a dot are skipped.
    if (item.is_regular_file(ec) && name.ends_with(extension) && !name.starts_with("."))
      files.push_back(std::string(folder) + "/" + name);
  }
  // The directory iterator gives no fixed order. The sort is by characters, so "10.json" comes
  // before "2.json".
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<ColorData> CatalogueLoader::LoadColors() {
  std::vector<ColorData> colors;
  // ForEachRecord says nothing about an empty or missing folder, so this catalogue checks for it
  // separately.
  if (ListFiles(kColorFolder, ".json").empty()) Report(kColorFolder, "", "holds no colour records");
  ForEachRecord(kColorFolder, "colour", [&](Entry& e, const std::string& file) {
    ColorData c;
    if (e.Enum("skinColor", c.skinColor, "colour", true)) e.SetLabel("colour " + std::string(EnumName(c.skinColor)));
    // None is a valid enum name, so Enum lets it through and it is refused here. The ok() test
    // prevents a second message when the field itself failed to read.
    if (c.skinColor == SkinColor::None && e.ok()) e.Error("\"skinColor\" must name a colour, not None");
    e.Picture("sprite", c.spritePath, c.sprite);
    e.Picture("avatar", c.avatarPath, c.avatar);
    e.IntIn("atk", c.atk, kStatMin, kStatMax);
    e.IntIn("hp", c.hp, kStatMin, kStatMax);
    e.IntIn("pow", c.pow, kStatMin, kStatMax);
    e.CheckFields({"skinColor", "sprite", "avatar", "atk", "hp", "pow"});
    // Tested only after CheckFields, so that one run shows all problems of the record.
    if (!e.ok()) return;
    // Compares against the colours already kept, so a rejected record does not block a later good
    // one of the same colour.
    for (const auto& other : colors)
      if (other.skinColor == c.skinColor) {
        Report(file, e.label(), "duplicate colour; the first one is kept");
        return;
      }
    colors.push_back(std::move(c));
  });
  return colors;
}

std::vector<HatData> CatalogueLoader::LoadHats() {
  std::vector<HatData> hats;
  std::set<int> ids;
  ForEachRecord(kHatFolder, "hat", [&](Entry& e, const std::string& file) {
    HatData h;
    ReadWardrobeItem(e, h, "hat");
    e.Picture("icon", h.iconPath, h.icon);
    e.CheckFields({"id", "name", "des", "price", "ads", "trial", "atk", "hp", "pow", "defaultHat", "condition",
                   "otherWay", "icon"});
    // Must come before the insert below, or a broken record would claim its id and the good one
    // after it would be dropped as a duplicate.
    if (!e.ok()) return;
    // insert returns false in `second` when the id is already present, so testing and claiming are
    // one step.
    if (!ids.insert(h.id).second) {
      Report(file, e.label(), "duplicate hat id " + std::to_string(h.id) + "; the first one is kept");
      return;
    }
    if (h.id < 0) {
      Report(file, e.label(), "hat ids start at 0 (-1 means no hat)");
      return;
    }
    hats.push_back(std::move(h));
  });
  return hats;
}

std::vector<SkinData> CatalogueLoader::LoadSkins() {
  std::vector<SkinData> skins;
  std::set<int> ids;
  std::set<std::string> names;
  ForEachRecord(kSkinFolder, "set", [&](Entry& e, const std::string& file) {
    SkinData s;
    ReadWardrobeItem(e, s, "set");
    e.Enum("skinType", s.skinType, "set type");
    // Unlike skinType, the colour is required: a set without it is dropped.
    e.Enum("skinColor", s.skinColor, "colour", true);
    e.Picture("avatar", s.avatarPath, s.avatar);
    e.Picture("icon", s.iconPath, s.icon);
    e.Bool("headgear", s.headgear);
    e.CheckFields({"id", "name", "des", "price", "ads", "trial", "atk", "hp", "pow", "defaultHat", "condition",
                   "otherWay", "skinType", "skinColor", "avatar", "icon", "headgear"});
    if (!e.ok()) return;
    // A file can name None explicitly, which satisfies the required field but gives no family.
    if (s.skinColor == SkinColor::None) {
      Report(file, e.label(), "a set needs a colour family");
      return;
    }
    // The enum lookup serves as the test: a name that resolves to a SkinColor is refused.
    if (EnumFromName<SkinColor>(s.name)) {
      Report(file, e.label(), "a set may not be named like a plain colour");
      return;
    }
    if (!ids.insert(s.id).second) {
      Report(file, e.label(), "duplicate set id " + std::to_string(s.id) + "; the first one is kept");
      return;
    }
    if (s.id < 0) {
      Report(file, e.label(), "set ids start at 0 (-1 means no set)");
      return;
    }
    // Names must be unique as well as ids, so two sets with different ids but one name cannot both
    // be kept.
    if (!names.insert(s.name).second) {
      Report(file, e.label(), "duplicate set name; the first one is kept");
      return;
    }
    // No return follows this report, so the set is still added.
    if (!ColorData::GetSkinColor(s.skinColor))
      Report(file, e.label(), "its colour family " + std::string(EnumName(s.skinColor)) + " has no colour record");
    skins.push_back(std::move(s));
  });
  return skins;
}

WeaponStats CatalogueLoader::LoadWeapons() {
  WeaponStats stats;
  // A named string, since each Entry below keeps a view of it for its messages.
  std::string file(kWeaponsFile);
  Json doc = ReadJson(file);
  // The caller then gets default-constructed stats, and the cause has been reported by ReadJson.
  if (doc.is_discarded()) return stats;
  if (!doc.is_array()) {
    Report(file, "", "must hold a list of weapon records");
    return stats;
  }
  std::set<std::string> ids;
  std::set<ItemType> types;
  // Counts kept weapons only: if the second of three records is rejected, the other two get keys 1
  // and 2.
  int key = 0;
  for (size_t i = 0; i < doc.size(); ++i) {
    if (!doc[i].is_object()) {
      Report(file, "weapon #" + std::to_string(i + 1), "is not a record");
      continue;
    }
    Entry e(doc[i], file, "weapon #" + std::to_string(i + 1));
    WeaponStat w;
    if (e.String("id", w.id, true)) e.SetLabel("weapon \"" + w.id + "\"");
    e.String("name", w.name, true);
    e.Picture("sp", w.spPath, w.sp);
    e.IntIn("hp", w.hp, kStatMin, kStatMax);
    e.IntIn("atk", w.atk, kStatMin, kStatMax);
    // Clamped directly, unlike the price of hats and sets: -5 is reported, becomes -1 and the
    // weapon is kept.
    e.IntIn("price", w.price, -1, kPriceMax);
    e.IntIn("ads", w.ads, 0, kCatalogueAdsMax);
    e.Enum("otherWay", w.otherWay, "other way");
    e.Bool("defaultSword", w.defaultSword);
    e.String("idleAnim", w.idleAnim);
    bool hasType = e.Enum("itemType", w.itemType, "item type", true);
    e.String("SkinName", w.SkinName);
    e.CheckFields({"id", "name", "sp", "hp", "atk", "price", "ads", "otherWay", "defaultSword", "idleAnim",
                   "itemType", "SkinName"});
    // Runs only when the item type was read; otherwise the record is already lost and this message
    // would add nothing.
    if (hasType && !w.defaultSword && w.SkinName.empty()) e.Error("a weapon other than bare hands needs \"SkinName\"");
    if (!e.ok()) continue;
    if (!ids.insert(w.id).second) {
      Report(file, e.label(), "duplicate weapon id; the first one is kept");
      continue;
    }
    // Both id and item type are unique, so at most one kept weapon exists for an item type.
    if (!types.insert(w.itemType).second) {
      Report(file, e.label(), "duplicate item type " + std::string(EnumName(w.itemType)) + "; the first one is kept");
      continue;
    }
    // The key is raised before use, so the first weapon gets 1.
    stats.data.emplace(++key, std::move(w));
  }
  return stats;
}

std::vector<ItemSprite> CatalogueLoader::LoadItems() {
  std::vector<ItemSprite> items;
  std::string file(kItemsFile);
  Json doc = ReadJson(file);
  if (doc.is_discarded()) return items;
  if (!doc.is_array()) {
    Report(file, "", "must hold a list of pickup records");
    return items;
  }
  std::set<ItemType> types;
  for (size_t i = 0; i < doc.size(); ++i) {
    if (!doc[i].is_object()) {
      Report(file, "pickup #" + std::to_string(i + 1), "is not a record");
      continue;
    }
    Entry e(doc[i], file, "pickup #" + std::to_string(i + 1));
    ItemSprite item;
    bool hasType = e.Enum("itemType", item.itemType, "item type", true);
    if (hasType) e.SetLabel("pickup " + std::string(EnumName(item.itemType)));
    e.Picture("sp", item.spPath, item.sp);
    // A negative amount becomes 0 and one above 100000 becomes 100000, each with a report.
    e.IntIn("coin", item.coin, 0, kPickupCoinMax);
    e.String("template", item.templateName, true);
    e.CheckFields({"itemType", "sp", "coin", "template"});
    if (!e.ok()) continue;
    // None passes the required enum read, so it needs its own check. The ok() test is already
    // behind us, so it is the `continue` that leaves the record out.
    if (item.itemType == ItemType::None) {
      e.Error("None is not a pickup");
      continue;
    }
    if (!types.insert(item.itemType).second) {
      Report(file, e.label(), "duplicate item type; the first one is kept");
      continue;
    }
    items.push_back(std::move(item));
  }
  return items;
}

std::vector<SkillSprite> CatalogueLoader::LoadSkills() {
  std::vector<SkillSprite> skills;
  std::string file(kSkillsFile);
  Json doc = ReadJson(file);
  if (doc.is_discarded()) return skills;
  if (!doc.is_array()) {
    Report(file, "", "must hold a list of skill records");
    return skills;
  }
  for (size_t i = 0; i < doc.size(); ++i) {
    if (!doc[i].is_object()) {
      Report(file, "skill #" + std::to_string(i + 1), "is not a record");
      continue;
    }
    Entry e(doc[i], file, "skill #" + std::to_string(i + 1));
    SkillSprite s;
    bool hasSkill = e.Enum("characterSkill", s.characterSkill, "skill", true);
    if (hasSkill) e.SetLabel("skill " + std::string(EnumName(s.characterSkill)));
    e.Picture("sp", s.spPath, s.sp);
    e.CheckFields({"characterSkill", "sp"});
    if (!e.ok()) continue;
    // Searches the kept skills themselves, so no separate set of seen values has to stay in step
    // with the list.
    bool duplicate = std::any_of(skills.begin(), skills.end(),
                                 [&](const SkillSprite& o) { return o.characterSkill == s.characterSkill; });
    if (duplicate) {
      Report(file, e.label(), "duplicate skill; the first one is kept");
      continue;
    }
    skills.push_back(std::move(s));
  }
  return skills;
}

DataAIBots CatalogueLoader::LoadBots() {
  DataAIBots bots;
  std::string file(kBotsFile);
  Json doc = ReadJson(file);
  if (doc.is_discarded()) return bots;
  if (!doc.is_object()) {
    Report(file, "", "must map each bot level (\"Level1\" ... \"Level7\") to its rates");
    return bots;
  }
  // The levels are keys of one object here, not records in a list, so the key doubles as the label
  // in reports.
  for (const auto& [levelName, record] : doc.items()) {
    auto level = EnumFromName<BotAIType>(levelName);
    if (!level) {
      Report(file, "", "unknown bot level \"" + levelName + "\"");
      continue;
    }
    if (!record.is_object()) {
      Report(file, levelName, "is not a record");
      continue;
    }
    Entry e(record, file, levelName);
    DataAI d;
    e.FloatIn("findPlayerRate", d.findPlayerRate, 0, kRateMax, true);
    // The one rate that may be absent; DataAI's default then stays. Leaving out any other rate
    // drops the whole level.
    e.FloatIn("attackPlayerRate", d.attackPlayerRate, 0, kRateMax);
    e.FloatIn("attackBotRate", d.attackBotRate, 0, kRateMax, true);
    e.FloatIn("avoidTrapLavaRate", d.avoidTrapLavaRate, 0, kRateMax, true);
    e.FloatIn("avoidDieLayerRate", d.avoidDieLayerRate, 0, kRateMax, true);
    // The two bonuses have their own range, with a lower bound that is not simply 0 as for the
    // rates.
    e.FloatIn("hpBonusRate", d.hpBonusRate, kBonusMin, kBonusMax, true);
    e.FloatIn("atkBonusRate", d.atkBonusRate, kBonusMin, kBonusMax, true);
    e.FloatIn("haveSkillRate", d.haveSkillRate, 0, kRateMax, true);
    e.FloatIn("haveWeaponRate", d.haveWeaponRate, 0, kRateMax, true);
    e.FloatIn("findWeaponRate", d.findWeaponRate, 0, kRateMax, true);
    e.FloatIn("findHpItemRateBase", d.findHpItemRateBase, 0, kRateMax, true);
    e.CheckFields({"findPlayerRate", "attackPlayerRate", "attackBotRate", "avoidTrapLavaRate", "avoidDieLayerRate",
                   "hpBonusRate", "atkBonusRate", "haveSkillRate", "haveWeaponRate", "findWeaponRate",
                   "findHpItemRateBase"});
    // A level is stored whole or not at all, so no entry mixes read values with the defaults of
    // failed fields.
    if (e.ok()) bots.data[*level] = d;
  }
  // Looks at what was stored, not at what the file names, so a rejected level gets its own errors
  // and is then listed here as well.
  for (BotAIType level : EnumValues<BotAIType>())
    if (!bots.data.contains(level)) Report(file, "", "has no entry for " + std::string(EnumName(level)));
  return bots;
}

// The transparent comparator std::less<> lets the map be searched with a string_view without
// building a string.
std::map<std::string, std::string, std::less<>> CatalogueLoader::LoadCountryFlags() {
  std::map<std::string, std::string, std::less<>> flags;
  std::string file(kCountryFlagsFile);
  Json doc = ReadJson(file);
  if (doc.is_discarded()) return flags;
  if (!doc.is_object()) {
    Report(file, "", "must map country codes to flag names");
    return flags;
  }
  for (const auto& [code, flag] : doc.items()) {
    // "us" passes, while "US", "usa" and "u1" do not. Comparing with 'a' and 'z' keeps the test
    // independent of the locale.
    bool codeOk = code.size() == 2 && std::all_of(code.begin(), code.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    if (!codeOk) {
      Report(file, "country \"" + code + "\"", "a country code is two lower-case letters");
      continue;
    }
    if (!flag.is_string()) {
      Report(file, "country \"" + code + "\"", "the flag must be a text");
      continue;
    }
    std::string name = flag.get<std::string>();
    // A missing picture drops the entry here, where other catalogues keep the record, so each flag
    // name in the map had its file when it was loaded.
    if (!Resources::Exists(std::string(kFlagFolder) + "/" + name + ".png")) {
      Report(file, "country \"" + code + "\"", "missing picture \"" + std::string(kFlagFolder) + "/" + name + ".png\"");
      continue;
    }
    flags.emplace(code, std::move(name));
  }
  return flags;
}

}  // namespace tb
