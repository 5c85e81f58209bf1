/*
 * Runs the wardrobe from tab to preview. Selecting a tab rebuilds its list from the catalogue and
 * then clicks the worn entry by code, so opening a tab and pressing an entry share one path: load
 * the look, move the highlight, choose the action buttons, refresh the totals. The pointer to the
 * entry under the cursor is reset at each tab change, because list entries are recycled between
 * rebuilds. LateUpdate then keeps the hat picture on the fighter's head and decides whether it
 * shows.
 */
#include "screens/change_skin_popup.h"

#include <algorithm>
#include <string>

#include "sound/audio_manager.h"
#include "match/camera_controller.h"
#include "platform/anim/skeleton_graphic.h"
#include "platform/core/game_object.h"
#include "platform/core/template.h"
#include "platform/core/transform.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/color_data.h"
#include "progression/equipment_util.h"
#include "progression/game_data.h"
#include "progression/hat_data.h"
#include "progression/my_util.h"
#include "progression/skin_data.h"
#include "progression/spin_util.h"
#include "progression/stat_util.h"
#include "progression/string_define.h"
#include "progression/weapon_stat.h"
#include "platform/ui/focus_navigator.h"
#include "screens/popup_widgets.h"
#include "screens/wardrobe_item_views.h"

namespace tb {
namespace wardrobe_popup {

void Click() {
  if (AudioManager::instance) AudioManager::instance->PlaySoundUI(AudioType::NormalClick);
}

// The label of a button: its second child's text (the first is its icon).
void SetButtonText(Button* b, const std::string& text) {
  if (!b || b->transform().childCount() < 2) return;
  if (Text* t = b->transform().GetChild(1)->gameObject().GetComponent<Text>()) t->SetText(text);
}

std::string AdsText(int current, int needed) {
  return "Ads (" + std::to_string(current) + "/" + std::to_string(needed) + ")";
}

// The hat price keeps the pattern's own separator ("1,500").
std::string HatPrice(int price) {
  std::string s = MyUtil::FormatMoney(price);
  std::replace(s.begin(), s.end(), '.', ',');
  return s;
}

std::string CurrentWeaponId() { return GameData::instance ? GameData::instance->GetCurWeaponId() : std::string(); }

// Picked first, then owned before locked, catalogue order within each group.
template <class T>
std::vector<T*> OwnedOrder(std::vector<T>& all) {
  // The pointers lead into the catalogue itself, so they hold only as long as that vector is not
  // resized.
  std::vector<T*> out;
  for (T& item : all) out.push_back(&item);
  std::stable_sort(out.begin(), out.end(), [](T* a, T* b) {
    // Smaller keys come first: picked and owned gives 0, picked but locked 1, owned 2, locked 3.
    // The sort is stable, so equal keys stay in catalogue order.
    const int ka = (a->Picked() ? 0 : 2) + (a->Unlocked() ? 0 : 1);
    const int kb = (b->Picked() ? 0 : 2) + (b->Unlocked() ? 0 : 1);
    return ka < kb;
  });
  return out;
}

// A price of -1 marks an item that is owned without buying. It differs from 0, which ShowActions
// takes as "not sold for coins".
bool OwnedFromStart(int price) { return price == -1; }

}  // namespace wardrobe_popup

// ---- lifetime --------------------------------------------------------------------------------

void ChangeSkinPopupView::Awake() {
  // Both pictures stay hidden until a tab is selected; TabSelect shows them again.
  PopupWidgets::SetShown(charAnim, false);
  PopupWidgets::SetShown(hatAnim, false);
  for (Button* b : closeBtns)
    if (b) b->onClick.AddListener([this] { CloseClicked(); });
  // The listener keeps the index, not a reference, and looks the tab up when pressed. Only tabs
  // already in the vector are wired, so it must be filled before Awake.
  for (size_t i = 0; i < tabBtns.size(); ++i)
    if (Button* b = tabBtns[i].btn) b->onClick.AddListener([this, i] {
        wardrobe_popup::Click();
        TabSelect(tabBtns[i]);
      });
  // This button only states that the item is in use, so it never takes a press.
  if (selectedBtn) selectedBtn->SetInteractable(false);
  // Puts the click sound in front of each handler. The close buttons are wired apart because
  // CloseClicked plays the sound itself.
  auto bind = [this](Button* b, void (ChangeSkinPopupView::*handler)()) {
    if (b) b->onClick.AddListener([this, handler] {
        wardrobe_popup::Click();
        (this->*handler)();
      });
  };
  bind(selectBtn, &ChangeSkinPopupView::SelectBtnClicked);
  bind(priceBtn, &ChangeSkinPopupView::PriceBtnClicked);
  bind(adsBtn, &ChangeSkinPopupView::AdsBtnClicked);
  bind(adsBtn2, &ChangeSkinPopupView::AdsBtnClicked);
  bind(trialBtn, &ChangeSkinPopupView::TrialBtnClicked);
  bind(trialBtn2, &ChangeSkinPopupView::TrialBtn2Clicked);
  LoadSkeleton(EquipmentUtil::GetCurrentPlayerSkinName(), wardrobe_popup::CurrentWeaponId());
  CalculateStat(ColorData::GetCurSkinColor(), SkinData::CurrentPickedSkinId(), HatData::CurrentPickedHatId(),
                wardrobe_popup::CurrentWeaponId());
}

void ChangeSkinPopupView::Show(SkinColor) {
  startingTrial_ = false;
  if (!tabBtns.empty()) TabSelect(tabBtns.front());
}

// Show comes first, so a kind without a tab here leaves the first tab open. For a set, hat or
// weapon the matching tab is opened before the search, and a name that is not found leaves that
// tab with its usual cursor.
void ChangeSkinPopupView::ShowItem(ItemRewardType kind, std::string_view name) {
  Show(SkinColor::None);
  auto open = [&](TabType type, auto& views, auto match, auto click) {
    // Selecting the tab fills the view list searched below, so it has to come before the loop.
    TabSelect(type);
    for (auto* v : views)
      if (match(*v)) {
        (this->*click)(*v);
        if (navigator) navigator->Focus(v->btn);
        return;
      }
  };
  switch (kind) {
    case ItemRewardType::Skin:
      open(TabType::Set, skinItemViews, [&](SkinItemView& v) { return v.skinData && v.skinData->name == name; },
           &ChangeSkinPopupView::SkinItemViewClicked);
      break;
    case ItemRewardType::Hat:
      open(TabType::Hat, hatItemViews,
           [&](HatItemView& v) { return v.hatData && std::to_string(v.hatData->id) == name; },
           &ChangeSkinPopupView::HatItemViewClicked);
      break;
    case ItemRewardType::Weapon:
      open(TabType::Sword, swordItemViews, [&](WeaponItemView& v) { return v.swordStat && v.swordStat->id == name; },
           &ChangeSkinPopupView::SwordItemViewClicked);
      break;
    default:
      break;
  }
}

void ChangeSkinPopupView::TabSelect(TabType type) {
  for (const TabBtn& t : tabBtns)
    if (t.tabType == type) {
      TabSelect(t);
      return;
    }
}

// The tab must be an element of tabBtns, not a copy: its address is kept in currentTabBtn and
// compared below to find the open one. A copy would match no tab and hide every panel.
void ChangeSkinPopupView::TabSelect(const TabBtn& tab) {
  PopupWidgets::SetShown(charAnim, true);
  PopupWidgets::SetShown(hatAnim, true);
  currentTabBtn = &tab;
  for (const TabBtn& t : tabBtns) {
    const bool open = &t == &tab;
    if (t.btn) {
      // The open tab's own button is disabled, so pressing it cannot rebuild the list.
      t.btn->SetInteractable(!open);
      if (Graphic* g = t.btn->targetGraphic) g->color = open ? Color::FromRgb(0xF59E0B) : Color::FromRgb(0x334155);
    }
    PopupWidgets::SetShown(t.panel, open);
  }
  // Cleared before the rebuild, since the old entries go back to the spares and may return showing
  // another item. BuildList sets at most one of them again, the one for the worn item.
  currentColorItemView = nullptr;
  currentHatItemView = nullptr;
  currentSkinItemView = nullptr;
  currentSwordItemView = nullptr;
  BuildList(tab.tabType);
  // Needed after the list is built because the hat tab, and a tab with nothing worn, load no
  // fighter themselves. It also puts back the worn look if another was being tried on.
  LoadSkeleton(EquipmentUtil::GetCurrentPlayerSkinName(), wardrobe_popup::CurrentWeaponId());
  if (navigator) {
    Button* at = nullptr;
    if (currentColorItemView) at = currentColorItemView->btn;
    if (currentHatItemView) at = currentHatItemView->btn;
    if (currentSkinItemView) at = currentSkinItemView->btn;
    if (currentSwordItemView) at = currentSwordItemView->btn;
    // With nothing of this tab worn, the focus falls back to the tab's button.
    navigator->Focus(at ? at : tab.btn);
  }
}

void ChangeSkinPopupView::CloseClicked() {
  wardrobe_popup::Click();
  PopupWidgets::SetShown(charAnim, false);
  PopupWidgets::SetShown(hatAnim, false);
  // Found, not required: the menu and the wardrobe preview have no camera controller.
  if (CameraController::instance()) CameraController::instance()->mPause = false;
  // The highlight is taken off its entry and hidden, so it does not reappear on an old choice.
  if (selectRect) {
    selectRect->transform().SetParent(&transform(), false);
    PopupWidgets::SetShown(&selectRect->gameObject(), false);
  }
  gameObject().SetActive(false);
}

// ---- lists -----------------------------------------------------------------------------------

GameObject& ChangeSkinPopupView::TakeEntry(const Template& pf, RectTransform& container) {
  // Entries are kept by the popup and reused at each rebuild: a list is made once per tab.
  GameObject* o = nullptr;
  // Spares are kept per template, so an entry is only reused for the kind of item it was made for.
  std::vector<GameObject*>& spare = spare_[pf.id()];
  // Null spares are dropped on the way; a new entry is made only when none is left.
  while (!spare.empty() && !o) {
    o = spare.back();
    spare.pop_back();
  }
  if (o) {
    o->transform().SetParent(&container.transform(), false);
    o->SetActive(true);
  } else {
    o = &pf.Instantiate(&container.transform());
  }
  o->transform().SetLocalScale({1, 1, 1});
  // A reused entry is moved to the end, so the list shows items in the order they are taken.
  o->transform().SetAsLastSibling();
  return *o;
}

void ChangeSkinPopupView::ClearList(RectTransform* container, const Template* pf) {
  if (!container) return;
  // The highlight lives on an entry; it stays with the popup.
  if (selectRect && selectRect->transform().IsChildOf(container->transform())) {
    selectRect->transform().SetParent(&transform(), false);
    PopupWidgets::SetShown(&selectRect->gameObject(), false);
  }
  Transform& c = container->transform();
  // Whatever is a child of the container is treated as an entry, so nothing else may be placed
  // there. Each pass moves the last child out, which is what ends the loop. Without a template the
  // entries are still hidden, but they are not kept for reuse.
  while (c.childCount() > 0) {
    GameObject& entry = c.GetChild(c.childCount() - 1)->gameObject();
    entry.SetActive(false);
    entry.transform().SetParent(&transform(), false);
    if (pf) spare_[pf->id()].push_back(&entry);
  }
}

void ChangeSkinPopupView::BuildList(TabType type) {
  int hatToLoad = -2;  // -2: leave the hat preview as it is
  switch (type) {
    case TabType::Color: {
      ClearList(colorContainer, colorItemViewPf);
      colorItemViews.clear();
      if (!colorContainer || !colorItemViewPf) break;
      std::vector<ColorData*> items;
      // Two passes put the worn colour first and leave the others in catalogue order. Colours need
      // no owned or locked grouping, as the click handler below treats each one as owned.
      for (ColorData& c : ColorData::All())
        if (c.Selected()) items.push_back(&c);
      for (ColorData& c : ColorData::All())
        if (!c.Selected()) items.push_back(&c);
      ColorItemView* remembered = nullptr;
      for (ColorData* c : items) {
        auto* v = TakeEntry(*colorItemViewPf, *colorContainer).GetComponent<ColorItemView>();
        v->Setup(*c);
        // A reused entry still carries the listener of its earlier list. Without this, one press
        // would run the handler once for each rebuild the entry has been through.
        v->btn->onClick.RemoveAllListeners();
        v->btn->onClick.AddListener([this, v] {
          wardrobe_popup::Click();
          if (navigator) navigator->Focus(v->btn);
          ColorItemViewClicked(*v);
        });
        colorItemViews.push_back(v);
        if (c->Selected()) remembered = v;
      }
      if (selectRect) PopupWidgets::SetShown(&selectRect->gameObject(), false);
      // The worn entry is clicked only when the list is complete, through the same handler a press
      // uses, but without the click sound.
      if (remembered)
        ColorItemViewClicked(*remembered);
      else
        NothingUnderCursor();  // a set is worn
      // Brings back the worn hat, since the hat tab may have left another one on the preview.
      hatToLoad = HatData::CurrentPickedHatId();
      break;
    }
    // hatToLoad stays at -2 here, because HatItemViewClicked loads the hat itself and a second
    // load would be redundant.
    case TabType::Hat: {
      ClearList(hatContainer, hatItemViewPf);
      hatItemViews.clear();
      if (!hatContainer || !hatItemViewPf) break;
      HatItemView* remembered = nullptr;
      for (HatData* h : wardrobe_popup::OwnedOrder(HatData::All())) {
        auto* v = TakeEntry(*hatItemViewPf, *hatContainer).GetComponent<HatItemView>();
        v->Setup(*h);
        v->btn->onClick.RemoveAllListeners();
        v->btn->onClick.AddListener([this, v] {
          wardrobe_popup::Click();
          if (navigator) navigator->Focus(v->btn);
          HatItemViewClicked(*v);
        });
        hatItemViews.push_back(v);
        if (h->Picked()) remembered = v;
      }
      if (remembered)
        HatItemViewClicked(*remembered);
      else
        NothingUnderCursor();
      break;
    }
    // A set's click changes the fighter but not the hat, so this tab also asks for the worn hat at
    // the end.
    case TabType::Set: {
      ClearList(skinContainer, skinItemViewPf);
      skinItemViews.clear();
      if (!skinContainer || !skinItemViewPf) break;
      SkinItemView* remembered = nullptr;
      for (SkinData* s : wardrobe_popup::OwnedOrder(SkinData::All())) {
        auto* v = TakeEntry(*skinItemViewPf, *skinContainer).GetComponent<SkinItemView>();
        v->Setup(*s);
        v->btn->onClick.RemoveAllListeners();
        v->btn->onClick.AddListener([this, v] {
          wardrobe_popup::Click();
          if (navigator) navigator->Focus(v->btn);
          SkinItemViewClicked(*v);
        });
        skinItemViews.push_back(v);
        if (s->Picked()) remembered = v;
      }
      if (remembered)
        SkinItemViewClicked(*remembered);
      else
        NothingUnderCursor();
      hatToLoad = HatData::CurrentPickedHatId();
      break;
    }
    case TabType::Sword: {
      ClearList(swordContainer, swordItemViewPf);
      swordItemViews.clear();
      if (!swordContainer || !swordItemViewPf || !GameData::instance) break;
      WeaponItemView* remembered = nullptr;
      // Weapons keep the map's key order, with the worn one not moved to the front.
      for (auto& [key, w] : GameData::instance->weaponStats.data) {
        auto* v = TakeEntry(*swordItemViewPf, *swordContainer).GetComponent<WeaponItemView>();
        v->Setup(w);
        v->btn->onClick.RemoveAllListeners();
        v->btn->onClick.AddListener([this, v] {
          wardrobe_popup::Click();
          if (navigator) navigator->Focus(v->btn);
          SwordItemViewClicked(*v);
        });
        swordItemViews.push_back(v);
        // With no weapon saved, those before the default one answer false, then the default claims
        // the key and answers true, so the cursor lands on it. A later weapon then compares its id
        // with the saved one and answers false.
        if (w.Picked()) remembered = v;
      }
      if (remembered)
        SwordItemViewClicked(*remembered);
      else
        NothingUnderCursor();
      hatToLoad = HatData::CurrentPickedHatId();
      break;
    }
  }
  if (hatToLoad != -2) LoadHat(hatToLoad);
}

// ---- the cursor ------------------------------------------------------------------------------

void ChangeSkinPopupView::PlaceSelectRect(WardrobeItemView& view, bool inUse) {
  if (!selectRect) return;
  selectRect->transform().SetParent(&view.transform(), false);
  selectRect->Stretch(-6, -6, -6, -6);
  selectRect->transform().SetLocalScale({1, 1, 1});
  selectRect->transform().SetAsLastSibling();
  // Hidden for an item in use, where the disabled "selected" button already tells its state. It is
  // still parented to the entry then, so ClearList has to fetch it back even when it cannot be
  // seen.
  PopupWidgets::SetShown(&selectRect->gameObject(), !inUse);
}

// Owned items get either the "in use" or the "select" button and nothing else. Callers pass an
// item priced -1 as owned, so a locked item has a coin price or 0. For example, a locked set with
// price 1500, ads 3 and a count of 1 shows the price button and "Ads (1/3)"; with ads 0 it shows
// the price and the trial button instead.
void ChangeSkinPopupView::ShowActions(bool inUse, bool owned, int price, int ads, int currentAd, TabType tab) {
  PopupWidgets::SetShown(selectedBtn, inUse);
  PopupWidgets::SetShown(selectBtn, owned && !inUse);
  bool showPrice = false, showAds = false, showAds2 = false, showTrial = false, showTrial2 = false;
  if (!owned && tab == TabType::Hat) {
    // A hat with a price always offers both coins and advertisements, whatever its ads value; one
    // priced 0 offers the second advertisement button and a trial.
    if (price != 0) {
      showPrice = showAds = true;
      wardrobe_popup::SetButtonText(priceBtn, wardrobe_popup::HatPrice(price));
    } else {
      showAds2 = showTrial = true;
    }
  } else if (!owned && (tab == TabType::Set || tab == TabType::Sword)) {
    if (price != 0) {
      showPrice = true;
      wardrobe_popup::SetButtonText(priceBtn, MyUtil::FormatMoney(price));
      if (ads > 0)
        showAds = true;
      else
        showTrial = true;
    } else {
      // A set or weapon priced 0 can only be tried, so its trial button stands alone.
      showTrial2 = true;
    }
  }
  // Both labels are refreshed even when hidden, so neither holds the count of another item.
  wardrobe_popup::SetButtonText(adsBtn, wardrobe_popup::AdsText(currentAd, ads));
  wardrobe_popup::SetButtonText(adsBtn2, wardrobe_popup::AdsText(currentAd, ads));
  PopupWidgets::SetShown(priceBtn, showPrice);
  PopupWidgets::SetShown(adsBtn, showAds);
  PopupWidgets::SetShown(adsBtn2, showAds2);
  PopupWidgets::SetShown(trialBtn, showTrial);
  PopupWidgets::SetShown(trialBtn2, showTrial2);
}

void ChangeSkinPopupView::ColorItemViewClicked(ColorItemView& view) {
  currentColorItemView = &view;
  ColorData& c = *view.mColorData;
  const std::string name(EnumName(c.skinColor));
  const bool inUse = c.Selected();
  LoadSkeleton(name, wardrobe_popup::CurrentWeaponId());
  PlaceSelectRect(view, inUse);
  // Colours count as owned, so the price and advertisement numbers are passed as zeros and not
  // used for any visible button.
  ShowActions(inUse, true, 0, 0, 0, TabType::Color);
  if (itemNameTxt) itemNameTxt->SetText(name);
  // The skin id -1 leaves the worn set's equipment stats out, as a colour is worn in place of a
  // set.
  CalculateStat(c.skinColor, -1, HatData::CurrentPickedHatId(), wardrobe_popup::CurrentWeaponId());
}

void ChangeSkinPopupView::HatItemViewClicked(HatItemView& view) {
  currentHatItemView = &view;
  HatData& h = *view.hatData;
  const bool inUse = h.Picked();
  // Only the hat picture changes; the fighter keeps the look and weapon already loaded.
  LoadHat(h.id);
  PlaceSelectRect(view, inUse);
  // The price is checked as well as the saved unlock, so an item priced -1 is never offered for
  // sale.
  ShowActions(inUse, h.Unlocked() || wardrobe_popup::OwnedFromStart(h.price), h.price, h.ads, h.CurrentAd(), TabType::Hat);
  if (itemNameTxt) itemNameTxt->SetText(h.name);
  CalculateStat(ColorData::GetCurSkinColor(), SkinData::CurrentPickedSkinId(), h.id, wardrobe_popup::CurrentWeaponId());
}

void ChangeSkinPopupView::SkinItemViewClicked(SkinItemView& view) {
  currentSkinItemView = &view;
  SkinData& s = *view.skinData;
  const bool inUse = s.Picked();
  // This also notes whether the set draws its own headgear, which makes LateUpdate hide the hat.
  LoadSkeleton(s.name, wardrobe_popup::CurrentWeaponId());
  PlaceSelectRect(view, inUse);
  ShowActions(inUse, s.Unlocked() || wardrobe_popup::OwnedFromStart(s.price), s.price, s.ads, s.CurrentAd(), TabType::Set);
  if (itemNameTxt) itemNameTxt->SetText(s.name);
  CalculateStat(SkinColor::None, s.id, HatData::CurrentPickedHatId(), wardrobe_popup::CurrentWeaponId());
}

void ChangeSkinPopupView::SwordItemViewClicked(WeaponItemView& view) {
  currentSwordItemView = &view;
  WeaponStat& w = *view.swordStat;
  // Asking can write to the profile: with no weapon saved, a default weapon saves itself as the
  // worn one.
  const bool inUse = w.Picked();
  // The worn look is kept and only the weapon is swapped, so the weapon is seen on the player's
  // own fighter.
  LoadSkeleton(EquipmentUtil::GetCurrentPlayerSkinName(), w.id);
  PlaceSelectRect(view, inUse);
  ShowActions(inUse, w.Unlocked() || wardrobe_popup::OwnedFromStart(w.price), w.price, w.ads, w.CurrentAd(), TabType::Sword);
  if (itemNameTxt) itemNameTxt->SetText(w.name);
  CalculateStat(ColorData::GetCurSkinColor(), SkinData::CurrentPickedSkinId(), HatData::CurrentPickedHatId(), w.id);
}

void ChangeSkinPopupView::NothingUnderCursor() {
  // Nothing of this tab is worn (a colour and no set, say): no button may claim otherwise.
  for (Button* b : {selectedBtn, selectBtn, priceBtn, adsBtn, adsBtn2, trialBtn, trialBtn2})
    PopupWidgets::SetShown(b, false);
  if (itemNameTxt) itemNameTxt->SetText("Pick one to try it on");
  // The totals fall back to what is worn, so they do not keep the numbers of an item tried on
  // before.
  CalculateStat(ColorData::GetCurSkinColor(), SkinData::CurrentPickedSkinId(), HatData::CurrentPickedHatId(),
                wardrobe_popup::CurrentWeaponId());
}

void ChangeSkinPopupView::ClickCurrent() {
  // Only the open tab's pointer is used. If nothing is under its cursor the call changes nothing.
  if (!currentTabBtn) return;
  switch (currentTabBtn->tabType) {
    case TabType::Color:
      if (currentColorItemView) ColorItemViewClicked(*currentColorItemView);
      break;
    case TabType::Hat:
      if (currentHatItemView) HatItemViewClicked(*currentHatItemView);
      break;
    case TabType::Set:
      if (currentSkinItemView) SkinItemViewClicked(*currentSkinItemView);
      break;
    case TabType::Sword:
      if (currentSwordItemView) SwordItemViewClicked(*currentSwordItemView);
      break;
  }
}

// ---- preview ---------------------------------------------------------------------------------

void ChangeSkinPopupView::CalculateStat(SkinColor skinColor, int skinId, int hatId, std::string_view swordId) {
  // The colour does not alter the result: the base part is taken from the worn look, and the ids
  // decide the rest.
  if (totalHpTxt) totalHpTxt->SetText(std::to_string(StatUtil::GetTotalHpWithEquipment(skinColor, skinId, hatId, swordId)));
  if (totalAtkTxt)
    totalAtkTxt->SetText(std::to_string(StatUtil::GetTotalAtkWithEquipment(skinColor, skinId, hatId, swordId)));
}

void ChangeSkinPopupView::LoadSkeleton(std::string_view skinName, std::string_view weaponId) {
  if (charAnim && charAnim->player()) SpinUtil::LoadAnim(*charAnim->player(), skinName, weaponId, "idle");
  // A set that draws its own headgear wears no hat in the match; the preview shows the same,
  // except on the hat tab, where the hat itself is the point.
  const SkinData* set = SkinData::GetSkinByName(skinName);
  // A name that matches no set gives false, so a plain colour lets the hat show. The flag is
  // updated even when there is no fighter picture.
  headgear_ = set && set->headgear;
}

void ChangeSkinPopupView::LoadHat(int hatId) {
  // Stored before the early returns, because LateUpdate reads it to decide whether the hat may
  // show. A negative id means no hat.
  hatId_ = hatId;
  if (!hatAnim) return;
  if (hatId < 0) {
    PopupWidgets::SetShown(hatAnim, false);
    return;
  }
  PopupWidgets::SetShown(hatAnim, true);
  hatAnim->SetAnimation(0, EquipmentUtil::GetHatId(hatId), true);
}

void ChangeSkinPopupView::LateUpdate() {
  if (!charAnim || !hatAnim) return;
  const bool onHatTab = currentTabBtn && currentTabBtn->tabType == TabType::Hat;
  // Has the last word over the visibility set by TabSelect and LoadHat. With hat 7 and a set that
  // draws its own headgear, the hat is hidden on the set tab but shown on the hat tab. It also
  // disappears whenever the fighter is hidden.
  PopupWidgets::SetShown(hatAnim, charAnim->gameObject().activeSelf() && hatId_ >= 0 && (onHatTab || !headgear_));
  Vector2 tip;
  // A look without this bone leaves the hat at its last position.
  if (!charAnim->TryGetBoneLocalPosition("hat_tip", tip)) return;
  // Both pictures share a parent and a pivot: the bone in the fighter's space is the place.
  const Vector3 at = charAnim->transform().localPosition();
  const Vector3 scale = charAnim->transform().localScale();
  // The bone's offset is scaled like the fighter before it is added. With the fighter at (100,
  // 50), a scale of 2 and the bone at (10, 30), the hat goes to (120, 110).
  hatAnim->transform().SetLocalPosition({at.x + tip.x * scale.x, at.y + tip.y * scale.y, 0});
}

}  // namespace tb
