#pragma once
// Random: the one seedable source of the game. Integer draws are uniform over [min, max),
// float draws over [min, max]. The generator is our own, so a seed gives the same draws on
// every platform and standard library.

#include <cstdint>

namespace tb {

class Random {
 public:
  static void InitState(uint64_t seed);
  // Uniform over [min, max); returns min when max <= min.
  static int Range(int min, int max);
  // Uniform over [min, max] (both ends reachable); returns min when max <= min.
  static float Range(float min, float max);
  // Uniform over [0, 1].
  static float Value();
  // Raw 32 random bits.
  static uint32_t NextUInt();
};

}  // namespace tb
