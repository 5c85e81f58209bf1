#include "screens/pause_panel.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/config.h"
#include "hud/game_ui.h"
#include "match/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/frame_pacing.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/input/key_code.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/image.h"
#include "platform/ui/input_button_binding.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_system.h"
#include "screens/popup_widgets.h"
#include "screens/respawn_ui.h"
#include "screens/screen_kit.h"
#include "screens/settings_screen.h"
#include "sound/audio_manager.h"

namespace tb {
namespace {

// Over the match's screens and the chest, under the advertisements.
constexpr int kPauseSorting = 100;
// The round button sits in the HUD's row: over the HUD (20), under the popups that open over
// it (the wardrobe and the spin at 25), which must cover it.
constexpr int kPauseButtonSorting = 21;

}  // namespace

bool PausePanel::AdOnScreen() { return Config::ShowingRewardedAd || Config::PauseGame || Config::ShowingIntersAd; }

bool PausePanel::CanPause() const {
  const GameManager* gm = GameManager::instance();
  return gm && gm->gameState != GameState::End && !AdOnScreen();
}

bool PausePanel::KeysDown() const {
  return Input::GetButton(kPauseButton) || Input::GetButton("Cancel") || Input::GetButton("Submit");
}

bool PausePanel::Covered() const {
  // A screen opened from the panel (the settings) has the keys while it lies over it.
  UiSystem* ui = UiSystem::Current();
  auto* rect = panel ? panel->GetComponent<RectTransform>() : nullptr;
  if (!ui || !rect) return false;
  const Vector2 centre = rect->ScreenCenter();
  ui->HandlerAt(centre);
  Graphic* top = ui->Raycast(centre);
  return top && !top->transform().IsChildOf(panel->transform());
}

void PausePanel::Awake() {
  if (resumeBtn) resumeBtn->onClick.AddListener([this] { ScreenKit::ClickSound(), Resume(); });
  if (settingsBtn) settingsBtn->onClick.AddListener([this] {
    ScreenKit::ClickSound();
    if (options.onSettings) options.onSettings(*this);
  });
  if (giveUpBtn) giveUpBtn->onClick.AddListener([this] { ScreenKit::ClickSound(), GiveUp(); });
  if (menuBtn) menuBtn->onClick.AddListener([this] { ScreenKit::ClickSound(), BackToMenu(); });
  if (quitBtn) quitBtn->onClick.AddListener([this] { ScreenKit::ClickSound(), Quit(); });
  if (pauseBtn) pauseBtn->onClick.AddListener([this] { ScreenKit::ClickSound(), Pause(); });
  if (settingsBtn) settingsBtn->gameObject().SetActive(static_cast<bool>(options.onSettings));
  if (menuBtn) menuBtn->gameObject().SetActive(static_cast<bool>(options.onBackToMenu));
  if (giveUpBtn) giveUpBtn->gameObject().SetActive(options.offerGiveUp);
  if (pauseBtn && !options.pauseButton) {
    pauseBtn->gameObject().SetActive(false);
    pauseBtn = nullptr;
  }
  if (panel) panel->SetActive(false);
}

bool PausePanel::Pause() {
  if (paused_ || !CanPause()) return false;
  paused_ = true;
  closing_ = false;
  timeScaleBefore_ = Time::TimeScale();
  Time::SetTimeScale(0);
  if (AudioManager::instance) AudioManager::instance->PauseSounds(true);
  CoverKeyedScreens();
  coveredLastFrame_ = false;
  if (panel) panel->SetActive(true);
  // Return or the pad's A resumes at once; an arrow shows the focus ring first.
  if (navigator && resumeBtn) navigator->Focus(resumeBtn);
  ShowHint();
  return true;
}

void PausePanel::ShowHint() {
  hintDevice_ = Input::lastDevice();
  if (!hintTxt) return;
  // The way back for the hands on the keys or the pad; a mouse has the Resume button.
  // Named from the bindings in force, so a remapped key is the one shown.
  InputSystem* input = InputSystem::Current();
  const int at = input ? input->map().FindButton(kPauseButton) : -1;
  const ButtonBinding* binding = at >= 0 ? &input->map().buttons[static_cast<size_t>(at)] : nullptr;
  std::string text;
  if (Input::lastDevice() == InputDevice::Keyboard && binding && !binding->keys.empty())
    text = std::string(KeyName(binding->keys.front())) + ": back to the match";
  else if (Input::lastDevice() == InputDevice::Gamepad)
    text = "Start or B: back to the match";
  hintTxt->SetText(text);
  // Without a line the frame ends under the last button.
  if (frame) {
    const float height = text.empty() ? frameHeight - kHintHeight : frameHeight;
    frame->SetHeight(height);
    frame->SetAnchoredPosition({0, (frameHeight - height) / 2});
    if (frame->transform().childCount() > 0)
      if (auto* inner = frame->transform().GetChild(0)->gameObject().GetComponent<RectTransform>()) inner->SetHeight(height - 6);
  }
}

void PausePanel::Resume() { Close(nullptr); }

void PausePanel::GiveUp() {
  if (!options.offerGiveUp) return;
  Close([] {
    // The respawn panel's own Give up when it shows, so both end the match the same way.
    GameUI* ui = GameUI::instance();
    auto* respawn = ui ? dynamic_cast<RespawnUI*>(ui->respawnUI) : nullptr;
    if (respawn && respawn->gameObject().activeInHierarchy()) {
      respawn->GiveUp();
    } else if (GameManager* gm = SceneContext::Require<GameManager>("GameManager", "PausePanel")) {
      gm->GiveUp();
    }
  });
}

void PausePanel::BackToMenu() {
  if (!paused_ || !options.onBackToMenu) return;
  // Silence first: the held sounds of the match must not play on for a moment.
  if (AudioManager::instance) AudioManager::instance->StopAll();
  RestoreMatch();
  options.onBackToMenu();
}

void PausePanel::Quit() {
  if (options.onQuit)
    options.onQuit();
  else
    engine().RequestQuit();
}

void PausePanel::Close(std::function<void()> then) {
  if (!paused_ || closing_) return;
  closing_ = true;
  afterClose_ = std::move(then);
  if (!KeysDown()) FinishClose();
}

void PausePanel::FinishClose() {
  if (panel) panel->SetActive(false);
  RestoreMatch();
  if (auto then = std::move(afterClose_)) {
    afterClose_ = nullptr;
    then();
  }
}

void PausePanel::RestoreMatch() {
  if (!paused_) return;
  paused_ = closing_ = false;
  Time::SetTimeScale(timeScaleBefore_);
  if (AudioManager::instance) AudioManager::instance->PauseSounds(false);
}

void PausePanel::CoverKeyedScreens() {
  if (!panel) return;
  std::vector<InputButtonBinding*> bindings;
  engine().FindObjectsOfType(bindings, true);
  for (InputButtonBinding* b : bindings) {
    if (b->transform().IsChildOf(panel->transform())) continue;
    if (std::find(b->overlays.begin(), b->overlays.end(), panel) == b->overlays.end()) b->overlays.push_back(panel);
  }
  std::vector<FocusNavigator*> navigators;
  engine().FindObjectsOfType(navigators, true);
  for (FocusNavigator* n : navigators) {
    if (n == navigator || n->transform().IsChildOf(panel->transform())) continue;
    if (std::find(n->overlays.begin(), n->overlays.end(), panel) == n->overlays.end()) n->overlays.push_back(panel);
  }
}

void PausePanel::Update() {
  if (pauseBtn) {
    const bool show = !paused_ && CanPause();
    PopupWidgets::SetShown(pauseBtn, show);
  }
  if (closing_) {
    if (!KeysDown()) FinishClose();
    return;
  }
  if (paused_) {
    if (Input::lastDevice() != hintDevice_) ShowHint();
    // Esc that closes a screen over the panel closes only that screen, whichever of the two
    // reads the key first.
    const bool covered = Covered();
    const bool wasCovered = coveredLastFrame_;
    coveredLastFrame_ = covered;
    if ((Input::GetButtonDown(kPauseButton) || Input::GetButtonDown("Cancel")) && !covered && !wasCovered) Resume();
    return;
  }
  // Away from the window: the match waits, also for a player who left during an ad.
  if (Input::focusLost() && !Pause() && AdOnScreen()) pauseAfterAd_ = true;
  if (pauseAfterAd_ && !AdOnScreen()) {
    pauseAfterAd_ = false;
    Pause();
    return;
  }
  // A popup that steers by keys (the wardrobe, the spin) has Esc for itself, also on the
  // frame its Esc closes it.
  const bool held = Input::keysHeldByUi();
  const bool wasHeld = keysHeldLastFrame_;
  keysHeldLastFrame_ = held;
  if (Input::GetButtonDown(kPauseButton) && !held && !wasHeld) Pause();
}

void PausePanel::OnApplicationPause(bool pausedApp) {
  if (!pausedApp) return;
  if (!Pause() && AdOnScreen()) pauseAfterAd_ = true;
}

void PausePanel::OnDisable() {
  // The scene goes while paused (the window closed): nothing stays frozen after it.
  RestoreMatch();
  if (panel) panel->SetActive(false);
}

// ---- the panel ------------------------------------------------------------------------------

PausePanel& BuildPausePanel(Engine& engine, PausePanelOptions options) {
  using ScreenKit::ActionButton;
  using ScreenKit::Label;
  PausePanel* made = nullptr;
  engine.Construct([&] {
    Canvas& canvas = Ui::CreateCanvas(engine, "Pause", kPauseSorting);
    Transform& root = canvas.transform();

    // For the mouse and touches: two bars on a dark round face, at the end of the row of round
    // buttons under the avatars (beside the clock a narrow window's ad strip covered it).
    Canvas& buttonCanvas = Ui::CreateCanvas(engine, "PauseButton", kPauseButtonSorting);
    Button& pause = ActionButton(buttonCanvas.transform(), "PauseBtn", Ui::kTopLeft, {202, -106}, {58, 58}, Color{0.06f, 0.08f, 0.16f, 0.78f});
    for (float x : {-8.0f, 8.0f}) {
      Image& bar = Ui::CreateImage(pause.transform(), "Bar", Ui::kCenter, {x, 0}, {9, 26}, Color::White());
      bar.cornerRadius = 3;
      bar.raycastTarget = false;
    }

    RectTransform& panelRect = Ui::CreateRect(root, "PausePanel", Ui::kCenter, {0, 0}, {0, 0});
    panelRect.Stretch();
    ScreenKit::Blocker(panelRect.transform(), "Dim", 0.62f);
    struct Row {
      const char* name;
      const char* label;
      Color color;
      bool shown;
    };
    const Row rows[] = {
        {"ResumeBtn", "Resume", ScreenKit::kGreen, true},
        {"SettingsBtn", "Settings", ScreenKit::kBlue, static_cast<bool>(options.onSettings)},
        {"GiveUpBtn", "Give up", ScreenKit::kSlate, options.offerGiveUp},
        {"MenuBtn", "Back to menu", PopupWidgets::kAmber, static_cast<bool>(options.onBackToMenu)},
        {"QuitBtn", "Quit", PopupWidgets::kRed, true},
    };
    // The frame fits the rows offered; a row not offered takes no place.
    int shownRows = 0;
    for (const Row& r : rows) shownRows += r.shown;
    const float height = 170 + PausePanel::kHintHeight + 100.0f * static_cast<float>(shownRows);
    Image& frame = ScreenKit::Panel(panelRect.transform(), "Frame", {0, 0}, {520, height});
    Label(panelRect.transform(), "Title", Ui::kCenter, {0, height / 2 - 72}, {480, 80}, "Paused", 60,
          ScreenKit::kGold);
    std::vector<Button*> buttons;
    float y = height / 2 - 172;
    for (const Row& r : rows) {
      Button& b = ActionButton(panelRect.transform(), r.name, Ui::kCenter, {0, y}, {400, 84}, r.color);
      Label(b.transform(), "Label", Ui::kCenter, {0, 0}, {380, 70}, r.label, 38);
      buttons.push_back(&b);
      if (r.shown) y -= 100;
    }

    Text& hint = Label(panelRect.transform(), "Hint", Ui::kCenter, {0, -height / 2 + 38}, {480, 40}, "", 26,
                       ScreenKit::kSoft);

    auto& nav = PopupWidgets::Navigator(panelRect);
    nav.firstSelected = buttons[0];
    // A paused match left alone is drawn slowly: nothing under the panel moves.
    auto& pace = panelRect.gameObject().AddComponent<IdlePacing>();
    pace.frameSeconds = PausePanel::kIdleFrameSeconds;
    pace.afterSeconds = PausePanel::kIdleAfterSeconds;

    PausePanel& p = canvas.gameObject().AddComponent<PausePanel>();
    p.options = std::move(options);
    p.panel = &panelRect.gameObject();
    p.pauseBtn = &pause;
    p.resumeBtn = buttons[0];
    p.settingsBtn = buttons[1];
    p.giveUpBtn = buttons[2];
    p.menuBtn = buttons[3];
    p.quitBtn = buttons[4];
    p.navigator = &nav;
    p.hintTxt = &hint;
    p.frame = &frame.rectTransform();
    p.frameHeight = height;
    made = &p;
  });
  return *made;
}

void OpenSettingsOverPause(PausePanel& panel) {
  // Beside the panel on its canvas, not inside it: the panel sees itself covered and leaves
  // Esc to the settings.
  OpenSettingsScreen(&panel.gameObject(), [&panel] {
    if (panel.navigator && panel.settingsBtn) panel.navigator->Focus(panel.settingsBtn);
  });
}

}  // namespace tb
