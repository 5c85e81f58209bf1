// The wardrobe's actions on the item under the cursor (select, buy, an advertisement
// towards an unlock, a one-match trial) and the house ads' way in.

#include <charconv>
#include <string>

#include "common/event_dispatcher.h"
#include "common/object_pool.h"
#include "common/player_requests.h"
#include "match/camera_controller.h"
#include "match/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/rect_transform.h"
#include "progression/color_data.h"
#include "progression/game_data.h"
#include "progression/hat_data.h"
#include "progression/skin_data.h"
#include "progression/string_define.h"
#include "progression/weapon_stat.h"
#include "screens/change_skin_popup.h"
#include "screens/coin_view.h"
#include "screens/popup_widgets.h"
#include "screens/toast.h"
#include "screens/wardrobe_item_views.h"
#include "services/ads_manager.h"
#include "services/house_ad_panel.h"

namespace tb {
namespace wardrobe_actions {

// AdsBtnClicked appends the result to "Unlock_", so the hat tab gives the key "Unlock_Hat", and a
// changed string here changes that key. The switch has no default; the return after it covers a
// value outside the enumerators.
const char* TabName(TabType tab) {
  switch (tab) {
    case TabType::Color: return "Color";
    case TabType::Hat: return "Hat";
    case TabType::Set: return "Set";
    case TabType::Sword: return "Sword";
  }
  return "";
}

// A change of the outfit (or the purse) mid-match, heard by the recorder once it is saved
// and before it is announced: a replay puts it back at the same moment.
void Recorded(ReplayLookKind kind) { PlayerRequests::Live(PlayerRequest::Wardrobe, static_cast<float>(kind)); }

}  // namespace wardrobe_actions

// ---- actions ---------------------------------------------------------------------------------

void ChangeSkinPopupView::SelectBtnClicked() {
  if (!currentTabBtn) return;
  // Each case calls this after checking its current entry, so a press with nothing under the
  // cursor returns with the highlight as it was.
  auto hideSelect = [this] {
    if (selectRect) PopupWidgets::SetShown(&selectRect->gameObject(), false);
  };
  // The cases keep one order: mark the item in its data, set up the tab's entries again, then
  // record, then post. The whole list is set up rather than the one entry, because a new pick also
  // changes what the entry picked before has to show.
  switch (currentTabBtn->tabType) {
    case TabType::Color: {
      if (!currentColorItemView) return;
      hideSelect();
      currentColorItemView->mColorData->SetSelected(true);
      for (ColorItemView* v : colorItemViews) v->Setup(*v->mColorData);
      ClickCurrent();
      wardrobe_actions::Recorded(ReplayLookKind::Skin);
      // Colours and sets share this event: a set sends its name, a colour sends an empty string.
      EventDispatcherExtension::PostEvent<EventID::SkinPicked>(*this, std::string());
      break;
    }
    case TabType::Hat: {
      if (!currentHatItemView) return;
      // Picking a hat drops the trial hat. -1 cannot clash with a stored trial, because
      // TrialBtnClicked saves an id only when it is 0 or more.
      PlayerPrefs::SetInt(StringDefine::TRIAL_HAT_ID, -1);
      hideSelect();
      HatData& h = *currentHatItemView->hatData;
      h.SetPicked(true);
      for (HatItemView* v : hatItemViews) v->Setup(*v->hatData);
      ClickCurrent();
      wardrobe_actions::Recorded(ReplayLookKind::Hat);
      EventDispatcherExtension::PostEvent<EventID::HatPicked>(*this, h.id);
      break;
    }
    case TabType::Set: {
      if (!currentSkinItemView) return;
      PlayerPrefs::SetString(StringDefine::TRIAL_SKIN_NAME, "");
      hideSelect();
      SkinData& s = *currentSkinItemView->skinData;
      s.SetPicked(true);
      for (SkinItemView* v : skinItemViews) v->Setup(*v->skinData);
      ClickCurrent();
      wardrobe_actions::Recorded(ReplayLookKind::Skin);
      EventDispatcherExtension::PostEvent<EventID::SkinPicked>(*this, s.name);
      break;
    }
    case TabType::Sword: {
      if (!currentSwordItemView) return;
      // A weapon pick drops both the tried set and the tried weapon.
      PlayerPrefs::SetString(StringDefine::TRIAL_SKIN_NAME, "");
      PlayerPrefs::SetString(StringDefine::TRIAL_WEAPON_ID, "");
      hideSelect();
      WeaponStat* w = currentSwordItemView->swordStat;
      w->SetPicked(true);
      for (WeaponItemView* v : swordItemViews) v->Setup(*v->swordStat);
      ClickCurrent();
      wardrobe_actions::Recorded(ReplayLookKind::Weapon);
      // Listeners get the pointer to the WeaponStat itself, where a hat sends its id and a set its
      // name.
      EventDispatcherExtension::PostEvent<EventID::WeaponPicked>(*this, w);
      break;
    }
  }
}

// Buys the current item. AddCoin is given the negative price, so a price of 300 asks for -300, and
// its result decides whether the item is unlocked.
void ChangeSkinPopupView::PriceBtnClicked() {
  if (!currentTabBtn) return;
  switch (currentTabBtn->tabType) {
    case TabType::Hat:
      // The order inside the condition matters: the entry is tested first, so with no current
      // entry no coins are taken.
      if (currentHatItemView && CoinView::AddCoin(-currentHatItemView->hatData->price)) {
        currentHatItemView->hatData->SetUnlocked(true);
        // Unlocking concerns this item alone, so its entry is the one set up again, unlike a
        // selection, which goes through the whole list.
        currentHatItemView->Setup(*currentHatItemView->hatData);
        // Recorded after both the coins and the unlock have changed, so the two belong to the same
        // recorded moment.
        wardrobe_actions::Recorded(ReplayLookKind::Purchase);
        ClickCurrent();
      }
      break;
    case TabType::Set:
      if (currentSkinItemView && CoinView::AddCoin(-currentSkinItemView->skinData->price)) {
        currentSkinItemView->skinData->SetUnlocked(true);
        currentSkinItemView->Setup(*currentSkinItemView->skinData);
        wardrobe_actions::Recorded(ReplayLookKind::Purchase);
        ClickCurrent();
      }
      break;
    case TabType::Sword:
      if (currentSwordItemView && CoinView::AddCoin(-currentSwordItemView->swordStat->price)) {
        currentSwordItemView->swordStat->SetUnlocked(true);
        currentSwordItemView->Setup(*currentSwordItemView->swordStat);
        wardrobe_actions::Recorded(ReplayLookKind::Purchase);
        ClickCurrent();
      }
      break;
    case TabType::Color:
      break;
  }
}

// Counts one watched advertisement towards the current item's unlock. The work is done in the
// earned callback, which may run long after the press, so the item is fixed here.
void ChangeSkinPopupView::AdsBtnClicked() {
  if (!currentTabBtn || currentTabBtn->tabType == TabType::Color) return;
  const TabType tab = currentTabBtn->tabType;
  // The entry may be rebuilt while the advertisement runs; the item itself stays.
  HatData* hat = tab == TabType::Hat && currentHatItemView ? currentHatItemView->hatData : nullptr;
  // Each pointer is tied to its own tab, so at most one of the three is set and the callback needs
  // no further look at the tab.
  SkinData* set = tab == TabType::Set && currentSkinItemView ? currentSkinItemView->skinData : nullptr;
  WeaponStat* weapon = tab == TabType::Sword && currentSwordItemView ? currentSwordItemView->swordStat : nullptr;
  if (!hat && !set && !weapon) return;
  auto earned = [this, hat, set, weapon] {
    // Takes hats, sets and weapons alike through their common member names. With ads at 3 and a
    // count of 1, one video brings the count to 2 and the item stays locked; the next brings it to
    // 3 and unlocks it.
    auto advance = [](auto& item) {
      item.SetCurrentAd(item.CurrentAd() + 1);
      if (item.CurrentAd() >= item.ads) item.SetUnlocked(true);
    };
    if (hat) advance(*hat);
    if (set) advance(*set);
    if (weapon) advance(*weapon);
    // The cursor may have moved during the video, so an entry is set up again here when it still
    // shows the rewarded item.
    if (currentHatItemView && currentHatItemView->hatData == hat) currentHatItemView->Setup(*hat);
    if (currentSkinItemView && currentSkinItemView->skinData == set) currentSkinItemView->Setup(*set);
    if (currentSwordItemView && currentSwordItemView->swordStat == weapon) currentSwordItemView->Setup(*weapon);
    ClickCurrent();
  };
  auto failed = [this] {
    if (toast) toast->Show("No video right now, try again in a moment");
  };
  const std::string key = std::string("Unlock_") + wardrobe_actions::TabName(tab);
  // With no ads manager the failure path runs directly, so the press still gets an answer in the
  // toast.
  if (AdsManager::instance)
    AdsManager::instance->ShowRewardedAd(earned, failed, key, 0);
  else
    failed();
}

// Starts a match with the current item on trial. The trial is stored as a preference and leaves
// the item's unlocked and picked marks alone.
void ChangeSkinPopupView::TrialBtnClicked() {
  if (!currentTabBtn) return;
  const TabType tab = currentTabBtn->tabType;
  // The id and names are copied at the press, so the callback does not depend on which entry is
  // current by then. -1 or an empty name means there is nothing of that kind to store.
  const int hatId = tab == TabType::Hat && currentHatItemView ? currentHatItemView->hatData->id : -1;
  const std::string setName = tab == TabType::Set && currentSkinItemView ? currentSkinItemView->skinData->name : "";
  const std::string weaponId =
      tab == TabType::Sword && currentSwordItemView ? currentSwordItemView->swordStat->id : "";
  auto earned = [this, tab, hatId, setName, weaponId] {
    if (tab == TabType::Hat && hatId >= 0) PlayerPrefs::SetInt(StringDefine::TRIAL_HAT_ID, hatId);
    if (tab == TabType::Set && !setName.empty()) PlayerPrefs::SetString(StringDefine::TRIAL_SKIN_NAME, setName);
    // The weapon tried is carried into the match, like a tried hat or set.
    if (tab == TabType::Sword && !weaponId.empty()) PlayerPrefs::SetString(StringDefine::TRIAL_WEAPON_ID, weaponId);
    LoadYourAsyncScene();
  };
  auto failed = [this] {
    if (toast) toast->Show("No video right now, try again in a moment");
  };
  // Hats have a key of their own; sets and weapons go out under the skin key.
  if (AdsManager::instance)
    AdsManager::instance->ShowRewardedAd(earned, failed, tab == TabType::Hat ? kTrialHatKeyEvent : kTrialSkinKeyEvent, 0);
  else
    failed();
}

// The second trial button reads sets and weapons but no hats. The callback needs no tab check,
// because at most one of the two names is filled.
void ChangeSkinPopupView::TrialBtn2Clicked() {
  if (!currentTabBtn) return;
  const TabType tab = currentTabBtn->tabType;
  const std::string setName = tab == TabType::Set && currentSkinItemView ? currentSkinItemView->skinData->name : "";
  const std::string weaponId =
      tab == TabType::Sword && currentSwordItemView ? currentSwordItemView->swordStat->id : "";
  auto earned = [this, setName, weaponId] {
    if (!setName.empty()) PlayerPrefs::SetString(StringDefine::TRIAL_SKIN_NAME, setName);
    if (!weaponId.empty()) PlayerPrefs::SetString(StringDefine::TRIAL_WEAPON_ID, weaponId);
    LoadYourAsyncScene();
  };
  auto failed = [this] {
    if (toast) toast->Show("No video right now, try again in a moment");
  };
  if (AdsManager::instance)
    AdsManager::instance->ShowRewardedAd(earned, failed, kTrialSkinKeyEvent, 0);
  else
    failed();
}

void ChangeSkinPopupView::LoadYourAsyncScene() {
  // Raised before CloseClicked, so the flag is already set while the popup closes.
  startingTrial_ = true;
  Engine& e = engine();
  // Copied before closing, so the load below does not read a member of a popup that has been
  // closed.
  const std::string scene = matchScene;
  CloseClicked();
  if (ObjectPool::Instance) ObjectPool::Instance->ReleaseAll();
  e.scenes().LoadSceneAsync(scene);
}

// ---- house ads -------------------------------------------------------------------------------

bool WardrobeAdLink::Open(ChangeSkinPopupView& wardrobe, std::string_view item) {
  // The item reads "kind:name", for example "Hat:3". The split is at the first colon, so a name
  // may contain further colons; text without a colon is refused.
  const size_t colon = item.find(':');
  if (colon == std::string_view::npos) return false;
  // An unrecognised kind gives an empty result, which equals none of the kinds below. `known` then
  // stays false and the function returns before *kind is read.
  const auto kind = EnumFromName<ItemRewardType>(item.substr(0, colon));
  const std::string_view name = item.substr(colon + 1);
  bool known = false;
  if (kind == ItemRewardType::Skin) known = SkinData::GetSkinByName(name) != nullptr;
  if (kind == ItemRewardType::Weapon) known = GameData::instance && GameData::instance->GetWeapon(name);
  if (kind == ItemRewardType::Hat) {
    int id = -1;
    // The whole name must be a number. "3" gives 3; "3x" stops at the x and fails the end check;
    // an empty name gives an error code.
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), id);
    known = ec == std::errc() && end == name.data() + name.size() && HatData::GetHatByName(id);
  }
  // The refusals come before the first change, so a refused item leaves the camera, the sibling
  // order and the popup untouched.
  if (!known) return false;
  // Once a match is decided its end screen has the stage; the wardrobe waits for the next.
  // Found, not required: the wardrobe preview has no match controller, and it and the menu no camera controller.
  if (GameManager::instance() && GameManager::instance()->gameState == GameState::End) return false;
  if (CameraController::instance()) CameraController::instance()->mPause = true;
  wardrobe.transform().SetAsLastSibling();  // over the lucky spin, should that be up
  wardrobe.gameObject().SetActive(true);
  // Called once the popup is active, so the item is shown on a popup that is already open.
  wardrobe.ShowItem(*kind, name);
  return true;
}

void WardrobeAdLink::OnEnable() {
  if (!HouseAdPanel::instance || !wardrobe) return;
  // The hook holds a Ref and asks it again on each call, so a popup that is gone by then is
  // skipped. Open's result is dropped: an item it refuses changes nothing on screen.
  HouseAdPanel::instance->getItHook = [w = Ref<ChangeSkinPopupView>(wardrobe)](const std::string& item) {
    if (ChangeSkinPopupView* popup = w.Get()) Open(*popup, item);
  };
}

// Clears the hook so that it does not outlast this link's enabled time. The panel is checked
// first, since it may be gone already.
void WardrobeAdLink::OnDisable() {
  if (HouseAdPanel::instance) HouseAdPanel::instance->getItHook = nullptr;
}

}  // namespace tb
