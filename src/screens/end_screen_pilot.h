#pragma once
// EndScreenPilot: plays the end of the match in headless runs the way the autopilot plays
// the match, by touching the screens' buttons: it never respawns, declines the victory chest
// and the double coins, answers a rating question, and presses "Next" once it has grown in.

#include "platform/core/component.h"

namespace tb {

class Button;
class ChestCanvas;
class EndGameScreen;

class EndScreenPilot final : public Component {
 public:
  EndGameScreen* endGame = nullptr;
  ChestCanvas* chest = nullptr;

  void Update() override;

 private:
  static constexpr int kTouch = 21;
  // The button this pilot would press now, or null.
  Button* Choice() const;
  Button* down_ = nullptr;
};

}  // namespace tb
