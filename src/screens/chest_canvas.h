#pragma once
// ChestCanvas: the victory chest, full screen over the end of the match. It bounces into
// view over a dimmed background; a rewarded advertisement ("OpenChest") opens it, "No
// thanks" closes it with nothing given. Opened, it unlocks one item that only the chest
// gives (a set, a hat or a weapon, drawn among the kinds that still have one), or 1,500 to
// 3,000 coins when none is left, saves it at once, and shows it with its name; a touch then
// closes the chest and gives the screen back to the end of the match. With keys or a pad the
// two buttons take a focus ("Open" first, Escape is "No thanks"), and once the prize shows any
// key or pad button goes on, the hint saying so ("Press any key").

#include <array>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/tween/tween.h"

namespace tb {

class Button;
class EndGameScreen;
class GameObject;
class Image;
class RectTransform;
class SkeletonGraphic;
class Text;
class Toast;

class ChestCanvas final : public Component {
 public:
  // Reward kinds of the opening.
  static constexpr int kCoins = 0, kSet = 1, kHat = 2, kWeapon = 3;
  static constexpr std::array<int, 4> kCoinPrizes = {1500, 2000, 2500, 3000};
  static constexpr float kBgAlpha = 0.75f;
  static constexpr float kBgFadeSeconds = 1;
  static constexpr float kBounceSeconds = 1.3f;
  static constexpr float kRise = 50;
  static constexpr float kBeforeOpenSeconds = 0.5f;
  static constexpr float kOpeningSeconds = 1.6f;
  static constexpr float kScaleInSeconds = 0.5f;
  static constexpr float kSetScale = 0.6f;
  static constexpr const char* kAdKeyEvent = "OpenChest";
  static constexpr const char* kTouchText = "Touch anywhere to continue";
  static constexpr const char* kKeyText = "Press any key";

  SkeletonGraphic* chestAnim = nullptr;  // "idle" (looping), "open" (once, with the event "open")
  SkeletonGraphic* skinAnim = nullptr;   // a won set
  RectTransform* hatListRect = nullptr;  // one child per hat id, child index = id
  Image* weaponIcon = nullptr;
  Image* coinIcon = nullptr;
  GameObject* openChestParticle = nullptr;
  GameObject* highlightParticle = nullptr;
  RectTransform* chestRectRef = nullptr;  // where the chest stands (a sibling of the chest)
  Image* bg = nullptr;
  std::vector<GameObject*> gameUI;  // hidden while the chest is up
  EndGameScreen* endGame = nullptr;
  Text* continueTxt = nullptr;
  Text* skinName = nullptr;
  Button* adBtn = nullptr;
  Button* noThanksBtn = nullptr;
  Button* touchArea = nullptr;  // the whole screen: Touch
  Toast* toast = nullptr;

  // The reward has been shown: a touch closes the chest.
  bool canHide = false;

  // Called right after the canvas was made visible.
  void Show();
  void Touch();
  void AdClicked();
  // The advertisement of "Open" paid: the chest opens.
  void AdEarned();
  void NoThanksClicked();

  // What the opening gave (-1 before), and its coins or name.
  int rewardKind() const { return rewardKind_; }
  int rewardCoins() const { return rewardCoins_; }
  const std::string& rewardName() const { return rewardName_; }

  void Awake() override;
  void Update() override;

 private:
  // The hint for the device the player used last.
  void RefreshContinueText();
  Routine ShowRewardIE();
  void ChestAnimEventHandle(const std::string& eventName);
  void RewardShown();
  void Close();
  // Sets the picture to (0, y) and grows it back to its width (or `to`) over 0.5 s.
  Tween ScaleIn(GameObject& target, float to);

  float chestEditorScale_ = -1;
  bool listening_ = false;
  int rewardKind_ = -1;
  int rewardCoins_ = 0;
  std::string rewardName_;
};

}  // namespace tb
