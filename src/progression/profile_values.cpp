#include "progression/profile_values.h"

#include <climits>
#include <string>

#include "common/saturating.h"
#include "platform/core/log.h"
#include "platform/storage/player_prefs.h"
#include "progression/player_data.h"
#include "progression/string_define.h"

namespace tb {
namespace {

using SD = StringDefine;

struct KeyRange {
  std::string_view key;
  bool perItem;  // the key is a prefix followed by an item id
  ProfileRange range;
};

constexpr ProfileRange Counter(int min, int max, int defaultValue) { return {min, max, defaultValue, true, 0}; }
constexpr ProfileRange Choice(int min, int max, int defaultValue) {
  return {min, max, defaultValue, false, defaultValue};
}

// The wins towards the chest run 0 to 9; the tenth is saved, then the chest opens and the
// count starts again (a run killed in between leaves 10, and the next win opens it).
constexpr int kChestPointsMax = 10;
// Far beyond what a price can reach (100 x 1.1^L passes the largest purse near level 176),
// and low enough that 5 HP a level stays a small number.
constexpr int kUpgradeLevelMax = 9999;
// A badge shows three digits.
constexpr int kSkillChargesMax = 999;
// No catalogue item asks for more advertisements than this (data-assets.md).
constexpr int kAdsWatchedMax = 1000;

const KeyRange kRanges[] = {
    // Any value but 1 has always meant "off".
    {SD::SOUND, false, {0, 1, 1, false, 0}},
    {SD::LAST_PLAY_TURN, false, Counter(0, INT_MAX, 0)},
    {SD::COIN, false, Counter(0, INT_MAX, 0)},
    {SD::SHOW_RATE_DIALOG, false, Counter(0, 1, 0)},
    {SD::PICKED_HAT, false, Choice(0, INT_MAX, -100)},
    {SD::TRIAL_HAT_ID, false, Choice(0, INT_MAX, -1)},
    {SD::PLAYED_MATCH_AMOUNT, false, Counter(1, INT_MAX, 1)},
    {SD::LAST_RECEIVED_ONLINE_REWARD, false, Counter(0, 2, 0)},
    {SD::INITED_PLAYER_SKILL, false, Counter(0, 1, 0)},
    {SD::PLAYER_WIN_MATCH_FOR_CHEST, false, Counter(0, kChestPointsMax, 0)},
    {SD::SELECTED_FLAG, false, Counter(0, 1, 0)},
    {PlayerData::kRankPointKey, false, Counter(0, INT_MAX, 0)},
    {PlayerData::kUpgradeLevelKey, false, Counter(1, kUpgradeLevelMax, 1)},
    {PlayerData::kLevelKey, false, Counter(1, INT_MAX, 1)},
    // Per item. An unlock flag other than 1 has always meant "not owned".
    {SD::UNLOCKED_HAT, true, Choice(0, 1, 0)},
    {SD::UNLOCKED_SKIN, true, Choice(0, 1, 0)},
    {SD::UNLOCKED_WEAPON, true, Choice(0, 1, 0)},
    {SD::CURRENT_ADS_HAT, true, Counter(0, kAdsWatchedMax, 0)},
    {SD::CURRENT_ADS_SKIN, true, Counter(0, kAdsWatchedMax, 0)},
    {SD::CURRENT_ADS_WEAPON, true, Counter(0, kAdsWatchedMax, 0)},
    {SD::PLAYER_SKILL, true, Counter(0, kSkillChargesMax, 0)},
};

std::string RangeText(const ProfileRange& r) {
  std::string text = std::to_string(r.min) + " to " + std::to_string(r.max);
  if (r.defaultValue < r.min || r.defaultValue > r.max) text += " (or " + std::to_string(r.defaultValue) + ")";
  return text;
}

}  // namespace

int ProfileRange::Mend(int value) const {
  if (Holds(value)) return value;
  if (!toNearestBound) return fallback;
  return value < min ? min : max;
}

const ProfileRange* ProfileValues::RangeOf(std::string_view key) {
  for (const KeyRange& e : kRanges) {
    if (e.perItem ? key.size() > e.key.size() && key.starts_with(e.key) : key == e.key) return &e.range;
  }
  return nullptr;
}

int ProfileValues::Get(std::string_view key) {
  const ProfileRange* range = RangeOf(key);
  if (!range) return PlayerPrefs::GetInt(key, 0);
  const int stored = PlayerPrefs::GetInt(key, range->defaultValue);
  if (range->Holds(stored)) return stored;
  const int used = range->Mend(stored);
  if (PlayerPrefs::FirstReport(key)) {
    const std::string aside = PlayerPrefs::KeepAside(key);
    Log::Error("Profile: \"" + std::string(key) + "\" holds " + std::to_string(stored) + ", outside " +
               RangeText(*range) + "; using " + std::to_string(used) +
               (!aside.empty()             ? "; the old value is kept as \"" + aside + "\""
                : PlayerPrefs::readOnly() ? " (the read-only profile keeps it as it is)"
                                          : " (the old value could not be copied aside)"));
  }
  return used;
}

bool ProfileValues::Set(std::string_view key, int value) {
  const ProfileRange* range = RangeOf(key);
  return PlayerPrefs::SetInt(key, range ? range->Mend(value) : value);
}

int ProfileValues::Add(std::string_view key, long long delta) {
  const ProfileRange* range = RangeOf(key);
  const int lo = range ? range->min : INT_MIN;
  const int hi = range ? range->max : INT_MAX;
  const int value = SaturatingAdd(Get(key), delta, lo, hi);
  Set(key, value);
  return value;
}

}  // namespace tb
