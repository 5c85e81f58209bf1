/*
 * Keeps the running score of a series of matches and drives it from one match to the next.
 * OnFrameEnd notices a new GameManager, resets the per-match state and times the match; OnResult
 * adds the outcome to the shared tally and closes the match until the next GameManager appears. A
 * match that runs too long is given up, and if no result follows, a made-up one goes through
 * OnResult too. Once the wanted number is reached, both methods return at once.
 */
#include "app/match_series.h"

#include <cstdio>

#include "app/game_scene.h"
#include "match/game_manager.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "progression/player_data.h"

namespace tb {

std::string SeriesTally::SummaryLine() const {
  char mean[32];
  std::snprintf(mean, sizeof mean, "%.1f", matches > 0 ? seconds / matches : 0.0);
  const std::string levelText = level < 0 ? "mixed" : std::to_string(level);
  // The cast keeps the fraction: 7 pickups over 2 matches give "3.5", not "3.0". With no matches
  // the average is 0.0.
  auto perMatch = [this](long total) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", matches > 0 ? static_cast<double>(total) / matches : 0.0);
    return std::string(text);
  };
  return "summary: matches=" + std::to_string(matches) + " wins=" + std::to_string(wins) +
         " timeouts=" + std::to_string(timeouts) + " stuck=" + std::to_string(stuck) + " mean_seconds=" + mean +
         " bot_level=" + levelText + " pickups=" + perMatch(pickups) + " shots=" + perMatch(shots) +
         " throws=" + perMatch(throws) + " skills=" + perMatch(skills) + " hole_deaths=" + std::to_string(holeDeaths) +
         " early_deaths=" + std::to_string(earlyDeaths) + " bot_swings=" + std::to_string(botSwings) +
         " bot_hits=" + std::to_string(botSwingsLanded);
}

std::string SeriesTally::SlowestLine() const {
  char line[160];
  std::snprintf(line, sizeof line, "series: longest match #%d: %.1f s of game; slowest to play #%d: %.1f ms",
                longestIndex, static_cast<double>(longest), slowestIndex, slowestMs);
  return line;
}

void MatchSeries::OnResult(const MatchOutcome& result) {
  // A second result for the same match is dropped, since decided_ stays set until OnFrameEnd sees
  // another GameManager.
  if (decided_ || tally_.matches >= tally_.wanted) return;
  decided_ = true;
  sinceResult_ = 0;
  ++tally_.matches;
  tally_.seconds += result.seconds;
  tally_.pickups += result.pickups;
  tally_.shots += result.shots;
  tally_.throws += result.throws;
  tally_.skills += result.skills;
  tally_.holeDeaths += result.holeDeaths;
  // A negative firstDeath is not counted, and neither is a death at exactly 5 s.
  if (result.firstDeath >= 0 && result.firstDeath < SeriesTally::kEarlySeconds) ++tally_.earlyDeaths;
  tally_.botSwings += result.botSwings;
  tally_.botSwingsLanded += result.botSwingsLanded;
  // The first match is taken whatever its length, so the index is never left at 0.
  if (result.seconds > tally_.longest || tally_.matches == 1) {
    tally_.longest = result.seconds;
    tally_.longestIndex = tally_.matches;
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - matchStarted_).count();
  if (ms > tally_.slowestMs || tally_.matches == 1) {
    tally_.slowestMs = ms;
    tally_.slowestIndex = tally_.matches;
  }
  // Tested first, so a match the series gave up counts as stuck whatever its result says. Losses,
  // and matches without a winner where at most one is left, add only to matches.
  if (endingStuck_) {
    ++tally_.stuck;
  } else if (result.winner.empty()) {
    if (result.left > 1) ++tally_.timeouts;
  } else if (result.playerWon) {
    ++tally_.wins;
  }
  const int level = matchLevel_ > 0 ? matchLevel_ : PlayerData::instance().GetLevelBotFromPlayerRp();
  // Levels 3, 3, 4, 3 leave 3, 3, -1, -1: no later level equals -1, so it stays mixed.
  if (tally_.matches == 1)
    tally_.level = level;
  else if (tally_.level != level)
    tally_.level = -1;
  if (tally_.matches >= tally_.wanted) engine_.RequestQuit();
}

void MatchSeries::OnFrameEnd() {
  if (tally_.matches >= tally_.wanted) return;
  // Unscaled time: a match frozen at time scale 0 must not hold the series for ever.
  const float dt = Time::UnscaledDeltaTime();
  GameManager* gm = GameManager::instance();
  if (gm && gm != match_.Get()) {  // the scene was built again: the next match
    match_ = gm;
    sinceStart_ = 0;
    decided_ = false;
    endingStuck_ = false;
    matchLevel_ = PlayerData::instance().GetLevelBotFromPlayerRp();
    matchStarted_ = std::chrono::steady_clock::now();
  }
  if (!gm) return;
  if (decided_) {
    sinceResult_ += dt;
    if (sinceResult_ >= kNextMatchSeconds) {
      Log::Error("match series: no next match " + std::to_string(int(kNextMatchSeconds)) +
                 " s after the last one was decided; loading it");
      // Restarting the wait gives the load another 60 s before it is asked for again.
      sinceResult_ = 0;
      engine_.scenes().LoadScene(kGameScene);
    }
    return;
  }
  sinceStart_ += dt;
  // That is 130 s after the start; endingStuck_ is still set, so OnResult files this under stuck.
  if (endingStuck_ && sinceStart_ >= kStuckSeconds + kGiveUpSeconds) {
    // Giving up decided nothing: count it here so the series goes on.
    Log::Error("match series: the match that was ended gave no result; counting it");
    MatchOutcome unheard;
    unheard.seconds = sinceStart_;
    OnResult(unheard);
    return;
  }
  if (sinceStart_ < kStuckSeconds || endingStuck_) return;
  // Undecided for too long: end it the way a player giving up does, and count it.
  Log::Error("match series: match " + std::to_string(tally_.matches + 1) + " undecided after " +
             std::to_string(int(kStuckSeconds)) + " s; ending it");
  // Set before the call, so a result reported from inside GiveUp already counts as stuck.
  endingStuck_ = true;
  gm->GiveUp();
}

}  // namespace tb
