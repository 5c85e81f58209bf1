#pragma once
// "--scene game", the default: a match. The arena is the one the map manager picks (the
// tutorial until a first match is finished, then a random other than the last), or arena N
// with --arena N; the match controller puts the player and three bots on it, the HUD starts
// and times it. Until the end screen exists a decided match shows its winner for a moment and
// the next one starts by loading the scene again.

#include <functional>
#include <string>

namespace tb {

class Engine;

inline constexpr const char* kGameScene = "game";

// What a decided match reports (the headless runs print it).
struct MatchResult {
  int arena = 0;         // 0 the tutorial, 1..N the others
  float seconds = 0;     // of game time, from the start signal to the decision
  std::string winner;    // the winner's colour, empty when nobody won
  int left = 0;          // fighters alive at the decision
};

// Registers the scene "game"; arena -1 lets the map manager choose. `onResult` (may be
// empty) hears every decided match.
void RegisterGameScene(Engine& engine, int arena, std::function<void(const MatchResult&)> onResult = {});
void BuildGameScene(Engine& engine, int arena);

}  // namespace tb
