#pragma once
// ChangeSkinPopupView: the wardrobe. Four tabs (colours, hats, sets, weapons) list the
// catalogues; the entry under the cursor is shown on a large fighter preview (a hat rides on
// its "hat_tip" bone) with the health and attack the fighter would have. A locked item is
// bought with coins (through CoinView::AddCoin, so a short purse changes nothing), unlocked
// by a number of rewarded advertisements (the count is kept in the profile), or worn for one
// match after an advertisement. Picking an item saves it and posts SkinPicked, HatPicked or
// WeaponPicked, so the fighter on screen changes at once. Nothing is equipped by buying.
//
// A weapon tried for one match is saved under TRIAL_WEAPON_ID beside the trial hat and set;
// the end of the match clears all three.
//
// BuildChangeSkinPopup lays it out under a canvas; the scene then calls Show (or ShowItem)
// after making it visible. It needs nothing of the match: the camera is paused only when one
// exists, and the trial match is started by loading `matchScene`.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/enums.h"
#include "hud/hud_panels.h"
#include "platform/core/component.h"

namespace tb {

class Button;
class ColorItemView;
class GameObject;
class HatItemView;
class FocusNavigator;
class RectTransform;
class SkeletonGraphic;
class SkinItemView;
class Template;
class Text;
class Toast;
class Transform;
class WardrobeItemView;
class WeaponItemView;

enum class TabType { Color = 0, Hat = 1, Set = 2, Sword = 3 };

struct TabBtn {
  TabType tabType = TabType::Color;
  Button* btn = nullptr;  // may be absent
  GameObject* panel = nullptr;
};

class ChangeSkinPopupView final : public Component, public ChangeSkinPopup {
 public:
  static constexpr const char* kTrialHatKeyEvent = "TrialHat";
  static constexpr const char* kTrialSkinKeyEvent = "TrialSkin";

  std::vector<Button*> closeBtns;
  std::vector<TabBtn> tabBtns;  // the first opens with Show
  RectTransform* colorContainer = nullptr;
  RectTransform* hatContainer = nullptr;
  RectTransform* skinContainer = nullptr;
  RectTransform* swordContainer = nullptr;
  const Template* colorItemViewPf = nullptr;
  const Template* hatItemViewPf = nullptr;
  const Template* skinItemViewPf = nullptr;
  const Template* swordItemViewPf = nullptr;
  RectTransform* selectRect = nullptr;
  Button* selectedBtn = nullptr;
  Button* selectBtn = nullptr;
  Button* priceBtn = nullptr;  // second child: the price
  Button* adsBtn = nullptr;    // second child: the count
  Button* adsBtn2 = nullptr;
  Button* trialBtn = nullptr;
  Button* trialBtn2 = nullptr;
  SkeletonGraphic* charAnim = nullptr;
  SkeletonGraphic* hatAnim = nullptr;  // a sibling of charAnim
  Text* totalAtkTxt = nullptr;
  Text* totalHpTxt = nullptr;
  Text* itemNameTxt = nullptr;  // the name of the entry under the cursor
  FocusNavigator* navigator = nullptr;
  Toast* toast = nullptr;  // says so when no advertisement can be shown
  // Loaded for a trial match.
  std::string matchScene = "game";

  // ---- state -------------------------------------------------------------------------------
  const TabBtn* currentTabBtn = nullptr;
  std::vector<ColorItemView*> colorItemViews;
  std::vector<HatItemView*> hatItemViews;
  std::vector<SkinItemView*> skinItemViews;
  std::vector<WeaponItemView*> swordItemViews;
  ColorItemView* currentColorItemView = nullptr;
  HatItemView* currentHatItemView = nullptr;
  SkinItemView* currentSkinItemView = nullptr;
  WeaponItemView* currentSwordItemView = nullptr;

  GameObject& panelObject() override { return gameObject(); }
  // Opens the first tab; the colour is not used (every list shows everything).
  void Show(SkinColor skinColor) override;
  // Opens the tab of an item with the cursor on it (a house ad's "GET IT"): a set by name, a
  // hat by id in decimal, a weapon by id. An unknown item opens the first tab.
  void ShowItem(ItemRewardType kind, std::string_view name);
  void TabSelect(const TabBtn& tab);
  void TabSelect(TabType type);
  void CloseClicked();

  void ColorItemViewClicked(ColorItemView& view);
  void HatItemViewClicked(HatItemView& view);
  void SkinItemViewClicked(SkinItemView& view);
  void SwordItemViewClicked(WeaponItemView& view);

  void SelectBtnClicked();
  void PriceBtnClicked();
  void AdsBtnClicked();
  void TrialBtnClicked();
  void TrialBtn2Clicked();

  void CalculateStat(SkinColor skinColor, int skinId, int hatId, std::string_view swordId);
  void LoadSkeleton(std::string_view skinName, std::string_view weaponId);
  void LoadHat(int hatId);

  // A trial match is being started (the popup has closed).
  bool startingTrial() const { return startingTrial_; }

  void Awake() override;
  void LateUpdate() override;

 private:
  void BuildList(TabType type);
  void ClearList(RectTransform* container, const Template* pf);
  GameObject& TakeEntry(const Template& pf, RectTransform& container);
  // The entry of the open tab under the cursor, clicked again (buttons and totals refresh).
  void ClickCurrent();
  void NothingUnderCursor();
  void PlaceSelectRect(WardrobeItemView& view, bool inUse);
  void ShowActions(bool inUse, bool owned, int price, int ads, int currentAd, TabType tab);
  // Closes the popup, gives the pooled objects back and loads the match (the trial's one).
  void LoadYourAsyncScene();

  bool startingTrial_ = false;
  bool headgear_ = false;  // the previewed look draws its own headgear
  int hatId_ = -1;         // the previewed hat
  std::map<int, std::vector<GameObject*>> spare_;  // entries not in a list, by template
};

// While enabled, a house ad's "GET IT" opens `wardrobe` on the item it promotes.
class WardrobeAdLink final : public Component {
 public:
  ChangeSkinPopupView* wardrobe = nullptr;

  // Shows the wardrobe on `item` ("Skin:Samurai", "Hat:7", "Weapon:fire_sword"); false,
  // with nothing shown, for an item the wardrobe does not sell or once the match is over.
  static bool Open(ChangeSkinPopupView& wardrobe, std::string_view item);

  void OnEnable() override;
  void OnDisable() override;
};

// Lays the wardrobe out under `root` (a canvas or a full-screen rect), hidden.
ChangeSkinPopupView& BuildChangeSkinPopup(Transform& root);

}  // namespace tb
