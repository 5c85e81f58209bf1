#pragma once
// MatchOutcome: the one answer of a match. The match controller fills the decision when it
// ends the match (who won, how many stood, how long it ran, the clock left) and posts it once
// as MatchDecided; the HUD and the end screen present and pay from it, and the runs that
// report matches print it.

#include <string>

#include "common/enums.h"

namespace tb {

// How a match was decided.
enum class MatchEnding { None, LastStanding, TimeUp, GaveUp };

struct MatchOutcome {
  MatchEnding ending = MatchEnding::None;
  // The winner: the one fighter alive when the match was decided. Empty names and
  // playerWon false when nobody won (the clock ran out with several standing, the player
  // gave up, or the last two fell together).
  std::string winner;      // its colour as worn ("Red", ...)
  std::string winnerName;  // its display name
  bool playerWon = false;
  int left = 0;          // fighters alive at the decision
  float seconds = 0;     // game time from the start signal to the decision
  int matchTicks = 0;    // the match's length on the clock, ticks of 0.1 s
  int ticksLeft = 0;     // what the clock showed at the decision

  // What all four fighters did, counted from the start of the scene until the match is
  // reported (the survivors keep fighting on the end screen): items taken, shots fired,
  // weapons thrown, skills started.
  int pickups = 0, shots = 0, throws = 0, skills = 0;
  // How the fight went: falls into the die layer that no blow caused, the game seconds from
  // the start signal to the first death (-1: nobody died), the bots' melee blows and those
  // that hit.
  int holeDeaths = 0;
  float firstDeath = -1;
  int botSwings = 0, botSwingsLanded = 0;

  // Filled by whoever reports the match: the arena played (0 the tutorial) and what the
  // match added to the purse by the time the player left its end screen.
  int arena = 0;
  int coins = 0;
  std::string player;  // the player's colour
  // The id of the match's replay in the data folder's replays/ (ListReplays, ReplayFileOf);
  // empty when none was kept.
  std::string replay;
};

// The coins the end of the match pays: 10 per started second left on the clock for a
// player win, 50 for a loss or a draw.
inline constexpr int kMatchLossCoins = 50;
inline constexpr int kMatchCoinsPerStartedSecond = 10;
int MatchEndReward(const MatchOutcome& outcome);

}  // namespace tb
