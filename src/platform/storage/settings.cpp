/*
 * Loads settings.json into a JSON document, derives the player's choices from it, and writes both
 * back as one file. Text goes through SalvagingReader into Settings, and PlayerSettings::FromJson
 * turns that document into typed, clamped values. SettingsStore keeps the document and the typed
 * values side by side: Change edits the values, Save merges them into the document and replaces
 * the file through a temporary one, and Notify then tells the listeners. Keys the player's choices
 * don't use stay in the document, so they survive each rewrite. gCurrent points at one store
 * without owning it.
 */
#include "platform/storage/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "platform/core/log.h"

namespace tb {
namespace {

using json = nlohmann::json;

// Builds the document as it parses, so that a file cut short or broken in the middle still
// gives the top-level members that came before the fault; the member being read when it
// came is dropped. Deeper nesting than any setting needs counts as damage: the file is
// written back, and a value nested without end would be too.
class SalvagingReader final : public json::json_sax_t {
 public:
  static constexpr size_t kMaxDepth = 64;

  json root;
  bool topIsObject = false;
  size_t errorAt = 0;
  bool tooDeep = false;

  // What could be read: the whole document, or its complete top-level members.
  json Salvage() {
    // A top-level array or bare value has no members to keep, so it yields an empty object even
    // when it parsed without a fault.
    if (!topIsObject) return json::object();
    // Two or more open containers mean the fault lies inside a top-level member; one open
    // container with a pending key means its value never arrived. For {"a":1,"b":{"c":2 the stack
    // holds the root and b, key0_ is "b", and only a is kept. Text after a complete object leaves
    // the stack empty, so nothing is erased.
    if (stack_.size() > 1 || (stack_.size() == 1 && pendingKey_)) root.erase(key0_);
    return std::move(root);
  }

  bool null() override { return Value(nullptr); }
  bool boolean(bool v) override { return Value(v); }
  bool number_integer(json::number_integer_t v) override { return Value(v); }
  bool number_unsigned(json::number_unsigned_t v) override { return Value(v); }
  bool number_float(json::number_float_t v, const json::string_t&) override { return Value(v); }
  bool string(json::string_t& v) override { return Value(std::move(v)); }
  bool binary(json::binary_t&) override { return Value(nullptr); }
  bool start_object(std::size_t) override { return Open(json::object()); }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(json::array()); }
  bool end_array() override { return Close(); }
  // Nested keys overwrite key_, so the name of the top-level member being read is kept apart in
  // key0_ for Salvage.
  bool key(json::string_t& k) override {
    key_ = k;
    if (stack_.size() == 1) {
      key0_ = k;
      pendingKey_ = true;
    }
    return true;
  }
  // Returning false stops the parser; what was placed so far stays in root.
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
    errorAt = position;
    return false;
  }

 private:
  // Puts a value into the innermost open container, or makes it the root, and returns where it now
  // lives. An object key given twice keeps the later value.
  json* Place(json value) {
    if (stack_.empty()) {
      root = std::move(value);
      return &root;
    }
    json& parent = *stack_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    return &(parent[key_] = std::move(value));
  }
  bool Value(json value) {
    if (stack_.size() == 1) pendingKey_ = false;  // a top-level member, whole
    Place(std::move(value));
    return true;
  }
  bool Open(json container) {
    // The root counts as the first level, so 64 open containers are accepted and the 65th stops
    // the parse. That stop does not go through parse_error, so errorAt stays 0 and tooDeep carries
    // the reason.
    if (stack_.size() >= kMaxDepth) {
      tooDeep = true;
      return false;
    }
    json* placed = Place(std::move(container));
    if (stack_.empty()) topIsObject = placed->is_object();
    stack_.push_back(placed);
    return true;
  }
  bool Close() {
    stack_.pop_back();
    if (stack_.size() == 1) pendingKey_ = false;  // a top-level member, whole
    return true;
  }

  // The open containers, outermost first. The pointers stay valid because only the innermost
  // container grows, and a child's pointer is popped before its parent takes another element.
  std::vector<json*> stack_;
  std::string key_, key0_;
  bool pendingKey_ = false;  // a top-level key whose value is not whole yet
};

float NumberIn(const json& doc, const char* key, float fallback, float low, float high) {
  auto it = doc.find(key);
  if (it == doc.end() || !it->is_number()) return fallback;
  const double v = it->get<double>();
  // JSON text cannot hold NaN, but SettingsStore::Change passes unparsed values through here, and
  // std::clamp would let a NaN through.
  if (!std::isfinite(v)) return fallback;
  return static_cast<float>(std::clamp(v, static_cast<double>(low), static_cast<double>(high)));
}

int IntIn(const json& doc, const char* key, int fallback, int low, int high) {
  auto it = doc.find(key);
  if (it == doc.end() || !it->is_number()) return fallback;
  const double v = it->get<double>();
  if (!std::isfinite(v)) return fallback;
  // Clamping comes before rounding so that lround and the cast to int stay in range: 1e20 with a
  // high of 8192 gives 8192, and 1280.5 gives 1281.
  return static_cast<int>(std::lround(std::clamp(v, static_cast<double>(low), static_cast<double>(high))));
}

bool BoolIn(const json& doc, const char* key, bool fallback) {
  auto it = doc.find(key);
  return it != doc.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

SettingsStore* gCurrent = nullptr;

// A level as the player set it (5% steps), not as a float widens to a double: 0.05, not
// 0.05000000074505806.
double Level(float v) { return std::round(static_cast<double>(v) * 1000) / 1000; }

}  // namespace

Settings Settings::Load(const std::filesystem::path& folder) {
  std::filesystem::path file = folder / kFileName;
  std::error_code ec;
  // A missing file is not damage: the result is empty and undamaged, so the store writes nothing
  // until something is saved.
  if (!std::filesystem::exists(file, ec)) return {};
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // Catches a file that would not open. An empty file passes, since its failed insertion marks
  // `text` and not `in`, and FromJson then reports it as damaged.
  if (!in && !in.eof()) {
    Log::Error("Settings: cannot read " + file.string() + "; using the defaults");
    return {};
  }
  return FromJson(text.str(), file.string());
}

Settings Settings::FromJson(std::string_view text, std::string_view origin) {
  Settings settings;
  SalvagingReader reader;
  const bool whole = json::sax_parse(text, &reader);
  // Both tests are needed: [1] parses whole but is not an object, and goes on to the damaged path
  // without a byte position in its line.
  if (whole && reader.topIsObject) {
    settings.values_ = std::move(reader.root);
    return settings;
  }
  settings.damaged_ = true;
  std::string line = "Settings: " + std::string(origin) + " is not a JSON object";
  if (reader.tooDeep)
    line += " (nested deeper than " + std::to_string(SalvagingReader::kMaxDepth) + ")";
  else if (!whole)
    line += " (broken at byte " + std::to_string(reader.errorAt) + ")";
  if (json kept = reader.Salvage(); !kept.empty()) {
    settings.values_ = std::move(kept);
    line += "; keeping the " + std::to_string(settings.values_.size()) + " keys read before the fault";
  }
  Log::Error(line + "; using the defaults for the rest");
  return settings;
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_string()) return std::string(defaultValue);
  return it->get<std::string>();
}

double Settings::GetNumber(std::string_view key, double defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_number()) return defaultValue;
  return it->get<double>();
}

bool Settings::GetBool(std::string_view key, bool defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_boolean()) return defaultValue;
  return it->get<bool>();
}

// ---- the player's choices -------------------------------------------------------------

PlayerSettings PlayerSettings::FromJson(const json& doc) {
  PlayerSettings s;
  if (!doc.is_object()) return s;
  s.musicVolume = NumberIn(doc, "musicVolume", s.musicVolume, 0, 1);
  s.effectsVolume = NumberIn(doc, "effectsVolume", s.effectsVolume, 0, 1);
  s.fullScreen = BoolIn(doc, "fullScreen", s.fullScreen);
  s.windowWidth = IntIn(doc, "windowWidth", s.windowWidth, kMinWindowWidth, kMaxWindowSide);
  s.windowHeight = IntIn(doc, "windowHeight", s.windowHeight, kMinWindowHeight, kMaxWindowSide);
  if (auto it = doc.find("frameCap"); it != doc.end()) {
    // "vsync", or one of the caps on offer; anything else is the default.
    if (it->is_number_integer()) {
      // Only integers get here, so 60.0 leaves the default just as 75 does. "vsync" needs no case
      // of its own, because the default is already 0.
      const int cap = it->get<int>();
      if (std::find(std::begin(kFrameCaps), std::end(kFrameCaps), cap) != std::end(kFrameCaps)) s.frameCap = cap;
    }
  }
  s.screenShake = NumberIn(doc, "screenShake", s.screenShake, 0, 1);
  s.uiScale = NumberIn(doc, "uiScale", s.uiScale, kMinUiScale, kMaxUiScale);
  s.showFps = BoolIn(doc, "showFps", s.showFps);
  s.reducedFlashing = BoolIn(doc, "reducedFlashing", s.reducedFlashing);
  s.showMarks = BoolIn(doc, "showMarks", s.showMarks);
  if (auto it = doc.find("clock"); it != doc.end() && it->is_string()) s.clockInSeconds = *it == "seconds";
  if (auto it = doc.find("bindings"); it != doc.end() && it->is_object()) s.bindings = *it;
  return s;
}

// Writes what FromJson reads back to equal values, given values within range. Level's three
// decimals are undone by the cast to float, and FromJson's limits are floats widened to double, so
// a scale stored as 0.8 is lifted to exactly kMinUiScale.
void PlayerSettings::WriteTo(json& doc) const {
  if (!doc.is_object()) doc = json::object();
  doc["musicVolume"] = Level(musicVolume);
  doc["effectsVolume"] = Level(effectsVolume);
  doc["fullScreen"] = fullScreen;
  doc["windowWidth"] = windowWidth;
  doc["windowHeight"] = windowHeight;
  if (frameCap == 0)
    doc["frameCap"] = "vsync";
  else
    doc["frameCap"] = frameCap;
  doc["screenShake"] = Level(screenShake);
  doc["uiScale"] = Level(uiScale);
  doc["showFps"] = showFps;
  doc["reducedFlashing"] = reducedFlashing;
  doc["showMarks"] = showMarks;
  doc["clock"] = clockInSeconds ? "seconds" : "ticks";
  doc["bindings"] = bindings.is_object() ? bindings : json::object();
}

// ---- the store ------------------------------------------------------------------------

SettingsStore::SettingsStore(std::filesystem::path folder, bool writable)
    : folder_(std::move(folder)), writable_(writable) {
  if (folder_.empty()) return;
  file_ = Settings::Load(folder_);
  // A damaged file gives the player's defaults; the packager's keys read before the fault stay.
  player_ = file_.damaged() ? PlayerSettings{} : PlayerSettings::FromJson(file_.values());
  // Saving merges the default choices into the salvaged keys and replaces the damaged file, so the
  // next start parses cleanly. A read-only store only updates its document in memory.
  if (file_.damaged()) Save();
}

SettingsStore::~SettingsStore() {
  if (gCurrent == this) gCurrent = nullptr;
}

void SettingsStore::Change(const std::function<void(PlayerSettings&)>& edit) {
  PlayerSettings next = player_;
  edit(next);
  // Through the file's own reading, so a value out of range is stored as it will read back.
  json doc = json::object();
  next.WriteTo(doc);
  next = PlayerSettings::FromJson(doc);
  // Compared after clamping and rounding: setting a volume of 2 when it is already 1 comes back as
  // 1, so nothing is saved and no listener is called.
  if (next == player_) return;
  player_ = std::move(next);
  // player_ must be set first, since Save writes from it. The result is ignored on purpose: after
  // a failed write the change still holds for this run, so listeners are told anyway.
  Save();
  Notify();
}

bool SettingsStore::Save() {
  // Done before the early return, so file() shows the current choices even when the store has no
  // folder or is read-only; both of those count as success.
  player_.WriteTo(file_.values());
  if (folder_.empty() || !writable_) return true;
  namespace fs = std::filesystem;
  const fs::path file = folder_ / Settings::kFileName;
  fs::path temp = file;
  // Beside the real file, and so on the same filesystem, where the rename can replace it in one
  // step.
  temp += ".tmp";
  // On the disk before the rename, so that a power cut leaves the old file or the new one.
  const std::string text = file_.values().dump(2) + "\n";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool written = fd >= 0;
  // write may take only part of the text, so `done` advances by what was accepted. An interrupted
  // call is retried before `written` is touched; zero bytes count as failure, which keeps the loop
  // from spinning.
  for (size_t done = 0; written && done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    written = n > 0;
    if (written) done += static_cast<size_t>(n);
  }
  if (written) written = ::fsync(fd) == 0;
  // The descriptor is closed even after a failed write, and an error from close also keeps the
  // temporary file from replacing the good one.
  if (fd >= 0 && ::close(fd) != 0) written = false;
  if (!written) {
    if (!writeFailed_)
      Log::Error("Settings: cannot write " + temp.string() + "; changes hold for this run only");
    writeFailed_ = true;
    std::error_code ignored;
    fs::remove(temp, ignored);
    return false;
  }
  std::error_code ec;
  fs::rename(temp, file, ec);
  if (ec) {
    if (!writeFailed_)
      Log::Error("Settings: cannot write " + file.string() + ": " + ec.message() + "; changes hold for this run only");
    writeFailed_ = true;
    // Reuses ec, which is why the log line above has to read its message first.
    fs::remove(temp, ec);
    return false;
  }
  writeFailed_ = false;  // a later failure is news again
  return true;
}

int SettingsStore::Listen(std::function<void(const PlayerSettings&)> listener) {
  const int id = nextListener_++;
  // Called before it is stored, with the id already taken, so a listener that calls Listen itself
  // gets a different id.
  listener(player_);
  listeners_.push_back({id, std::move(listener)});
  return id;
}

// An unknown or already removed id does nothing; ids count upwards and are not handed out again.
void SettingsStore::Unlisten(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void SettingsStore::Notify() {
  // A listener may add or remove listeners: walk the ids as they stood, calling those still there.
  std::vector<int> ids;
  for (const Listener& l : listeners_) ids.push_back(l.id);
  for (int id : ids) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; });
    if (it == listeners_.end()) continue;
    // Copied because a call to Listen or Unlisten from inside may move or destroy the stored
    // function while it runs. Listeners added during the walk are not in `ids`; Listen has already
    // given them the current values.
    auto fn = it->fn;  // the listener may remove itself
    fn(player_);
  }
}

SettingsStore* SettingsStore::Current() { return gCurrent; }
void SettingsStore::SetCurrent(SettingsStore* store) { gCurrent = store; }

}  // namespace tb
