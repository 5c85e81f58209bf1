#pragma once
// ProfileValues: the sane range of every whole number the saved profile holds, and the reads
// and writes that keep to it. A profile can hold anything (an old build, a hand edit, a
// broken tool), so a value out of its range is damage: one error line per key and run, the
// old value kept aside in the profile ("<key>.damaged"), and the nearest bound (a counter)
// or the default (a choice, such as a hat id) used instead. Writes are held within the range,
// and Add stops at the bounds instead of wrapping. docs/profile-keys.md lists the ranges.

#include <string_view>

namespace tb {

struct ProfileRange {
  int min = 0;
  int max = 0;
  // Read for a missing key; also valid outside [min, max] when it means "nothing saved"
  // (-100 for the worn hat, -1 for the trial hat).
  int defaultValue = 0;
  // Out of range: the nearest bound (counters), or else `fallback` (choices and flags; the
  // default, except where the game always read other values another way).
  bool toNearestBound = true;
  int fallback = 0;

  bool Holds(int value) const { return value == defaultValue || (value >= min && value <= max); }
  // The value to use in place of `value`.
  int Mend(int value) const;
};

class ProfileValues {
 public:
  // The range of an integer key (a per-item key by its constant); null for any other key.
  static const ProfileRange* RangeOf(std::string_view key);

  // The stored value of `key` within its range (see above); a key without a range reads as
  // a plain PlayerPrefs::GetInt with default 0.
  static int Get(std::string_view key);
  // Stores `value` held within the key's range; false as PlayerPrefs::SetInt.
  static bool Set(std::string_view key, int value);
  // Get, plus `delta` stopping at the key's bounds, then Set; returns the new value.
  static int Add(std::string_view key, long long delta);
};

}  // namespace tb
