#include "screens/respawn_ui.h"
#include "screens/reward_offer.h"

#include <cmath>
#include <string>

#include "common/event_dispatcher.h"
#include "hud/game_ui.h"
#include "match/camera_controller.h"
#include "match/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/text.h"
#include "screens/toast.h"
#include "services/ads_manager.h"

namespace tb {

void RespawnUI::Awake() {
  if (repspawnBtn) repspawnBtn->onClick.AddListener([this] { Respawn(); });
  if (giveUpBtn) giveUpBtn->onClick.AddListener([this] { GiveUp(); });
  if (repspawnBtn) repspawnBtn->gameObject().SetActive(false);
  if (giveUpBtn) giveUpBtn->gameObject().SetActive(false);
}

void RespawnUI::Show(bool respawn, bool giveUp) {
  // The respawn's delay first: when both come up together it is the one the keys land on.
  Offer(repspawnBtn, respawn, firstEnableRespawn, enableRespawnBtnCo);
  Offer(giveUpBtn, giveUp, firstEnableGiveUp, enableGiveUpBtnCo);
}

void RespawnUI::Offer(Button* button, bool allowed, bool& flag, RoutineHandle& delay) {
  if (!button) return;
  if (!allowed) {
    // Clearing the flag lets a later offer start a new delay; stopping the routine keeps a
    // withdrawn button from appearing late.
    flag = false;
    if (delay) StopRoutine(delay);
    delay = {};
    button->gameObject().SetActive(false);
    return;
  }
  // Show comes again while the delay runs and the button is still hidden; the flag stops a second
  // routine from starting.
  if (!button->gameObject().activeSelf() && !flag) {
    flag = true;
    delay = StartRoutine(ShowAfterDelay(button));
  }
}

Routine RespawnUI::ShowAfterDelay(Button* button) {
  co_await WaitSeconds(kButtonDelaySeconds);
  button->gameObject().SetActive(true);
  if (navigator) navigator->Offer(button);
  RefreshCountDown();  // routines run after Update: the badge is never drawn empty
}

void RespawnUI::Update() { RefreshCountDown(); }

void RespawnUI::RefreshCountDown() {
  if (!countDownTxt || !repspawnBtn || !repspawnBtn->gameObject().activeSelf()) return;
  const GameManager* gm = SceneContext::Require<GameManager>("GameManager", "RespawnUI");
  if (!gm) return;
  const int left = gm->gameTime - GameManager::kRespawnAboveTicks;
  const int seconds = std::max(0, (left + 9) / 10);
  std::string text = std::to_string(seconds);
  if (countDownTxt->text != text) countDownTxt->SetText(text);
}

void RespawnUI::GiveUp() {
  // The panel belongs to a match: without its controller the scene is wired wrong.
  if (GameManager* gm = SceneContext::Require<GameManager>("GameManager", "RespawnUI")) gm->GiveUp();
  Hide();
}

void RespawnUI::Respawn() {
  OfferRewarded<RespawnUI>(*this, toast, kRespawnKeyEvent, [](RespawnUI& panel) { panel.RespawnEarned(); });
}

void RespawnUI::RespawnEarned() {
  if (GameManager* gm = SceneContext::Require<GameManager>("GameManager", "RespawnUI")) gm->GenPlayer(true);
  EventDispatcherExtension::PostEvent<EventID::PlayerRespawn>(*this);
  // The HUD's test rigs have no camera controller; every scene with the HUD has one.
  if (CameraController::instance()) CameraController::instance()->followPlayer = true;
  Hide();
}

void RespawnUI::Hide() { gameObject().SetActive(false); }

void RespawnUI::OnDisable() {
  // Hidden however it happened: the next death starts both delays afresh.
  if (enableGiveUpBtnCo) StopRoutine(enableGiveUpBtnCo);
  if (enableRespawnBtnCo) StopRoutine(enableRespawnBtnCo);
  enableGiveUpBtnCo = enableRespawnBtnCo = {};
  if (repspawnBtn) repspawnBtn->gameObject().SetActive(false);
  if (giveUpBtn) giveUpBtn->gameObject().SetActive(false);
  firstEnableGiveUp = firstEnableRespawn = false;
}

}  // namespace tb
