#pragma once
// RespawnUI: the panel over the match while the player's fighter is dead. The HUD says at
// every clock tick which offers stand (give up always; the rewarded respawn while more than
// 20 s are left and two fighters still fight); each button comes up 1 s after its offer
// starts and goes the moment it ends. The respawn button counts down the seconds its offer
// has left. A respawn costs a rewarded advertisement ("Respawn"); a skipped or failed one
// changes nothing. Keys and the pad move between the buttons and press them (FocusNavigator);
// a button that comes up takes the focus when none is on a pressable one, the respawn first.
// Escape is not "give up": a match is never lost to the key that pauses it.

#include "hud/hud_panels.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace tb {

class Button;
class FocusNavigator;
class Text;
class Toast;

class RespawnUI final : public Component, public RespawnPanel {
 public:
  static constexpr float kButtonDelaySeconds = 1;
  static constexpr const char* kRespawnKeyEvent = "Respawn";

  Button* repspawnBtn = nullptr;
  Button* giveUpBtn = nullptr;
  Text* countDownTxt = nullptr;  // on the respawn button: seconds the offer has left
  Toast* toast = nullptr;        // says when no advertisement could be shown
  FocusNavigator* navigator = nullptr;  // the keys' focus over the two buttons

  // A button's 1 s delay has been started since it was last disallowed or the panel hidden.
  bool firstEnableGiveUp = false;
  bool firstEnableRespawn = false;
  RoutineHandle enableGiveUpBtnCo;
  RoutineHandle enableRespawnBtnCo;

  GameObject& panelObject() override { return gameObject(); }
  void Show(bool respawn, bool giveUp) override;

  void GiveUp();
  void Respawn();
  // The respawn advertisement paid: the player is back.
  void RespawnEarned();

  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Offer(Button* button, bool allowed, bool& flag, RoutineHandle& delay);
  Routine ShowAfterDelay(Button* button);
  // The badge: the seconds left to take the respawn offer.
  void RefreshCountDown();
  void Hide();
};

}  // namespace tb
