#pragma once
// MenuUI: the controller of the menu scene (MenuUI::instance while it lives), the first
// screen of a run. It shows the player's fighter in its colour or set, hat and weapon, the
// name and the flag; from it the player edits the name and picks a flag, switches sound on
// or off, opens the wardrobe, the lucky spin and the upgrade screen, and starts a match
// ("Play" loads the game scene), and looks back at the last matches in the match history. While it is up it shows the reward popup whenever a reward
// is announced. Entering it ends every one-match trial. The sound service plays no match
// sound while the menu is shown.
//
// A name is cleaned before it is saved: control characters and broken UTF-8 dropped, white
// space trimmed at both ends, at most kNameLimit characters; an empty result keeps the old
// name.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/enums.h"
#include "common/event_dispatcher.h"
#include "platform/core/component.h"

namespace tb {

struct ItemRewardData;

class Button;
class ChangeSkinPopup;
class GameObject;
class HistoryScreen;
class Image;
class InputField;
class LuckySpinPopup;
class RectTransform;
class RewardPopup;
class SkeletonGraphic;
class Template;
class Text;
class UpgradeCanvas;
struct CharacterInfo;

// The name-and-flag popup (data only).
class ChangeNamePopup final : public Component {
 public:
  InputField* inputField = nullptr;
  Button* yesBtn = nullptr;
  Button* noBtn = nullptr;
};

// One entry of the flag list (data only).
class FlagItemView final : public Component {
 public:
  Image* countryImg = nullptr;
  Text* countryTxt = nullptr;
  std::string flagKey;
};

class MenuUI final : public Component {
 public:
  static inline MenuUI* instance = nullptr;

  static constexpr int kNameLimit = 16;  // characters
  static constexpr const char* kDefaultFlag = "TeamLogo-Backgrounds-01_usa";
  static constexpr const char* kGameScene = "game";  // the scene "Play" loads

  Button* playBtn = nullptr;
  Button* changeSkinBtn = nullptr;
  Button* soundBtn = nullptr;  // first child: the "on" icon, second: the "off" icon
  Button* editNameBtn = nullptr;
  RectTransform* charAnimRect = nullptr;  // where the preview stands
  SkeletonGraphic* charAnim = nullptr;
  SkeletonGraphic* hatAnim = nullptr;
  Text* nameTxt = nullptr;
  Image* flagImg = nullptr;
  ChangeNamePopup* changeNamePopup = nullptr;
  RewardPopup* rewardPopup = nullptr;
  RectTransform* flagContainer = nullptr;  // its grandparent is the flag panel
  const Template* flagItemViewPf = nullptr;
  Button* flagEditBtn = nullptr;
  Image* newFlagImg = nullptr;
  Text* newFlagCountryName = nullptr;
  UpgradeCanvas* upgradeCanvas = nullptr;
  Button* spinBtn = nullptr;
  Button* upgradeBtn = nullptr;
  // The wardrobe and the lucky spin, null where the scene has none (their buttons then only
  // click).
  ChangeSkinPopup* changeSkinPopup = nullptr;
  LuckySpinPopup* luckySpinPopup = nullptr;
  // The match history and its button (null where the scene has none).
  Button* historyBtn = nullptr;
  HistoryScreen* historyScreen = nullptr;

  float nameFontSize = 0;  // the plate's letter size for a short name (0: the label's own)

  // The flag picked in the flag panel, not yet confirmed.
  std::string flagKey;

  static std::string CleanName(std::string_view typed);
  // The country of a flag key: its second field at '_', first letter upper-cased.
  static std::string CountryName(std::string_view flagKey);
  // The saved colour's name, or the saved set's.
  std::string PreviewSkinName() const;
  std::string ShownName() const;

  void OnChangeNameCloseClicked();
  void QuitGame() {}

  // Button handlers (the buttons call them; tests may too).
  void OnPlayClicked();
  void OnSoundClicked();
  void OnChangeSkinClicked();
  void SpinBtnClicked();
  void UpgradeBtnClicked();
  void HistoryBtnClicked();
  void OnEditNameClicked();
  void OnFlagEditClicked();
  void FlagItemViewClicked(FlagItemView& item);
  void OnChangeNameYesClicked();

  void SkinPickedEvent();
  void HatPickedEvent(int hatId);
  void ShowRewardPopupEvent(const ItemRewardData& reward);
  void WeaponPickedEvent();
  // The saved flag again, after start-up's country detection preselected one.
  void ShowSavedFlag();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  EventListeners events_;
  void LoadSkeleton(const std::string& skinName);
  void LoadHat(int hatId);
  void ShowSoundIcons();
  void ShowFlag(Image* image, const std::string& key);
  void ShowName(const std::string& name);
  GameObject* flagPanel() const;
  const CharacterInfo* InfoFor(std::string_view skin) const;
};

}  // namespace tb
