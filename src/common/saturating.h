#pragma once
// Counter arithmetic that stops at a bound instead of wrapping: the purse, levels, match
// counts and rank points come from a saved profile that may hold anything, and a counter that
// wraps turns into a negative number the next run saves.

#include <algorithm>
#include <climits>

namespace tb {

// `value + delta`, held within [lo, hi].
constexpr int SaturatingAdd(int value, long long delta, int lo = INT_MIN, int hi = INT_MAX) {
  // Both terms fit in 32 bits or are clamped first, so the sum cannot overflow 64 bits.
  const long long d = std::clamp(delta, static_cast<long long>(INT_MIN) * 2, static_cast<long long>(INT_MAX) * 2);
  return static_cast<int>(std::clamp(static_cast<long long>(value) + d, static_cast<long long>(lo),
                                     static_cast<long long>(hi)));
}

// `a * b`, held within [lo, hi].
constexpr int SaturatingMul(int a, int b, int lo = INT_MIN, int hi = INT_MAX) {
  return static_cast<int>(
      std::clamp(static_cast<long long>(a) * b, static_cast<long long>(lo), static_cast<long long>(hi)));
}

}  // namespace tb
