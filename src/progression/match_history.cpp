/*
 * Turns match records into JSON text in a ring of profile slots, and back. Record and Update both
 * read what is stored, hold the new values to the limits with Mend and write through WriteSlot,
 * which derives the slot from the number. Stored text is read through Decode, which takes a record
 * whole or not at all, and ReadSlot then checks that it sits in its own slot. The limits in Mend
 * and Decode must agree, or a record just written would be refused on the next read.
 */
#include "progression/match_history.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/storage/player_prefs.h"

namespace tb {
namespace {

using Json = nlohmann::json;

// Beyond any profile's life, and exact in a double.
constexpr int64_t kMaxNumber = int64_t{1} << 50;

// These words are the stored form, shared by ResultName for writing and ResultFromName for
// reading; changing one makes records already saved with it undecodable.
constexpr std::string_view kWin = "win", kLoss = "loss", kTimeUp = "timeup";

std::optional<MatchResult> ResultFromName(std::string_view name) {
  if (name == kWin) return MatchResult::Win;
  if (name == kLoss) return MatchResult::Loss;
  if (name == kTimeUp) return MatchResult::TimeUp;
  return std::nullopt;
}

bool IntIn(const Json& doc, const char* field, int64_t min, int64_t max, int64_t& out) {
  auto it = doc.find(field);
  if (it == doc.end() || !it->is_number_integer()) return false;
  // An unsigned value is compared before the cast, because one too large for int64_t would turn
  // negative. This relies on max not being negative. On a false return, out may already hold the
  // rejected value.
  if (it->is_number_unsigned()) {
    const uint64_t u = it->get<uint64_t>();
    if (u > static_cast<uint64_t>(max)) return false;
    out = static_cast<int64_t>(u);
  } else {
    out = it->get<int64_t>();
  }
  return out >= min && out <= max;
}

// What the game itself would never store is held to the bounds before it is written, so a
// record it writes always reads back.
void Mend(MatchRecord& r) {
  r.botLevel = std::clamp(r.botLevel, 1, MatchHistory::kBotLevels);
  r.arena = std::clamp(r.arena, 0, MatchHistory::kMaxArena);
  r.coins = std::max(r.coins, 0);
  // NaN and infinity have no JSON number and would be dumped as null, which Decode refuses, so
  // they become 0 here. A finite 90000 is cut to 86400.
  r.seconds = std::isfinite(r.seconds) ? std::clamp(r.seconds, 0.0f, MatchHistory::kMaxSeconds) : 0.0f;
  if (!r.replay.empty() && !MatchHistory::SafeReplayId(r.replay)) {
    Log::Error("MatchHistory: the replay id \"" + r.replay.substr(0, 40) + "\" is not a plain file name; not kept");
    r.replay.clear();
  }
}

// The stored entry of `slot`, when it is sound and belongs there.
std::optional<MatchRecord> ReadSlot(int slot, bool report) {
  const std::string key = MatchHistory::SlotKey(slot);
  if (!PlayerPrefs::HasKey(key)) return std::nullopt;
  const std::string text = PlayerPrefs::GetString(key, "");
  std::optional<MatchRecord> record = MatchHistory::Decode(text);
  // A readable record in the wrong slot counts as damage too: number 73 belongs in slot 23 and is
  // refused anywhere else.
  if (record && record->number % MatchHistory::kKept == slot) return record;
  if (report && !text.empty() && PlayerPrefs::FirstReport(key))
    Log::Error(key + ": a damaged match record is left out of the history");
  return std::nullopt;
}

void WriteSlot(const MatchRecord& record) {
  // The check below stays silent because Record and Update have already read this slot with
  // reporting on.
  const int slot = static_cast<int>(record.number % MatchHistory::kKept);
  const std::string key = MatchHistory::SlotKey(slot);
  // A damaged entry is kept aside before the new match takes its place.
  if (PlayerPrefs::HasKey(key) && !ReadSlot(slot, false)) PlayerPrefs::KeepAside(key);
  PlayerPrefs::SetString(key, MatchHistory::Encode(record));
}

}  // namespace

std::string_view MatchHistory::ResultName(MatchResult result) {
  switch (result) {
    case MatchResult::Win: return kWin;
    case MatchResult::TimeUp: return kTimeUp;
    case MatchResult::Loss: break;
  }
  return kLoss;
}

std::string MatchHistory::SlotKey(int slot) { return std::string(kKeyPrefix) + std::to_string(slot); }

bool MatchHistory::SafeReplayId(std::string_view id) {
  // Refusing a leading dot rules out "." and "..", and the allowed characters include no slash, so
  // an id cannot name another folder.
  if (id.empty() || id.size() > kMaxReplayId || id.front() == '.') return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
  });
}

// dump throws on text that is not valid UTF-8. Records that come through Mend have only plain
// ASCII in replay, so they do not run into that.
std::string MatchHistory::Encode(const MatchRecord& r) {
  Json doc = Json::object();
  doc["n"] = r.number;
  doc["result"] = ResultName(r.result);
  doc["coins"] = r.coins;
  doc["level"] = r.botLevel;
  doc["arena"] = r.arena;
  // Tenths of a second, as the clock shows them.
  doc["seconds"] = std::round(static_cast<double>(r.seconds) * 10.0) / 10.0;
  doc["at"] = r.playedAt.Format(kTimeFormat);
  doc["replay"] = r.replay;
  return doc.dump();
}

std::optional<MatchRecord> MatchHistory::Decode(std::string_view text) {
  // With exceptions turned off, malformed text gives a discarded value, which is not an object, so
  // the next check covers both bad JSON and JSON of another kind.
  const Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
  if (!doc.is_object()) return std::nullopt;
  MatchRecord r;
  int64_t number = 0, coins = 0, level = 0, arena = 0;
  if (!IntIn(doc, "n", 0, kMaxNumber, number) || !IntIn(doc, "coins", 0, INT_MAX, coins) ||
      !IntIn(doc, "level", 1, kBotLevels, level) || !IntIn(doc, "arena", 0, kMaxArena, arena))
    return std::nullopt;
  r.number = number;
  r.coins = static_cast<int>(coins);
  r.botLevel = static_cast<int>(level);
  r.arena = static_cast<int>(arena);

  auto result = doc.find("result");
  if (result == doc.end() || !result->is_string()) return std::nullopt;
  std::optional<MatchResult> named = ResultFromName(result->get_ref<const std::string&>());
  if (!named) return std::nullopt;
  r.result = *named;

  auto seconds = doc.find("seconds");
  if (seconds == doc.end() || !seconds->is_number()) return std::nullopt;
  const double s = seconds->get<double>();
  if (!(s >= 0 && s <= kMaxSeconds)) return std::nullopt;
  r.seconds = static_cast<float>(s);

  auto at = doc.find("at");
  if (at == doc.end() || !at->is_string()) return std::nullopt;
  std::optional<DateTime> when = DateTime::TryParseExact(at->get_ref<const std::string&>(), kTimeFormat);
  if (!when) return std::nullopt;
  r.playedAt = *when;

  // A record without a replay may leave the field out.
  if (auto replay = doc.find("replay"); replay != doc.end()) {
    if (!replay->is_string()) return std::nullopt;
    r.replay = replay->get<std::string>();
    if (!r.replay.empty() && !SafeReplayId(r.replay)) return std::nullopt;
  }
  return r;
}

std::vector<MatchRecord> MatchHistory::Load() {
  std::vector<MatchRecord> records;
  records.reserve(kKept);
  for (int slot = 0; slot < kKept; ++slot)
    if (std::optional<MatchRecord> r = ReadSlot(slot, true)) records.push_back(std::move(*r));
  // Slot order stops being age order once the ring wraps. After 52 matches, slots 0 and 1 hold
  // numbers 50 and 51 while slot 2 still holds number 2, the oldest. Record relies on this sort to
  // find the newest at the back.
  std::sort(records.begin(), records.end(),
            [](const MatchRecord& a, const MatchRecord& b) { return a.number < b.number; });
  return records;
}

int64_t MatchHistory::Record(MatchRecord record) {
  const std::vector<MatchRecord> kept = Load();
  // If the newest entry is damaged, its number is given out again: with 72 unreadable and 71 the
  // newest kept, the new match becomes 72 and lands in the same slot, where WriteSlot first puts
  // the old text aside.
  record.number = kept.empty() ? 0 : std::min(kept.back().number + 1, kMaxNumber);
  Mend(record);
  WriteSlot(record);
  return record.number;
}

bool MatchHistory::Update(int64_t number, const std::function<void(MatchRecord&)>& change) {
  // A negative number would give a negative remainder, and so a slot that does not exist.
  if (number < 0) return false;
  const int slot = static_cast<int>(number % kKept);
  std::optional<MatchRecord> record = ReadSlot(slot, true);
  // The slot may have passed to a later match: asking for 23 after 73 was recorded finds 73 there
  // and changes nothing.
  if (!record || record->number != number) return false;
  MatchRecord changed = *record;
  change(changed);
  // The callback may alter any field, so the number is put back; otherwise the record could move
  // to another match's slot.
  changed.number = number;
  Mend(changed);
  // Compared after Mend, so a change that the limits undo costs no write and still counts as
  // success.
  if (changed == *record) return true;
  WriteSlot(changed);
  return true;
}

std::array<LevelRecord, MatchHistory::kBotLevels> MatchHistory::ByLevel(const std::vector<MatchRecord>& records) {
  std::array<LevelRecord, kBotLevels> levels{};
  for (const MatchRecord& r : records) {
    // The records come from the caller and need not have passed Decode, so a level outside 1 to 7
    // is skipped before it becomes an array index.
    if (r.botLevel < 1 || r.botLevel > kBotLevels) continue;
    LevelRecord& at = levels[static_cast<size_t>(r.botLevel - 1)];
    ++at.matches;
    // A time-up counts as a match played but not as a win, so it lowers the rate just as a loss
    // does.
    if (r.result == MatchResult::Win) ++at.wins;
  }
  return levels;
}

}  // namespace tb
