#pragma once
// MatchHistory: the last kKept matches of the profile (result, coins, bot level, arena,
// length, when, and the replay that may go with it), for the menu's history screen.
//
// Each match is one text key of the saved profile, "MatchHistory<slot>", where the slot is
// the match's number modulo kKept: recording a match is one write (atomic like any other,
// held with the match's other writes while a match is played), and the 51st overwrites the
// oldest. A stored entry that cannot be read or holds a value out of its range is damage:
// it alone is left out (one error line per key and run), and its text is kept aside before
// a later match takes its slot. docs/profile-keys.md describes the format.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/date_time.h"

namespace tb {

// How a match ended for the player.
enum class MatchResult { Win, Loss, TimeUp };

struct MatchRecord {
  // The match's place in the profile's history, from 0; its slot is number % kKept.
  int64_t number = 0;
  MatchResult result = MatchResult::Loss;
  int coins = 0;     // what the match paid into the purse
  int botLevel = 1;  // 1..7
  int arena = 0;     // 0 the tutorial
  float seconds = 0; // from the start signal to the decision
  DateTime playedAt; // local time of the decision
  std::string replay;  // the replay's id (its file name under replays/), or empty

  bool operator==(const MatchRecord&) const = default;
};

// The player's matches and wins at one bot level.
struct LevelRecord {
  int matches = 0;
  int wins = 0;
  // Wins out of matches, 0..1; 0 when none was played.
  float rate() const { return matches > 0 ? static_cast<float>(wins) / static_cast<float>(matches) : 0.0f; }
};

class MatchHistory {
 public:
  static constexpr int kKept = 50;
  static constexpr std::string_view kKeyPrefix = "MatchHistory";
  static constexpr int kBotLevels = 7;
  // Bounds a stored entry must keep to.
  static constexpr int kMaxArena = 9999;
  static constexpr float kMaxSeconds = 24 * 3600;
  static constexpr size_t kMaxReplayId = 128;
  static constexpr std::string_view kTimeFormat = "yyyy-MM-dd HH:mm:ss";

  // The kept matches, oldest first; damaged entries are left out.
  static std::vector<MatchRecord> Load();
  // Stores `record` as the newest match, numbered after the newest kept (its `number` is
  // ignored), and returns that number. A read-only profile keeps it for the run.
  static int64_t Record(MatchRecord record);
  // Changes the kept match `number` (the double-coins ad paid, its replay was written);
  // false when it is not kept (any more).
  static bool Update(int64_t number, const std::function<void(MatchRecord&)>& change);

  // Matches and wins per bot level, index 0 for level 1.
  static std::array<LevelRecord, kBotLevels> ByLevel(const std::vector<MatchRecord>& records);

  // The stored text of a record, and back; nullopt for a text that is damaged.
  static std::string Encode(const MatchRecord& record);
  static std::optional<MatchRecord> Decode(std::string_view text);
  // A replay id is a plain file name: letters, digits, '.', '-', '_', not starting with '.'.
  static bool SafeReplayId(std::string_view id);

  static std::string_view ResultName(MatchResult result);
  static std::string SlotKey(int slot);
};

}  // namespace tb
