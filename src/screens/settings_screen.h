#pragma once
// The settings screen, over the menu or the pause panel: two pages, "General" (music and
// effects volume, full screen, window size, frame rate, screen shake, interface size, the
// FPS counter, reduced flashing, the fighters' marks, the match clock) and "Controls" (three keys and a gamepad
// button for each action of the fight, "Reset to defaults"). Every change is saved at once
// and applies at once. A binding is changed in a small dialog ("Press a key for Attack"):
// Escape cancels, Backspace clears a key slot, and when the key or button belonged to another
// action the two swap, which the screen then says. Mouse, keys and gamepad all work it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/input/key_code.h"

namespace tb {

class Button;
class FocusNavigator;
class GameObject;
class SettingsStore;
class Slider;
class Text;

class SettingsScreen final : public Component {
 public:
  enum class Page { General, Controls };

  // Shown pages and the dialog (their objects).
  GameObject* generalPage = nullptr;
  GameObject* controlsPage = nullptr;
  GameObject* dialog = nullptr;
  Text* dialogTitle = nullptr;
  Text* dialogHint = nullptr;
  Text* status = nullptr;  // what the last rebinding did
  Button* closeBtn = nullptr;
  Button* generalTab = nullptr;
  Button* controlsTab = nullptr;
  Button* resetBtn = nullptr;

  Slider* music = nullptr;
  Slider* effects = nullptr;
  Slider* shake = nullptr;
  Slider* uiScale = nullptr;
  Text* musicValue = nullptr;
  Text* effectsValue = nullptr;
  Text* shakeValue = nullptr;
  Text* uiScaleValue = nullptr;
  Button* fullScreen = nullptr;
  Button* windowSize = nullptr;
  Button* frameRate = nullptr;
  Button* showFps = nullptr;
  Button* reducedFlashing = nullptr;
  Button* marks = nullptr;
  Button* clock = nullptr;

  // One row of the controls page: an action, its three key slots and its pad button.
  struct BindingRow {
    std::string action;
    Button* keys[3] = {};
    Button* pad = nullptr;
  };
  std::vector<BindingRow> rows;

  std::function<void()> onClosed;

  // The store the screen changes: the game's, or one of its own in memory when there is none.
  SettingsStore& store();

  void ShowPage(Page page);
  Page page() const { return page_; }
  // Opens the dialog for an action's key slot (0..2) or, with slot -1, its gamepad button.
  void StartRebind(std::string_view action, int slot);
  bool rebinding() const;
  void CancelRebind();
  void ResetBindings();
  void Close();
  // Writes every value and binding into the widgets.
  void Refresh();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void BindKeyPressed(KeyCode key);
  void BindPadPressed(GamepadButton button);
  void SaveBindings();

  std::unique_ptr<SettingsStore> own_;
  Page page_ = Page::General;
  std::string rebindAction_;
  int rebindSlot_ = 0;
  bool armed_ = false;  // the press that opened the dialog is not its answer
  bool padHeld_[4][static_cast<size_t>(GamepadButton::Count)] = {};
  bool closed_ = false;
  bool keysHeld_ = false;  // the dialog holds the game's keys
  std::vector<Ref<FocusNavigator>> waiting_;  // the navigators below, waiting while it shows
  friend SettingsScreen& OpenSettingsScreen(GameObject*, std::function<void()>);
};

// Builds the settings screen over `canvasParent` (a canvas or a panel that covers it) and
// shows it; it takes itself away when closed (its button, Escape or pad B) and then calls
// `onClosed`. The key navigators under `canvasParent` wait while it shows. The pause panel
// and the menu open it the same way.
SettingsScreen& OpenSettingsScreen(GameObject* canvasParent, std::function<void()> onClosed);

}  // namespace tb
