/*
 * Builds the settings popup in code and keeps it in step with the stored player settings.
 * OpenSettingsScreen creates the widgets and hands their pointers to the screen; Start hooks the
 * listeners, so the pointers must be set before it runs. A changed control edits the store, then
 * Refresh redraws from the stored values. For a rebind, StartRebind opens the dialog, Update
 * watches for a press, and an accepted press changes the live input map, which SaveBindings copies
 * to the store. Close releases held keys and lets the navigators below work again.
 */
#include "screens/settings_screen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/input/input_map.h"
#include "platform/input/input_system.h"
#include "platform/storage/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "screens/screen_kit.h"
#include "sound/audio_manager.h"

namespace tb {

namespace kit = ScreenKit;

namespace {

struct WindowSize {
  int w, h;
};
// The window size button steps through these in this order and wraps at the end, so a new size
// belongs at its place in the row.
constexpr WindowSize kWindowSizes[] = {{1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}};

const Color kRowTint{1, 1, 1, 0.06f};
const Color kValueButton{0.14f, 0.2f, 0.36f, 1};
const Color kOn = Color::FromRgb(0x16A34A);
const Color kTabOff{0.14f, 0.2f, 0.36f, 1};

// Rounds before the cast: 34.9999 reads as 35%, where a cast alone would cut it to 34%.
std::string Percent(float v) { return std::to_string(static_cast<int>(std::lround(v * 100))) + "%"; }

// A cap of 0 means no fixed number and reads "VSync"; 60 reads "60 fps".
std::string FrameRateText(int cap) { return cap == 0 ? "VSync" : std::to_string(cap) + " fps"; }

// The action's name on screen ("Skill 1" for "Skill1").
std::string ActionLabel(std::string_view action) {
  for (const RemapAction& a : InputMap::RemappableActions())
    if (a.id == action) return std::string(a.label);
  // An id that is not in the list is shown as it is, so the messages never have a hole in them.
  return std::string(action);
}

void Click() {
  if (AudioManager::instance) AudioManager::instance->PlaySoundUI(AudioType::NormalClick);
}

// The button must have a Text below it, since the result is used without a check. ValueButton adds
// one to what it makes.
Text& ButtonLabel(Button& b) {
  Text* t = b.GetComponentInChildren<Text>(true);
  return *t;
}

Button& ValueButton(Transform& parent, std::string name, Vector2 position, Vector2 size) {
  Button& b = kit::ActionButton(parent, std::move(name), Ui::kCenter, position, size, kValueButton);
  // Replaces the pill ends from ActionButton, which would be 17 on a button 34 high, with a
  // flatter corner.
  b.GetComponent<Image>()->cornerRadius = 14;
  Text& label = kit::Label(b.transform(), "Label", Ui::kCenter, {0, 0}, {size.x - 12, size.y}, "", 24);
  // The label covers nearly the whole button, so it must let touches through to the face behind
  // it. Its text stays empty until Refresh fills it.
  label.raycastTarget = false;
  return b;
}

Text& RowLabel(Transform& parent, std::string name, Vector2 position, float width, std::string_view text) {
  Text& t = kit::Label(parent, std::move(name), Ui::kCenter, position, {width, 48}, text, 26, kit::kSoft);
  t.alignment = TextAnchor::MiddleLeft;
  return t;
}

// A row's backing: a faint strip so the eye follows a label to its control.
void RowStrip(Transform& parent, Vector2 position, Vector2 size) {
  Image& strip = Ui::CreateImage(parent, "Row", Ui::kCenter, position, size, kRowTint);
  strip.cornerRadius = 12;
  strip.raycastTarget = false;
}

// Makes a slider that moves in whole steps and, through `value`, hands back the text beside it.
// The slider is 160 wide and ends 80 right of its centre; the text is 70 wide around +140 and
// starts at +105, which leaves a gap of 25.
Slider& LevelSlider(Transform& parent, std::string name, Vector2 position, float min, float max, Text*& value) {
  Slider& s = Ui::CreateSlider(parent, std::move(name), Ui::kCenter, position, {160, 22});
  s.minValue = min;
  s.maxValue = max;
  s.wholeNumbers = true;
  value = &kit::Label(parent, s.gameObject().name() + "Value", Ui::kCenter, {position.x + 140, position.y}, {70, 40},
                      "", 24);
  value->alignment = TextAnchor::MiddleRight;
  return s;
}

}  // namespace

// ---- the screen ------------------------------------------------------------------------------

SettingsStore& SettingsScreen::store() {
  // The shared store wins whenever there is one. Otherwise the screen makes its own on first use
  // and keeps it, so that later calls read back what earlier ones changed.
  if (SettingsStore* s = SettingsStore::Current()) return *s;
  if (!own_) own_ = std::make_unique<SettingsStore>();
  return *own_;
}

void SettingsScreen::Start() {
  // The one path by which the listeners here edit the settings: apply the edit to the store, then
  // redraw all controls from it. The listeners keep copies of this lambda, as it is a local of
  // Start.
  auto change = [this](auto edit) {
    store().Change(edit);
    Refresh();
  };
  // Sliders count in steps of 5%.
  auto level = [change](Slider* slider, float PlayerSettings::*field) {
    if (!slider) return;
    slider->onValueChanged.AddListener([change, field](float v) {
      // Undoes the factor of 20 that Refresh applies: position 13 is stored as 0.65, position 20
      // as 1.
      change([v, field](PlayerSettings& p) { p.*field = v / 20; });
    });
  };
  level(music, &PlayerSettings::musicVolume);
  level(effects, &PlayerSettings::effectsVolume);
  level(shake, &PlayerSettings::screenShake);
  level(uiScale, &PlayerSettings::uiScale);
  auto toggle = [change](Button* b, bool PlayerSettings::*field) {
    if (!b) return;
    b->onClick.AddListener([change, field] {
      Click();
      // Flips the stored value and not what the button shows, so the text and colour follow from
      // the store through Refresh.
      change([field](PlayerSettings& p) { p.*field = !(p.*field); });
    });
  };
  toggle(fullScreen, &PlayerSettings::fullScreen);
  toggle(showFps, &PlayerSettings::showFps);
  toggle(reducedFlashing, &PlayerSettings::reducedFlashing);
  toggle(marks, &PlayerSettings::showMarks);
  toggle(clock, &PlayerSettings::clockInSeconds);
  if (windowSize)
    windowSize->onClick.AddListener([change] {
      Click();
      change([](PlayerSettings& p) {
        // The next size up, after the one in use (a size of the player's own goes to the first).
        size_t next = 0;
        // With 2560 x 1440 in use, i is 3 and n is 4, so (3 + 1) % 4 wraps round to 1280 x 720. A
        // size of 1366 x 768 matches nothing and leaves next at 0.
        const size_t n = std::size(kWindowSizes);
        for (size_t i = 0; i < n; ++i)
          if (kWindowSizes[i].w == p.windowWidth && kWindowSizes[i].h == p.windowHeight) next = (i + 1) % n;
        p.windowWidth = kWindowSizes[next].w;
        p.windowHeight = kWindowSizes[next].h;
      });
    });
  if (frameRate)
    frameRate->onClick.AddListener([change] {
      Click();
      change([](PlayerSettings& p) {
        // The choices are 0 (VSync) followed by the fixed caps. The last cap steps back to 0, and
        // so does a stored cap that is not in the list.
        std::vector<int> caps = {0};
        caps.insert(caps.end(), std::begin(PlayerSettings::kFrameCaps), std::end(PlayerSettings::kFrameCaps));
        auto it = std::find(caps.begin(), caps.end(), p.frameCap);
        p.frameCap = it == caps.end() || it + 1 == caps.end() ? caps.front() : *(it + 1);
      });
    });
  if (generalTab)
    generalTab->onClick.AddListener([this] {
      Click();
      ShowPage(Page::General);
    });
  if (controlsTab)
    controlsTab->onClick.AddListener([this] {
      Click();
      ShowPage(Page::Controls);
    });
  if (resetBtn)
    resetBtn->onClick.AddListener([this] {
      Click();
      ResetBindings();
    });
  if (closeBtn)
    closeBtn->onClick.AddListener([this] {
      Click();
      // With the dialog up, this button ends just the rebind and the screen stays open. The
      // navigator has it as its cancel button, so the same choice holds for a cancel from there.
      if (rebinding())
        CancelRebind();
      else
        Close();
    });
  // The listeners take their own copy of the action's id, so they do not depend on `rows` staying
  // as it is. Slots 0 to 2 are the keys, and -1 stands for the gamepad button.
  for (const BindingRow& row : rows) {
    for (int slot = 0; slot < 3; ++slot)
      if (row.keys[slot])
        row.keys[slot]->onClick.AddListener([this, action = row.action, slot] {
          Click();
          StartRebind(action, slot);
        });
    if (row.pad)
      row.pad->onClick.AddListener([this, action = row.action] {
        Click();
        StartRebind(action, -1);
      });
  }
  // Must come after the wiring: it hides the other page, sets the focus and fills in the values
  // for the first time.
  ShowPage(page_);
}

// Switches the visible page, the tab colours and the keys' focus together, then redraws. Calling
// it with the page already shown is harmless, but puts the focus back on the first control.
void SettingsScreen::ShowPage(Page page) {
  page_ = page;
  if (generalPage) generalPage->SetActive(page == Page::General);
  if (controlsPage) controlsPage->SetActive(page == Page::Controls);
  if (generalTab) generalTab->GetComponent<Image>()->color = page == Page::General ? kit::kBlue : kTabOff;
  if (controlsTab) controlsTab->GetComponent<Image>()->color = page == Page::Controls ? kit::kBlue : kTabOff;
  // The keys start on the page's first control; the tabs are one push up.
  Selectable* first = page == Page::General ? static_cast<Selectable*>(music)
                                            : (rows.empty() ? nullptr : static_cast<Selectable*>(rows.front().keys[0]));
  // Without a first control (no rows, or no slider) the navigator keeps the focus it had.
  // firstSelected is changed as well as the focus, so that it does not go on pointing into the
  // hidden page.
  if (auto* nav = GetComponent<FocusNavigator>(); nav && first) {
    nav->firstSelected = first;
    nav->Focus(first);
  }
  Refresh();
}

// Writes the stored settings and the live key bindings into the widgets. It covers both pages,
// hidden or not, and skips controls that were not set.
void SettingsScreen::Refresh() {
  const PlayerSettings& p = store().player();
  auto level = [](Slider* s, Text* value, float v) {
    // Set without notifying: the slider's listener changes the store and calls Refresh, so a
    // notifying write here would start that round again. A stored 0.65 puts the handle at 13.
    if (s) s->SetValueWithoutNotify(v * 20);
    if (value) value->SetText(Percent(v));
  };
  level(music, musicValue, p.musicVolume);
  level(effects, effectsValue, p.effectsVolume);
  level(shake, shakeValue, p.screenShake);
  level(uiScale, uiScaleValue, p.uiScale);
  // Has to follow the level call above, which has just written "0%".
  if (shakeValue && p.screenShake <= 0) shakeValue->SetText("Off");
  auto onOff = [](Button* b, bool on, std::string_view yes = "On", std::string_view no = "Off") {
    if (!b) return;
    ButtonLabel(*b).SetText(on ? yes : no);
    b->GetComponent<Image>()->color = on ? kOn : kValueButton;
  };
  onOff(fullScreen, p.fullScreen);
  onOff(showFps, p.showFps);
  onOff(reducedFlashing, p.reducedFlashing);
  onOff(marks, p.showMarks);
  if (clock) ButtonLabel(*clock).SetText(p.clockInSeconds ? "Seconds" : "Ticks");
  if (windowSize)
    ButtonLabel(*windowSize).SetText(std::to_string(p.windowWidth) + " x " + std::to_string(p.windowHeight));
  if (frameRate) ButtonLabel(*frameRate).SetText(FrameRateText(p.frameCap));

  InputSystem* input = InputSystem::Current();
  for (const BindingRow& row : rows) {
    // Without an input system the list is empty and each slot shows "-". An action with two keys
    // fills the first two slots and leaves "-" in the third.
    const std::vector<KeyCode> keys = input ? input->map().KeysOf(row.action) : std::vector<KeyCode>{};
    for (int slot = 0; slot < 3; ++slot)
      if (row.keys[slot])
        ButtonLabel(*row.keys[slot]).SetText(static_cast<size_t>(slot) < keys.size() ? KeyName(keys[slot]) : "-");
    if (row.pad) {
      // Count is one past the last real button and serves as "none bound".
      const GamepadButton b = input ? input->map().PadOf(row.action) : GamepadButton::Count;
      ButtonLabel(*row.pad).SetText(b < GamepadButton::Count ? GamepadButtonLabel(b) : "-");
    }
  }
}

// The dialog's own active state is the flag for a running rebind, so showing or hiding the dialog
// starts or ends it and there is no second flag to keep equal.
bool SettingsScreen::rebinding() const { return dialog && dialog->activeSelf(); }

// Opens the dialog for one binding and notes what the coming press is for. Slots 0 to 2 ask for a
// key, a negative slot for a gamepad button. It does nothing without a dialog or an input system.
void SettingsScreen::StartRebind(std::string_view action, int slot) {
  if (!dialog || !InputSystem::Current()) return;
  const std::string label = ActionLabel(action);
  // Kept as a string of its own, because the press arrives in a later frame and `action` is just a
  // view of the caller's text.
  rebindAction_ = std::string(action);
  rebindSlot_ = slot;
  armed_ = false;
  if (dialogTitle)
    dialogTitle->SetText(slot < 0 ? "Press a gamepad button for " + label : "Press a key for " + label);
  // What the slot holds now, so the player knows what a press replaces.
  InputMap& map = InputSystem::Current()->map();
  std::string now = "-";
  if (slot < 0) {
    // The index test matters for keys below: an action may have fewer keys than the row has slots,
    // and then "-" stays.
    if (const GamepadButton b = map.PadOf(action); b < GamepadButton::Count) now = GamepadButtonLabel(b);
  } else if (const auto keys = map.KeysOf(action); static_cast<size_t>(slot) < keys.size()) {
    now = KeyName(keys[static_cast<size_t>(slot)]);
  }
  if (dialogHint)
    dialogHint->SetText("Now " + now + ". " +
                        (slot < 0 ? "Escape or Start cancels" : "Escape or pad Start cancels, Backspace clears"));
  // Buttons held as the dialog opens (the A that opened it) must be let go first.
  InputSystem* input = InputSystem::Current();
  for (int pad = 0; pad < 4; ++pad)
    for (size_t b = 0; b < static_cast<size_t>(GamepadButton::Count); ++b)
      padHeld_[pad][b] = input->gamepadButton(pad, static_cast<GamepadButton>(b));
  dialog->SetActive(true);
  // The flag pairs one hold with one release. A second StartRebind while the dialog is up must not
  // add a hold that CancelRebind would release just once.
  if (!keysHeld_) Input::HoldKeysForUi(true);
  keysHeld_ = true;
}

// Closes the dialog and gives the keys back; with no dialog up it does nothing. An accepted press
// goes through here too. rebindAction_ and rebindSlot_ are left alone, and BindKeyPressed still
// reads the slot afterwards.
void SettingsScreen::CancelRebind() {
  if (!rebinding()) return;
  dialog->SetActive(false);
  if (keysHeld_) Input::HoldKeysForUi(false);
  keysHeld_ = false;
}

void SettingsScreen::SaveBindings() {
  InputSystem* input = InputSystem::Current();
  if (!input) return;
  // The live map is changed first and is the source here. The full set of actions is stored, not
  // just the changed one, because a swap can touch two.
  const nlohmann::json bindings = input->map().ActionsJson();
  store().Change([&bindings](PlayerSettings& p) { p.bindings = bindings; });
  Refresh();
}

void SettingsScreen::ResetBindings() {
  if (InputSystem* input = InputSystem::Current()) input->map().ResetActions();
  // Stores the defaults and redraws the rows, so the reset is kept in the settings like any other
  // change.
  SaveBindings();
  if (status) status->SetText("Every key and button is back to its default");
}

// Ends the dialog, gives the key to the noted action and slot, and reports the outcome in the
// status line. KeyCode::None asks for the slot to be cleared. The store is written before the
// texts, so a missing status label does not lose the change.
void SettingsScreen::BindKeyPressed(KeyCode key) {
  InputSystem* input = InputSystem::Current();
  const std::string action = rebindAction_;
  CancelRebind();
  if (!input) return;
  const std::string label = ActionLabel(action);
  const Rebinding r = input->map().BindKey(action, rebindSlot_, key);
  SaveBindings();
  if (!status) return;
  if (!r.changed) {
    // An unchanged result for None means the map refused to clear the slot, and the player is told
    // why; any other unchanged result gets the general text.
    status->SetText(key == KeyCode::None ? label + " keeps its only key" : "Nothing changed");
    return;
  }
  if (key == KeyCode::None) {
    status->SetText(label + ": slot cleared");
    return;
  }
  std::string line = label + " is on " + std::string(KeyName(key)) + " now";
  // Tells what became of the action that had this key before. If it received a key in return the
  // line ends with "took" and that key, otherwise with "gave it up".
  if (!r.swappedWith.empty()) {
    const std::string other = ActionLabel(r.swappedWith);
    line += r.gaveKey != KeyCode::None ? "; " + other + " took " + std::string(KeyName(r.gaveKey)) + " in exchange"
                                       : "; " + other + " gave it up";
  }
  status->SetText(line);
}

// The gamepad's counterpart of BindKeyPressed. There is no slot and no clearing here: Update
// passes on a button that was really pressed.
void SettingsScreen::BindPadPressed(GamepadButton button) {
  InputSystem* input = InputSystem::Current();
  const std::string action = rebindAction_;
  CancelRebind();
  if (!input) return;
  const std::string label = ActionLabel(action);
  const Rebinding r = input->map().BindPad(action, button);
  SaveBindings();
  if (!status) return;
  if (!r.changed) {
    status->SetText("Nothing changed");
    return;
  }
  std::string line = label + " is on pad " + std::string(GamepadButtonLabel(button)) + " now";
  if (!r.swappedWith.empty()) {
    const std::string other = ActionLabel(r.swappedWith);
    // Here Count means that the other action got no button in return.
    line += r.gavePad < GamepadButton::Count ? "; " + other + " took " + std::string(GamepadButtonLabel(r.gavePad)) +
                                                   " in exchange"
                                             : "; " + other + " gave it up";
  }
  status->SetText(line);
}

void SettingsScreen::Update() {
  if (!rebinding()) return;
  InputSystem* input = InputSystem::Current();
  // The input system can go away while the dialog is up; cancelling also gives back the held keys.
  if (!input) return CancelRebind();
  // The frame that opened the dialog brought the press that opened it.
  if (!armed_) {
    armed_ = true;
    return;
  }
  for (const KeyEvent& e : Input::keyEvents()) {
    // Takes fresh presses alone. Releases are skipped, and so are the repeats of a key that is
    // being held down.
    if (!e.down || e.repeat) continue;
    // Tested ahead of the slot and the reserved keys, so Escape leaves the dialog whether a key or
    // a button is awaited.
    if (e.key == KeyCode::Escape) return CancelRebind();
    if (rebindSlot_ < 0) continue;  // waiting for a pad button
    if (e.key == KeyCode::Backspace || e.key == KeyCode::Delete) return BindKeyPressed(KeyCode::None);
    // A reserved key is passed over and the dialog goes on waiting.
    if (InputMap::Reserved(e.key)) continue;
    return BindKeyPressed(e.key);
  }
  for (int pad = 0; pad < 4; ++pad)
    for (size_t i = 0; i < static_cast<size_t>(GamepadButton::Count); ++i) {
      const auto b = static_cast<GamepadButton>(i);
      const bool held = input->gamepadButton(pad, b);
      // Counts the step from up to down. A button held as the dialog opened starts as true in
      // padHeld_, so it must be seen released once before it can count.
      const bool pressed = held && !padHeld_[pad][i];
      // Updated before the tests below, also while a key is awaited, so that the next frame
      // compares with the present state.
      padHeld_[pad][i] = held;
      if (!pressed) continue;
      // Start cancels in both modes, so it cannot be bound from this dialog. Other buttons are
      // ignored while a key is awaited.
      if (b == GamepadButton::Start) return CancelRebind();
      if (rebindSlot_ < 0) return BindPadPressed(b);
    }
}

// Takes the screen down once; a further call returns at closed_. The rebind ends first to give
// back held keys, and the navigators below drop this screen from their overlays before it is
// destroyed.
void SettingsScreen::Close() {
  if (closed_) return;
  closed_ = true;
  CancelRebind();
  for (const Ref<FocusNavigator>& n : waiting_)
    if (FocusNavigator* nav = n.Get()) std::erase(nav->overlays, &gameObject());
  waiting_.clear();
  engine().Destroy(gameObject());
  // Moved into a local, so the function that runs is no longer a member of the screen being
  // destroyed. An empty callback is skipped.
  if (auto done = std::move(onClosed)) done();
}

// After a normal Close the flag is already false, so the keys are not released a second time.
void SettingsScreen::OnDestroy() {
  // Gone with its scene while the dialog was up (its object may already be gone too).
  if (keysHeld_) Input::HoldKeysForUi(false);
  keysHeld_ = false;
}

// ---- building it ------------------------------------------------------------------------------

namespace {

// Both pages have this size and sit at the panel's centre, so positions on a page are positions on
// the panel: x from -500 to 500, y from -280 to 280.
constexpr Vector2 kPanelSize{1000, 560};

void BuildGeneralPage(Transform& page, SettingsScreen& screen) {
  // Two columns: sound and display on the left (five rows), the match's look on the right (six).
  const float top = 150, step = 56;
  const float colX[2] = {-250, 250};
  // Rows run downwards from 150: row 1 is at 94 and row 5 at 150 - 280 = -130. Strips are 50 high,
  // so a step of 56 leaves 6 between them.
  auto rowY = [&](int i) { return top - step * static_cast<float>(i); };
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < (c == 0 ? 5 : 6); ++i) RowStrip(page, {colX[c], rowY(i)}, {470, 50});
  auto label = [&](int c, int i, std::string_view text) {
    RowLabel(page, std::string(text), {colX[c] - 95, rowY(i)}, 250, text);
  };
  // Buttons are centred 110 right of the column's middle and, at 210 wide, reach from +5 to +215,
  // inside the strip's edge at +235.
  const float controlX[2] = {colX[0] + 110, colX[1] + 110};
  const Vector2 buttonSize{210, 42};

  label(0, 0, "Music");
  // The 55 to the left makes room for the percentage: the slider spans -25 to +135 from the
  // column's middle, and its text ends at +230. The range 0 to 20 gives steps of 5%.
  screen.music = &LevelSlider(page, "MusicSlider", {controlX[0] - 55, rowY(0)}, 0, 20, screen.musicValue);
  label(0, 1, "Effects");
  screen.effects = &LevelSlider(page, "EffectsSlider", {controlX[0] - 55, rowY(1)}, 0, 20, screen.effectsValue);
  label(0, 2, "Full screen");
  screen.fullScreen = &ValueButton(page, "FullScreenBtn", {controlX[0], rowY(2)}, buttonSize);
  label(0, 3, "Window size");
  screen.windowSize = &ValueButton(page, "WindowSizeBtn", {controlX[0], rowY(3)}, buttonSize);
  label(0, 4, "Frame rate");
  screen.frameRate = &ValueButton(page, "FrameRateBtn", {controlX[0], rowY(4)}, buttonSize);

  label(1, 0, "Screen shake");
  screen.shake = &LevelSlider(page, "ShakeSlider", {controlX[1] - 55, rowY(0)}, 0, 20, screen.shakeValue);
  label(1, 1, "Interface size");
  // The limits are multiplied by 20 like the stored value, so the shared v / 20 in Start gives
  // back the real scale.
  screen.uiScale = &LevelSlider(page, "UiScaleSlider", {controlX[1] - 55, rowY(1)}, PlayerSettings::kMinUiScale * 20,
                                PlayerSettings::kMaxUiScale * 20, screen.uiScaleValue);
  label(1, 2, "FPS counter");
  screen.showFps = &ValueButton(page, "FpsBtn", {controlX[1], rowY(2)}, buttonSize);
  label(1, 3, "Reduced flashing");
  screen.reducedFlashing = &ValueButton(page, "FlashingBtn", {controlX[1], rowY(3)}, buttonSize);
  label(1, 4, "Fighter marks");
  screen.marks = &ValueButton(page, "MarksBtn", {controlX[1], rowY(4)}, buttonSize);
  label(1, 5, "Match clock");
  screen.clock = &ValueButton(page, "ClockBtn", {controlX[1], rowY(5)}, buttonSize);

  Text& note = kit::Label(page, "Note", Ui::kCenter, {0, -182}, {900, 34},
                          "Saved at once. The sound switch of the menu mutes everything.", 22, kit::kSoft);
  note.raycastTarget = false;
}

void BuildControlsPage(Transform& page, SettingsScreen& screen) {
  // Column 0 is the action's name, 1 to 3 are its keys and 4 the gamepad. The key columns are 160
  // apart and their buttons 140 wide, which leaves 20 between them.
  const float colX[5] = {-340, -120, 40, 200, 370};
  const float headerY = 150, top = 106, step = 42;
  const char* headers[5] = {"Action", "Key", "Key 2", "Key 3", "Gamepad"};
  for (int c = 0; c < 5; ++c) {
    Text& h = kit::Label(page, std::string("Header") + headers[c], Ui::kCenter,
                         {colX[c] + (c == 0 ? 20.0f : 0.0f), headerY}, {150, 34}, headers[c], 22, kit::kGold);
    if (c == 0) h.alignment = TextAnchor::MiddleLeft;
  }
  int i = 0;
  for (const RemapAction& a : InputMap::RemappableActions()) {
    // Seven rows fit: row 6 is at 106 - 252 = -146 and ends at -165, just above the status line,
    // whose top is at -168. More actions need a smaller step or a lower status line.
    const float y = top - step * static_cast<float>(i++);
    RowStrip(page, {0, y}, {900, 38});
    RowLabel(page, std::string(a.id) + "Label", {colX[0] + 20, y}, 160, a.label);
    SettingsScreen::BindingRow row;
    row.action = std::string(a.id);
    for (int slot = 0; slot < 3; ++slot)
      row.keys[slot] =
          &ValueButton(page, std::string(a.id) + "Key" + std::to_string(slot + 1), {colX[slot + 1], y}, {140, 34});
    row.pad = &ValueButton(page, std::string(a.id) + "Pad", {colX[4], y}, {150, 34});
    // The rows keep the order of the remappable actions, and ShowPage focuses the first key of the
    // first one. Their listeners are added later, in Start.
    screen.rows.push_back(row);
  }
  screen.status = &kit::Label(page, "Status", Ui::kCenter, {0, -184}, {900, 32}, "", 24, kit::kGold);
  screen.resetBtn =
      &kit::ActionButton(page, "ResetBtn", Ui::kCenter, {-330, -240}, {280, 54}, Color::FromRgb(0xEA580C));
  kit::Label(screen.resetBtn->transform(), "Label", Ui::kCenter, {0, 0}, {270, 50}, "Reset to defaults", 26);
}

GameObject& BuildDialog(Transform& root, SettingsScreen& screen) {
  RectTransform& holder = Ui::CreateRect(root, "RemapDialog", Ui::kCenter, {0, 0}, {0, 0});
  holder.Stretch();
  kit::Blocker(holder.transform(), "Dim", 0.6f);
  Image& panel = kit::Panel(holder.transform(), "Panel", {0, 0}, {640, 250});
  // Child 0 is the panel's inner fill; it is made opaque so that the rows behind do not show
  // through the text.
  panel.transform().GetChild(0)->gameObject().GetComponent<Image>()->color.a = 1;
  screen.dialogTitle = &kit::Label(panel.transform(), "Title", Ui::kCenter, {0, 60}, {600, 56}, "", 34, kit::kGold);
  screen.dialogHint = &kit::Label(panel.transform(), "Hint", Ui::kCenter, {0, 6}, {600, 40}, "", 24, kit::kSoft);
  Button& cancel = kit::ActionButton(panel.transform(), "CancelBtn", Ui::kCenter, {0, -70}, {220, 60}, kit::kSlate);
  kit::Label(cancel.transform(), "Label", Ui::kCenter, {0, 0}, {200, 54}, "Cancel", 30);
  // Holding the screen by reference works because the button lies below the screen's own object.
  cancel.onClick.AddListener([&screen] { screen.CancelRebind(); });
  // Must start hidden, as an active dialog counts as a running rebind.
  holder.gameObject().SetActive(false);
  return holder.gameObject();
}

}  // namespace

// Builds the screen under `canvasParent`, which must not be null, and returns it. `made` is set
// inside the lambda and used right after, so Construct has to run the lambda before it returns.
SettingsScreen& OpenSettingsScreen(GameObject* canvasParent, std::function<void()> onClosed) {
  Engine& engine = canvasParent->engine();
  SettingsScreen* made = nullptr;
  engine.Construct([&] {
    RectTransform& root = Ui::CreateRect(canvasParent->transform(), "SettingsScreen", Ui::kCenter, {0, 0}, {0, 0});
    root.Stretch();
    Transform& r = root.transform();
    SettingsScreen& screen = root.gameObject().AddComponent<SettingsScreen>();
    made = &screen;
    screen.onClosed = std::move(onClosed);
    kit::Blocker(r, "Dim", 0.75f);
    Image& panel = kit::Panel(r, "Panel", {0, 0}, kPanelSize);
    panel.transform().GetChild(0)->gameObject().GetComponent<Image>()->color.a = 1;  // nothing shows through
    Transform& p = panel.transform();
    kit::Label(p, "Title", Ui::kCenter, {-330, 236}, {300, 60}, "Settings", 44, kit::kGold);

    screen.generalTab = &kit::ActionButton(p, "GeneralTab", Ui::kCenter, {-40, 236}, {200, 54}, kit::kBlue);
    kit::Label(screen.generalTab->transform(), "Label", Ui::kCenter, {0, 0}, {190, 50}, "General", 28);
    screen.controlsTab = &kit::ActionButton(p, "ControlsTab", Ui::kCenter, {180, 236}, {200, 54}, kTabOff);
    kit::Label(screen.controlsTab->transform(), "Label", Ui::kCenter, {0, 0}, {190, 50}, "Controls", 28);

    RectTransform& general = Ui::CreateRect(p, "GeneralPage", Ui::kCenter, {0, 0}, kPanelSize);
    BuildGeneralPage(general.transform(), screen);
    screen.generalPage = &general.gameObject();
    RectTransform& controls = Ui::CreateRect(p, "ControlsPage", Ui::kCenter, {0, 0}, kPanelSize);
    BuildControlsPage(controls.transform(), screen);
    screen.controlsPage = &controls.gameObject();

    screen.closeBtn = &kit::ActionButton(p, "CloseBtn", Ui::kCenter, {370, -240}, {200, 54}, kit::kGreen);
    kit::Label(screen.closeBtn->transform(), "Label", Ui::kCenter, {0, 0}, {190, 50}, "Close", 30);

    screen.dialog = &BuildDialog(r, screen);
    FocusNavigator& nav = root.gameObject().AddComponent<FocusNavigator>();
    nav.cancelButton = screen.closeBtn;
    nav.firstSelected = screen.music;
    // The screen's own navigator gives way to the remap dialog in the manner the navigators below
    // give way to this screen.
    nav.overlays = {screen.dialog};
    nav.holdKeys = true;  // over a match, the fighter hears none of it
    nav.sideReach = 4;
  });
  // The screen it opens over (the menu, the pause panel) waits while it shows.
  std::vector<FocusNavigator*> below;
  canvasParent->GetComponentsInChildren(below);
  for (FocusNavigator* nav : below) {
    // The search also finds the new screen's navigator. It must be left out, or it would wait for
    // the very screen it serves.
    if (nav->gameObject().transform().IsChildOf(made->transform())) continue;
    nav->overlays.push_back(&made->gameObject());
    // Remembered so that Close can take the screen out of these overlays again.
    made->waiting_.push_back(nav);
  }
  return *made;
}

}  // namespace tb
