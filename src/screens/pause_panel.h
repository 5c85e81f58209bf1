#pragma once
// PausePanel: the match stopped under a dimmed panel with Resume, Settings (only when the
// game has a settings screen to open), Give up, Back to menu and Quit. Esc or the pad's
// Start opens it while the match is being played (as does the small pause button by the
// clock, and losing the window's focus or minimising it); Esc, Start or the pad's B closes
// it again. While it is up game time stands still, so the clock, the fighters, the drops and
// a skill's freeze all wait; every sound is held; the fighters' keys and the screens under
// it are the panel's.
//
// A rewarded advertisement keeps the screen to itself: the keys open nothing over it, and a
// focus lost while it shows pauses the match once it is over. An interstitial is treated
// the same. A decided match has nothing to pause.
//
// A key that closes the panel (Esc, Return on Resume) is let go before the panel hides, so
// the screen under it (the respawn panel binds Return and Esc too) never sees the press.

#include <functional>

#include "platform/core/component.h"
#include "platform/input/input.h"

namespace tb {

class Button;
class Engine;
class FocusNavigator;
class GameObject;
class RectTransform;
class Text;

class PausePanel;

struct PausePanelOptions {
  std::function<void(PausePanel&)> onSettings;  // opens the settings screen; empty: no Settings button
  std::function<void()> onBackToMenu;  // leaves the match for the menu; empty: no such button
  std::function<void()> onQuit;        // ends the game; empty: the engine is asked to quit
  bool offerGiveUp = true;             // practice has no match to give up
  bool pauseButton = true;             // the round button by the clock
};

class PausePanel final : public Component {
 public:
  static constexpr const char* kPauseButton = "Pause";
  // A paused screen is drawn this often once left alone for a moment (a press's look has
  // settled): nothing under it moves.
  static constexpr double kIdleFrameSeconds = 0.25;
  static constexpr double kIdleAfterSeconds = 0.5;

  GameObject* panel = nullptr;  // the dim and the buttons, shown while paused
  Button* pauseBtn = nullptr;   // by the clock, while the match can pause
  Button* resumeBtn = nullptr;
  Button* settingsBtn = nullptr;
  Button* giveUpBtn = nullptr;
  Button* menuBtn = nullptr;
  Button* quitBtn = nullptr;
  FocusNavigator* navigator = nullptr;
  Text* hintTxt = nullptr;  // how to get back with the keys or the pad in hand
  RectTransform* frame = nullptr;  // shorter while the hint has nothing to say
  float frameHeight = 0;
  static constexpr float kHintHeight = 40;
  PausePanelOptions options;

  bool paused() const { return paused_; }
  // The match can be paused now: it is not decided, and no advertisement is on screen.
  bool CanPause() const;
  // Stops the match under the panel; false (and nothing changes) when it cannot pause now.
  bool Pause();
  // Lets the match go on, as it stood; the panel goes once the keys are let go.
  void Resume();
  // Gives the match up as the respawn panel's Give up does, then lets it go on to its end.
  void GiveUp();
  void BackToMenu();
  void Quit();

  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDisable() override;

 private:
  static bool AdOnScreen();
  void ShowHint();
  bool KeysDown() const;
  bool Covered() const;
  // Resumes once no key that could have closed the panel is down, then runs `then`.
  void Close(std::function<void()> then);
  void FinishClose();
  // Puts the panel over every keyed screen of the scene, so none takes a key under it.
  void CoverKeyedScreens();
  // Time and sound as they were before the pause.
  void RestoreMatch();

  bool paused_ = false;
  bool closing_ = false;
  bool pauseAfterAd_ = false;  // the focus was lost while an advertisement showed
  bool coveredLastFrame_ = false;
  bool keysHeldLastFrame_ = false;
  InputDevice hintDevice_ = InputDevice::Pointer;  // the hint was written for it
  float timeScaleBefore_ = 1;
  std::function<void()> afterClose_;
};

// The pause panel of a match on a canvas of its own over the match's screens, hidden, and
// its pause button by the clock.
PausePanel& BuildPausePanel(Engine& engine, PausePanelOptions options);

// The game's settings screen over the panel; the focus comes back to Settings when it closes.
void OpenSettingsOverPause(PausePanel& panel);

}  // namespace tb
