#pragma once
// "--scene game", the default: a match. The arena is the one the map manager picks (the
// tutorial until a first match is finished, then a random other than the last), or arena N
// with --arena N; the match controller puts the player and three bots on it, the HUD starts
// and times it; the end screen pays the match and its "Next" loads the scene again.

#include <functional>
#include <string>

#include "match/match_outcome.h"

namespace tb {

class Engine;

inline constexpr const char* kGameScene = "game";

// What the autopilot presses: the on-screen controls, or the keys or a pad bound to them.
enum class PilotInput { Touch, Keys, Pad };

struct GameSceneOptions {
  int arena = -1;          // -1: the map manager chooses
  bool autopilot = false;  // the player's fighter is played by pressing the on-screen buttons
  PilotInput pilot = PilotInput::Touch;
  // The end screens are pressed through (double coins and the chest declined, "Next"); on with
  // the autopilot, or alone for a match nobody plays.
  bool endScreenPilot = false;
  std::function<void(const MatchOutcome&)> onResult;  // hears every decided match (may be empty)
};

// The line a headless run prints for a decided match.
std::string MatchOutcomeLine(const MatchOutcome& outcome);

void RegisterGameScene(Engine& engine, GameSceneOptions options);
void BuildGameScene(Engine& engine, const GameSceneOptions& options);

}  // namespace tb
