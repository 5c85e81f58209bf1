/*
 * Turns a decided match into coins, rounding ticks up: 91 left make (91 + 9) / 10 = 10 seconds, so
 * 100 coins.
 */
#include "match/match_outcome.h"

namespace tb {

int MatchEndReward(const MatchOutcome& outcome) {
  if (!outcome.playerWon) return kMatchLossCoins;
  const int ticks = outcome.ticksLeft;
  return ticks > 0 ? kMatchCoinsPerStartedSecond * ((ticks + 9) / 10) : 0;
}

}  // namespace tb
