#pragma once
// MatchHistoryRecorder: puts every match of the game scene into the profile's match history
// (MatchHistory) the moment it is decided, so a game closed on the end screen still keeps
// it, and corrects its coins when the end screen pays them (the match's reward, the double
// coins). A practice round or the menu's sparring records nothing.

#include <cstdint>
#include <functional>
#include <string>

#include "common/event_dispatcher.h"
#include "platform/core/component.h"
#include "progression/match_history.h"

namespace tb {

class EndGameScreen;
struct MatchOutcome;

class MatchHistoryRecorder final : public Component {
 public:
  // The end screen whose payments count for the match (may be null: then the match's coins
  // are what it had plus the reward it is owed).
  EndGameScreen* endGame = nullptr;
  // The arena played when it was chosen by hand (--arena N); -1: the map manager's choice.
  int forcedArena = -1;

  // A player win, a time-out with several standing, and anything else a loss (beaten, given
  // up, or the last two falling together).
  static MatchResult ResultOf(const MatchOutcome& outcome);

  // The match's replay is written once the player leaves its end screen: its entry learns
  // the replay's id then (ignored before the match is recorded, or for an empty id).
  void ReplayKept(const std::string& id);

  // The number of the match recorded by this scene, -1 before.
  int64_t recorded() const { return recorded_; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void StartGameEvent();
  void MatchDecidedEvent(const MatchOutcome& outcome);
  int CoinsNow() const;

  EventListeners events_;
  bool tutorialArena_ = false;
  int botLevel_ = 0;
  int64_t recorded_ = -1;
  int coins_ = 0;
};

}  // namespace tb
