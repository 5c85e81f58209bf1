#pragma once
// MatchSeries: matches in a row (--matches N). It hears every decided match through the game
// scene's result listener, notes who won and at which bot level, ends a match that is not
// decided within kStuckSeconds (counted as stuck, never waited on), and asks the engine to
// stop once N matches are decided. The tally outlives the engine, so the summary line is
// printed after the run has shut down.

#include <chrono>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace tb {

struct MatchOutcome;
class GameManager;

struct SeriesTally {
  int wanted = 0;
  int matches = 0;      // decided (stuck ones included)
  int wins = 0;         // won by the player's fighter
  int timeouts = 0;     // the clock ran out with two or more standing
  int stuck = 0;        // ended by the series
  double seconds = 0;   // game seconds of every match, summed
  float longest = 0;    // the longest match, game seconds
  int longestIndex = 0; // its number, from 1
  double slowestMs = 0; // the match that took longest to play, wall-clock milliseconds
  int slowestIndex = 0; // its number, from 1
  int level = 0;        // the bot level of every match so far; -1 once they differ
  long pickups = 0, shots = 0, throws = 0, skills = 0;  // summed over the matches
  long holeDeaths = 0;   // falls into the die layer that no blow caused, summed
  int earlyDeaths = 0;   // matches whose first death came within kEarlySeconds of the start
  long botSwings = 0, botSwingsLanded = 0;  // the bots' melee blows, and those that hit
  static constexpr float kEarlySeconds = 5;

  // "summary: matches=<n> wins=<n> timeouts=<n> stuck=<n> mean_seconds=<s> bot_level=<l or mixed>
  // pickups=<p> shots=<p> throws=<p> skills=<p> hole_deaths=<n> early_deaths=<n> bot_swings=<n>
  // bot_hits=<n>": pickups to skills per match on average, the rest totals of the run
  std::string SummaryLine() const;
  // The longest and the slowest match, for a person reading the run (stderr).
  std::string SlowestLine() const;
};

class MatchSeries final : public EngineSystem {
 public:
  // Game seconds after which an undecided match is ended.
  static constexpr float kStuckSeconds = 120;
  // Seconds a match that is being ended may take to report its result.
  static constexpr float kGiveUpSeconds = 10;
  // Seconds after a decided match within which the next one must start.
  static constexpr float kNextMatchSeconds = 60;

  MatchSeries(Engine& engine, SeriesTally& tally) : engine_(engine), tally_(tally) {}

  // The game scene's result listener calls this for every decided match.
  void OnResult(const MatchOutcome& result);
  void OnFrameEnd() override;

 private:
  Engine& engine_;
  SeriesTally& tally_;
  Ref<GameManager> match_;   // the match being played
  float sinceStart_ = 0;     // unscaled seconds since its scene was built
  float sinceResult_ = 0;    // unscaled seconds since the last decided match
  bool decided_ = false;     // the current match has been decided
  bool endingStuck_ = false; // the series is ending it
  int matchLevel_ = 0;
  std::chrono::steady_clock::time_point matchStarted_{};
};

}  // namespace tb
