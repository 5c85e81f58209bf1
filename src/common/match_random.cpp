/*
 * Keeps both streams in one static and seeds them on demand. Before a stream is handed out,
 * captured or replaced, the stored seed count is compared with the shared source's. A difference
 * restarts the numbering at match 0.
 */
#include "common/match_random.h"

namespace tb {
namespace {

struct Streams {
  RandomStream setup, bots;
  uint64_t match = 0;
  uint64_t seedCount = ~uint64_t(0);  // the shared source's seeding these follow
};

Streams& S() {
  static Streams s;
  return s;
}

// Distinct, well-mixed seeds per run, match and stream.
uint64_t Mix(uint64_t run, uint64_t match, uint64_t stream) {
  // Match 0 contributes nothing here, so the stream number alone keeps its two seeds apart.
  uint64_t z = run ^ (match * 0x9e3779b97f4a7c15ull) ^ (stream * 0xd1b54a32d192ed03ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

}  // namespace

void MatchRandom::SeedMatch(uint64_t index) {
  Streams& s = S();
  s.match = index;
  s.seedCount = Random::SeedCount();
  s.setup.Seed(Mix(Random::Seed(), index, 1));
  s.bots.Seed(Mix(Random::Seed(), index, 2));
}

// Seeding the shared source again starts the run over: the streams follow it.
void MatchRandom::FollowRunSeed() {
  if (S().seedCount != Random::SeedCount()) SeedMatch(0);
}

RandomStream& MatchRandom::Setup() {
  FollowRunSeed();
  return S().setup;
}

RandomStream& MatchRandom::Bots() {
  FollowRunSeed();
  return S().bots;
}

MatchRandom::State MatchRandom::Capture() {
  FollowRunSeed();
  State state;
  S().setup.GetState(state.setup);
  S().bots.GetState(state.bots);
  return state;
}

bool MatchRandom::Restore(const State& state) {
  auto zero = [](const uint32_t* w) { return (w[0] | w[1] | w[2] | w[3]) == 0; };
  if (zero(state.setup) || zero(state.bots)) return false;
  // Catches up first; otherwise the next Setup or Bots call could notice a pending reseed and
  // overwrite the restored states.
  FollowRunSeed();
  S().setup = RandomStream(state.setup[0], state.setup[1], state.setup[2], state.setup[3]);
  S().bots = RandomStream(state.bots[0], state.bots[1], state.bots[2], state.bots[3]);
  return true;
}

void MatchRandom::BeginMatch() {
  // After five matches and a reseed, this takes the number from 5 to 0, so the next match is 1,
  // not 6.
  FollowRunSeed();
  SeedMatch(S().match + 1);
}

}  // namespace tb
