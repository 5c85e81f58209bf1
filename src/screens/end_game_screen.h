#pragma once
// EndGameScreen: the end of the match. Once per match, 1 s after the match controller has
// decided it, it shows the controller's outcome (who won; nothing is counted here), pays the
// match's coins (MatchEndReward), raises the level for a win, keeps the win and loss streaks,
// pays or clears the rank points, counts the finished match, and then runs the buttons: the lit cup flies to the chest bar
// and adds a chest point (the tenth opens the victory chest), the double-coins offer pulses,
// the rating question may come once ever, and "Next" grows in to start the next match.
// Keys and the pad play it as the menus do (FocusNavigator): "Next" takes the focus when it
// comes up unless the player has moved it (to the double coins, say). The rating
// question has its own focus, on "Not now" first, so a key meant for "Next" rates nothing.
//
// Widget fields are the screen's layout (BuildMatchScreens makes them); everything is
// assigned before the screen awakes.

#include <functional>
#include <string>

#include "hud/hud_panels.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "platform/tween/tween.h"

namespace tb {

class Button;
class ChestCanvas;
class FocusNavigator;
class GameObject;
class GameUI;
class Image;
class RectTransform;
class SkeletonGraphic;
class Slider;
class Text;
class Toast;
class Transform;

class EndGameScreen final : public Component, public MatchEnd {
 public:
  static constexpr float kResultDelaySeconds = 1;
  static constexpr float kCupFlightSeconds = 0.5f;
  static constexpr float kAfterInterSeconds = 0.5f;
  static constexpr float kAfterWinSeconds = 0.5f;
  static constexpr float kNoThanksWaitSeconds = 2.5f;
  static constexpr float kNoThanksGrowSeconds = 0.5f;
  static constexpr float kChestFlightSeconds = 1;
  static constexpr float kX2PulseSeconds = 0.7f;
  static constexpr float kX2PulseScale = 1.1f;
  static constexpr float kPopSeconds = 0.4f;
  static constexpr int kRateAtMatchOfRun = 4;
  static constexpr const char* kInterKeyEvent = "EndMatch";
  static constexpr const char* kX2KeyEvent = "x2EndGame";
  static constexpr Color kChestNotReady = Color::FromRgb(0x5E5E5E);

  // ---- layout ----------------------------------------------------------------------------
  GameUI* gameUI = nullptr;  // the match HUD: the clock, the controls, the win counts
  GameObject* endGamePanel = nullptr;
  Text* winnerNameTxt = nullptr;
  Image* cupImgOn = nullptr;
  Image* cupImgOn2 = nullptr;  // the copy that flies to the chest bar
  Image* cupImgOff = nullptr;
  GameObject* cupGlow = nullptr;     // the rays behind the lit cup
  Transform* cupGroup = nullptr;     // the cups and where the flying one lands: pops in at the result
  RectTransform* cupImg2 = nullptr;  // where (and how small) the flying cup lands
  Button* x2Btn = nullptr;           // second child: the "+{0}" coin text
  Button* noThanksBtn = nullptr;     // "Next": declines the double coins and goes on
  Button* nextMatchBtn = nullptr;    // hidden on the end screen
  Button* chestBtn = nullptr;        // the chest picture; pressing it does nothing
  SkeletonGraphic* chestGraphic = nullptr;  // its picture (the tint says whether it is ready)
  Slider* processToChest = nullptr;
  Text* processToChestTxt = nullptr;
  GameObject* hideWhenClickChestBtn = nullptr;  // blocks touches while the chest opens
  GameObject* ratePopup = nullptr;
  Button* rate4Btn = nullptr;
  Button* rate5Btn = nullptr;
  Button* rateLaterBtn = nullptr;  // "Not now": closes the question; it is not asked again
  FocusNavigator* navigator = nullptr;  // the end screen's buttons
  ChestCanvas* chestCanvas = nullptr;
  Toast* toast = nullptr;

  // Heard once per match, when the player leaves the end screen: the outcome with the fight
  // counts so far and what the match added to the purse.
  std::function<void(const MatchOutcome&)> onMatchOver;

  // ---- state -------------------------------------------------------------------------------
  bool processedEndGame = false;
  Vector3 chestBtnPosFirst{};

  // Shows the end of the match; only the first call of a match counts.
  void EndGame(const MatchOutcome& outcome) override;
  // Starts the next match: the scene is loaded again.
  void NextMatch();
  // The chest screen closed: the chest goes back to its place, the buttons come back.
  void RestoreChestBtn();
  void Rate4Star();
  void Rate5Star();
  void RateLater();
  void X2Clicked();
  // The double-coins advertisement paid.
  void X2Earned();

  // What the result decided (for the pilot and the tests).
  bool resultShown() const { return resultShown_; }
  bool playerWon() const { return playerWon_; }
  const MatchOutcome& outcome() const { return outcome_; }
  // What the double-coins ad paid on top of the match's coins (0 until it paid).
  int doubledCoins() const { return doubledCoins_; }

  void Awake() override;
  void Start() override;

 private:
  Routine Result();
  Routine ButtonsSequence(bool isWin, bool haveInter);
  void AddChestPoint();
  void ShowChestProgress(int points);
  void PlayResultSound(bool isWin);
  void SetChestTint(Color color);
  void DisableX2();
  int Balance() const;

  bool resultShown_ = false;
  bool playerWon_ = false;
  bool leaving_ = false;
  int balanceAtStart_ = 0;
  int doubledCoins_ = 0;
  MatchOutcome outcome_;
  Tween x2Pulse_;
};

}  // namespace tb
