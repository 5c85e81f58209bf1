/*
 * Runs the chest screen from its entrance to the prize and back to the interface it covered. Show
 * resets the widgets, fades the backdrop in and bounces the chest up, then offers an advertisement
 * or a refusal. An earned advertisement starts the ShowRewardIE routine, which opens the chest,
 * picks and saves a prize and scales it in. RewardShown then sets canHide, the flag that lets a
 * key or a touch close the screen. Refusing and closing both end in Close, which brings the hidden
 * interface back.
 */
#include "screens/chest_canvas.h"
#include "screens/reward_offer.h"

#include "sound/audio_manager.h"
#include "platform/anim/skeleton_graphic.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/game_data.h"
#include "progression/hat_data.h"
#include "progression/skin_data.h"
#include "progression/weapon_stat.h"
#include "screens/coin_view.h"
#include "screens/end_game_screen.h"
#include "screens/toast.h"
#include "services/ads_manager.h"

namespace tb {
namespace {

// Accepts a null widget, so callers need no checks of their own, and skips SetActive when the
// state is already right.
template <class W>
void ShowChestPart(W* widget, bool active) {
  if (widget && widget->gameObject().activeSelf() != active) widget->gameObject().SetActive(active);
}

void ShowChestObject(GameObject* object, bool active) {
  if (object && object->activeSelf() != active) object->SetActive(active);
}

}  // namespace

void ChestCanvas::Awake() {
  if (adBtn) adBtn->onClick.AddListener([this] { AdClicked(); });
  if (noThanksBtn) noThanksBtn->onClick.AddListener([this] { NoThanksClicked(); });
  if (touchArea) touchArea->onClick.AddListener([this] { Touch(); });
}

void ChestCanvas::Show() {
  // Cleared first, so a key or touch cannot close the screen until RewardShown sets it again.
  canHide = false;
  // Show can run many times but the listener is set once. If the skeleton is not valid yet,
  // listening_ stays false and the next Show tries again.
  if (chestAnim && !listening_ && chestAnim->valid()) {
    listening_ = true;
    chestAnim->state().SetEventListener(
        [this](TrackEntry, const EventData& event) { ChestAnimEventHandle(event.name); });
  }
  ShowChestObject(openChestParticle, false);
  ShowChestPart(skinAnim, false);
  ShowChestObject(highlightParticle, false);
  ShowChestPart(continueTxt, false);
  ShowChestPart(skinName, false);
  ShowChestPart(weaponIcon, false);
  ShowChestPart(coinIcon, false);
  ShowChestPart(hatListRect, false);
  ShowChestPart(adBtn, false);
  ShowChestPart(noThanksBtn, false);

  if (bg) {
    bg->SetAlpha(0);
    // The interface is switched off when the fade has finished, so it does not vanish while still
    // visible through the backdrop.
    Tweens::Fade(*bg, kBgAlpha, kBgFadeSeconds).SetTarget(bg->gameObject()).OnComplete([this] {
      for (GameObject* o : gameUI) ShowChestObject(o, false);
    });
  }
  if (!chestAnim) return;
  Transform& chest = chestAnim->transform();
  // Read on the first Show only, with a negative value meaning not read yet. The bounce leaves the
  // chest at scale 1, so a later reading would lose the small starting size.
  if (chestEditorScale_ < 0) chestEditorScale_ = chest.localScale().x;
  chest.SetLocalScale({chestEditorScale_, chestEditorScale_, 1});
  // With a reference rect each Show starts from the same place, and the rise of an earlier one
  // does not add up.
  const Vector3 at = chestRectRef ? chestRectRef->transform().localPosition() : chest.localPosition();
  chest.SetLocalPosition(at);
  chestAnim->SetAnimation(0, "idle", true);
  Sequence bounce = Tweens::CreateSequence();
  // Scale and rise run together, and the buttons appear when both are done.
  bounce.Append(Tweens::Scale(chest, {1, 1, 1}, kBounceSeconds).SetEase(Ease::OutElastic))
      .Join(Tweens::MoveLocal(chest, {at.x, at.y + kRise, at.z}, kBounceSeconds).SetEase(Ease::OutBack))
      .SetTarget(chestAnim->gameObject())
      .OnComplete([this] {
        ShowChestPart(adBtn, true);
        ShowChestPart(noThanksBtn, true);
      });
}

// The particles follow the animation's own event, so they stay in step with the lid if the clip's
// timing changes.
void ChestCanvas::ChestAnimEventHandle(const std::string& eventName) {
  if (eventName == "open") ShowChestObject(openChestParticle, true);
}

void ChestCanvas::AdClicked() {
  if (AudioManager::instance) AudioManager::instance->PlaySoundUI(AudioType::NormalClick);
  OfferRewarded<ChestCanvas>(*this, toast, kAdKeyEvent, [](ChestCanvas& chest) { chest.AdEarned(); });
}

void ChestCanvas::AdEarned() {
  // Both buttons go before the routine starts, so a second press cannot start another opening or
  // close the screen during this one.
  ShowChestPart(adBtn, false);
  ShowChestPart(noThanksBtn, false);
  StartRoutine(ShowRewardIE());
}

void ChestCanvas::NoThanksClicked() {
  if (AudioManager::instance) AudioManager::instance->PlaySoundUI(AudioType::NormalClick);
  Close();
}

void ChestCanvas::Update() {
  if (!canHide) return;
  // Repeated each frame because the player may switch between pointer and keys while the prize is
  // on show.
  RefreshContinueText();
  if (Input::anyKeyDown()) {
    Input::ClaimUiPress();  // the end screen coming back does not hear it
    Close();
  }
}

void ChestCanvas::RefreshContinueText() {
  if (!continueTxt) return;
  const char* hint = Input::lastDevice() == InputDevice::Pointer ? kTouchText : kKeyText;
  if (continueTxt->text != hint) continueTxt->SetText(hint);
}

void ChestCanvas::Touch() {
  if (canHide) Close();
}

void ChestCanvas::Close() {
  for (GameObject* o : gameUI) ShowChestObject(o, true);
  if (endGame) endGame->RestoreChestBtn();
  gameObject().SetActive(false);
}

Tween ChestCanvas::ScaleIn(GameObject& target, float to) {
  Transform& t = target.transform();
  const Vector3 s = t.localScale();
  const float width = to > 0 ? to : s.x;
  t.SetLocalScale({0, to > 0 ? to : s.y, 0});
  return Tweens::Scale(t, {width, width, width}, kScaleInSeconds).SetEase(Ease::OutBack).SetTarget(target);
}

Routine ChestCanvas::ShowRewardIE() {
  co_await WaitSeconds(kBeforeOpenSeconds);
  if (chestAnim) chestAnim->SetAnimation(0, "open", false);
  co_await WaitSeconds(kOpeningSeconds);

  SkinData* set = SkinData::NotUnlocked();
  HatData* hat = HatData::NotUnlocked();
  WeaponStat* weapon = GameData::instance ? GameData::instance->WeaponNotUnlocked() : nullptr;
  std::vector<int> kinds;
  if (set) kinds.push_back(kSet);
  if (hat) kinds.push_back(kHat);
  if (weapon) kinds.push_back(kWeapon);
  // Each kind with something left to unlock has the same chance, however many items it has. With a
  // set and a weapon left, the index is 0 or 1; coins come up when nothing is left.
  const int kind = kinds.empty() ? kCoins : kinds[static_cast<size_t>(Random::Range(0, static_cast<int>(kinds.size())))];
  rewardKind_ = kind;

  ShowChestPart(coinIcon, kind == kCoins);
  ShowChestPart(skinAnim, kind == kSet);
  ShowChestPart(hatListRect, kind == kHat);
  ShowChestPart(weaponIcon, kind == kWeapon);
  ShowChestObject(highlightParticle, true);

  // The prize is saved before anything shows it: closing the game now keeps it.
  Tween grow;
  switch (kind) {
    case kSet:
      set->SetUnlocked(true);
      rewardName_ = set->name;
      if (skinAnim) {
        skinAnim->SetSkin(set->name);
        skinAnim->SetAnimation(0, "idle", true);
        grow = ScaleIn(skinAnim->gameObject(), kSetScale);
      }
      break;
    case kHat:
      hat->SetUnlocked(true);
      rewardName_ = hat->name;
      if (hatListRect) {
        Transform& list = hatListRect->transform();
        // A hat's id is its child index here, so id 2 turns on the third child and the others off.
        // The order of the children must therefore follow the ids.
        for (int i = 0; i < list.childCount(); ++i) list.GetChild(i)->gameObject().SetActive(i == hat->id);
        // An id outside the list leaves `grow` empty instead of reaching for a missing child.
        if (hat->id >= 0 && hat->id < list.childCount()) grow = ScaleIn(list.GetChild(hat->id)->gameObject(), -1);
      }
      break;
    case kWeapon:
      weapon->SetUnlocked(true);
      rewardName_ = weapon->name;
      if (weaponIcon) {
        weaponIcon->sprite = weapon->sp;
        grow = ScaleIn(weaponIcon->gameObject(), -1);
      }
      break;
    default:
      rewardCoins_ = kCoinPrizes[static_cast<size_t>(Random::Range(0, static_cast<int>(kCoinPrizes.size())))];
      CoinView::AddCoin(rewardCoins_);
      rewardName_ = std::to_string(rewardCoins_) + " Golds";
      if (coinIcon) grow = ScaleIn(coinIcon->gameObject(), -1);
      break;
  }
  // `grow` stays empty when the prize has no widget to scale. RewardShown must run even then,
  // because without canHide the screen could not be closed.
  if (grow)
    grow.OnComplete([this] { RewardShown(); });
  else
    RewardShown();
}

void ChestCanvas::RewardShown() {
  canHide = true;
  if (skinName) {
    skinName->SetText(rewardName_);
    ShowChestPart(skinName, true);
  }
  RefreshContinueText();
  ShowChestPart(continueTxt, true);
}

}  // namespace tb
