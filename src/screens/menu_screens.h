#pragma once
// The menu scene's screens, laid out at the 1280x720 reference (anchored to the edges, so a
// wider or narrower window keeps them at their corners): the title, the fighter card with
// its name and flag, the sound switch and the history button, the wardrobe, upgrade and spin
// buttons, "Play", the coin counter, the online reward, and over them the name-and-flag
// popup, the upgrade screen, the match history and the reward popup. Call it while the scene
// is built.
//
// The wardrobe and the lucky spin are popups of their own: put them under `popupRoot` and
// hand them to the menu (MenuUI::changeSkinPopup, MenuUI::luckySpinPopup) and their objects
// to the menu's navigator (FocusNavigator::overlays), so the keys go to them while they show.

namespace tb {

class Button;
class Engine;
class FocusNavigator;
class HistoryScreen;
class Template;
class MenuUI;
class OnlineRewardView;
class RewardPopupView;
class Transform;
class UpgradeCanvas;

struct MenuScreens {
  MenuUI* menu = nullptr;
  UpgradeCanvas* upgrade = nullptr;
  HistoryScreen* history = nullptr;     // the match history (its "Watch" hook is the scene's to set)
  OnlineRewardView* onlineReward = nullptr;
  RewardPopupView* rewardPopup = nullptr;
  FocusNavigator* navigator = nullptr;  // the menu's own buttons
  Button* settingsBtn = nullptr;        // opens the settings screen over the menu
  Transform* popupRoot = nullptr;       // over the menu, under the reward popup
};

MenuScreens BuildMenuScreens(Engine& engine);

// One entry of the flag list, taken from the object pool (pre-create one per flag).
const Template& FlagItemTemplate();

// The upgrade screen, hidden, stretched over `root` (the menu's and the end of a match's).
UpgradeCanvas& BuildUpgradeCanvas(Transform& root);

}  // namespace tb
