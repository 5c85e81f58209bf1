#pragma once
// MatchRandom: the match's own random streams, apart from the shared source. The set-up
// stream picks the arena, the sky, the spawn columns and the bots' colours, skins, names and
// flags; the bots' stream makes every draw a bot makes (its tuning and its decisions). Each
// match seeds both afresh from the run's seed and the match's number, so two runs at the
// same seed meet the same arenas and set-ups match for match, whatever the bots do: a run
// at another bot level changes only the bots.

#include <cstdint>

#include "platform/core/random.h"

namespace tb {

class MatchRandom {
 public:
  static RandomStream& Setup();
  static RandomStream& Bots();
  // Seeds both streams for the next match (the game scene calls it as it builds).
  static void BeginMatch();

  // Both streams' exact state words, so a replay starts its match where the recorded one did.
  struct State {
    uint32_t setup[4] = {};
    uint32_t bots[4] = {};
  };
  static State Capture();
  // False (nothing changed) for an all-zero stream state.
  static bool Restore(const State& state);

 private:
  // Seeds match `index` of the run from the shared source's seed.
  static void SeedMatch(uint64_t index);
  static void FollowRunSeed();
};

}  // namespace tb
