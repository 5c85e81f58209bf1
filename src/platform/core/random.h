#pragma once
// Random: the one seedable source of the game. Integer draws are uniform over [min, max),
// float draws over [min, max]. The generator is our own, so a seed gives the same draws on
// every platform and standard library.

#include <cstdint>

namespace tb {

// A generator of its own, for draws that must not shift when other code draws more or less
// often from the shared source. Same draws and ranges as Random.
class RandomStream {
 public:
  RandomStream() { Seed(0); }
  explicit RandomStream(uint64_t seed) { Seed(seed); }
  // Starts from these exact state words (not all zero).
  RandomStream(uint32_t a, uint32_t b, uint32_t c, uint32_t d) : s_{a, b, c, d} {}
  void Seed(uint64_t seed);
  int Range(int min, int max);
  float Range(float min, float max);
  float Value();
  uint32_t NextUInt();
  // The exact state words, to carry a stream over (a replay starts where the match did).
  void GetState(uint32_t out[4]) const;

 private:
  uint32_t s_[4];
};

class Random {
 public:
  static void InitState(uint64_t seed);
  // The seed of the last InitState, and how many times it was called: streams seeded from
  // the run's seed see when it is seeded again.
  static uint64_t Seed();
  static uint64_t SeedCount();
  // Uniform over [min, max); returns min when max <= min.
  static int Range(int min, int max);
  // Uniform over [min, max] (both ends reachable); returns min when max <= min.
  static float Range(float min, float max);
  // Uniform over [0, 1].
  static float Value();
  // Raw 32 random bits.
  static uint32_t NextUInt();
  // The shared source's exact state words, and putting them back (replays); an all-zero
  // state is refused.
  static void GetState(uint32_t out[4]);
  static bool SetState(const uint32_t in[4]);
};

}  // namespace tb
