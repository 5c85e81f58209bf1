// The match's own random streams: seeded per match from the run's seed, apart from the
// shared source, so two runs at one seed meet the same set-ups match for match.

#include <gtest/gtest.h>

#include <vector>

#include "common/match_random.h"
#include "platform/core/random.h"

namespace tb {
namespace {

// The first draws of both streams for the first `matches` matches of a run at `seed`, with
// `sharedDraws` draws from the shared source before each match (another bot level, another
// length of match).
std::vector<int> PlayRun(uint64_t seed, int matches, int sharedDraws) {
  Random::InitState(seed);
  std::vector<int> draws;
  for (int m = 0; m < matches; ++m) {
    for (int i = 0; i < sharedDraws; ++i) Random::Range(0, 1000);
    MatchRandom::BeginMatch();
    for (int i = 0; i < 3; ++i) draws.push_back(MatchRandom::Setup().Range(0, 1000000));
    // The bots draw as often as they like: the next match's set-up does not move.
    for (int i = 0; i < sharedDraws * 3; ++i) MatchRandom::Bots().Range(0, 1000000);
    draws.push_back(MatchRandom::Bots().Range(0, 1000000));
  }
  return draws;
}

TEST(MatchRandom, EachMatchDrawsTheSameWhateverElseWasDrawn) {
  const std::vector<int> quiet = PlayRun(11, 5, 0);
  // Different in what happened between matches, same in every match's own draws except the
  // bots' after their extra draws.
  const std::vector<int> busy = PlayRun(11, 5, 40);
  for (size_t m = 0; m < 5; ++m)
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(busy[m * 4 + i], quiet[m * 4 + i]) << "match " << m;
  // Another seed, another run; another match, other draws.
  EXPECT_NE(PlayRun(12, 5, 0), quiet);
  EXPECT_NE(quiet[0], quiet[4]);
}

TEST(MatchRandom, SeedingTheSharedSourceAgainStartsTheRunOver) {
  Random::InitState(5);
  MatchRandom::BeginMatch();
  const int first = MatchRandom::Bots().Range(0, 1000000);
  MatchRandom::BeginMatch();
  Random::InitState(5);
  MatchRandom::BeginMatch();
  EXPECT_EQ(MatchRandom::Bots().Range(0, 1000000), first);
}

}  // namespace
}  // namespace tb
