#pragma once
// "--scene game", the default: a match. The arena is the one the map manager picks (the
// tutorial until a first match is finished, then a random other than the last), or arena N
// with --arena N; the match controller puts the player and three bots on it, the HUD starts
// and times it; the end screen pays the match and its "Next" loads the scene again.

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
  int coins = 0;         // what the match added to the purse (pickups, the end reward, doubling, the chest)
  // What all four fighters did: items taken, shots fired, weapons thrown, skills started.
  int pickups = 0, shots = 0, throws = 0, skills = 0;
  int holeDeaths = 0;       // falls into the die layer that no blow caused
  float firstDeath = -1;    // game seconds from the start signal to the first death; -1: none
  int botSwings = 0, botSwingsLanded = 0;  // the bots' melee blows, and those that hit
  std::string player;       // the player's colour
};

struct GameSceneOptions {
  int arena = -1;          // -1: the map manager chooses
  bool autopilot = false;  // the player's fighter is played by pressing the on-screen buttons
  // The end screens are pressed through (double coins and the chest declined, "Next"); on with
  // the autopilot, or alone for a match nobody plays.
  bool endScreenPilot = false;
  std::function<void(const MatchResult&)> onResult;  // hears every decided match (may be empty)
};

// The line a headless run prints for a decided match.
std::string MatchResultLine(const MatchResult& result);

void RegisterGameScene(Engine& engine, GameSceneOptions options);
void BuildGameScene(Engine& engine, const GameSceneOptions& options);

}  // namespace tb
