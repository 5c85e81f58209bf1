/*
 * Produces repeatable random numbers from four 32-bit state words. RandomStream holds the
 * algorithm, and the ranged and float draws are all built on its NextUInt. Random forwards to one
 * shared stream, so each draw there shifts what later callers get.
 */
#include "platform/core/random.h"

namespace tb {
namespace {

// k must be 1 to 31; at 0 the right shift would be by 32, which is undefined.
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// Advances x in place, so repeated calls give successive outputs.
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// The shared source. Until seeded it starts from fixed words, as it always has.
struct Shared {
  RandomStream stream{0x9e3779b9u, 0x243f6a88u, 0xb7e15162u, 0x7f4a7c15u};
  uint64_t seed = 0;
  uint64_t seedCount = 0;
};

Shared& Gen() {
  static Shared shared;
  return shared;
}

}  // namespace

// xoshiro128** seeded by splitmix64: small, fast and with good statistics.
void RandomStream::Seed(uint64_t seed) {
  uint64_t x = seed;
  for (int i = 0; i < 4; i += 2) {
    uint64_t v = SplitMix(x);
    s_[i] = static_cast<uint32_t>(v);
    s_[i + 1] = static_cast<uint32_t>(v >> 32);
  }
  // All-zero words would stay zero through every step of NextUInt, giving 0 forever.
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t RandomStream::NextUInt() {
  uint32_t* s = s_;
  uint32_t result = Rotl(s[1] * 5, 7) * 9;
  // Taken before s[1] changes below; the order of these updates is part of the sequence a seed
  // gives.
  uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

int RandomStream::Range(int min, int max) {
  // An empty range uses up no draw.
  if (max <= min) return min;
  // Widened first, as max - min can overflow an int; the largest span, 2^32 - 1, still fits 32
  // bits.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Lemire's multiply-shift with rejection: exactly uniform.
  uint64_t m = static_cast<uint64_t>(NextUInt()) * span;
  uint32_t low = static_cast<uint32_t>(m);
  // The threshold is below span, so a low word of span or more is accepted without the division.
  // For Range(1, 7) span is 6 and the threshold 4: a draw of 0xC0000000 gives high word 4 and
  // returns 5, while 0x80000000 gives low word 0 and is drawn again.
  if (low < span) {
    uint32_t threshold = static_cast<uint32_t>((0x100000000ull - span) % span);
    while (low < threshold) {
      m = static_cast<uint64_t>(NextUInt()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int>(min + static_cast<int64_t>(m >> 32));
}

float RandomStream::Value() {
  // 24 bits over [0, 2^24 - 1] so 1.0 is reachable.
  return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float RandomStream::Range(float min, float max) {
  if (max <= min) return min;
  return min + (max - min) * Value();
}

void RandomStream::GetState(uint32_t out[4]) const {
  for (int i = 0; i < 4; ++i) out[i] = s_[i];
}

void Random::GetState(uint32_t out[4]) { Gen().stream.GetState(out); }

bool Random::SetState(const uint32_t in[4]) {
  if ((in[0] | in[1] | in[2] | in[3]) == 0) return false;
  // Replaces only the words; Seed() and SeedCount() still tell of the last InitState.
  Gen().stream = RandomStream(in[0], in[1], in[2], in[3]);
  return true;
}

void Random::InitState(uint64_t seed) {
  Shared& g = Gen();
  g.stream.Seed(seed);
  g.seed = seed;
  // Counts even when the seed is the same as before, so a reseed can be noticed.
  ++g.seedCount;
}

uint64_t Random::Seed() { return Gen().seed; }
uint64_t Random::SeedCount() { return Gen().seedCount; }
uint32_t Random::NextUInt() { return Gen().stream.NextUInt(); }
int Random::Range(int min, int max) { return Gen().stream.Range(min, max); }
float Random::Value() { return Gen().stream.Value(); }
float Random::Range(float min, float max) { return Gen().stream.Range(min, max); }

}  // namespace tb
