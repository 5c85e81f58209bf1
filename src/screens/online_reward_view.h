#pragma once
// OnlineRewardView: the play-time reward, a ladder of two rungs each claimable once its
// countdown from a saved starting moment has run out: 1000 coins, then the set "Jinx",
// which the widget shows off meanwhile, cycling the fighter's moves with different weapons.
// Once both are claimed it hides for good. Claiming announces the reward (ShowRewardPopup),
// so the scene's reward popup shows it.
//
// The starting moment (LAST_LOGOUT, "yyyy-MM-dd HH:mm:ss", local time) is written the first
// time the widget runs and again when the first rung is claimed; elapsed time is always
// measured from it, so a restart mid-countdown goes on where it was and a clock set back
// lengthens the wait. A saved moment or rung that cannot be read counts as absent.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace tb {

class Button;
class GameObject;
class SkeletonGraphic;
class Text;

struct OnlineRewardData {
  int id = 0;                  // 1 the first rung, 2 the second
  int time = 0;                // seconds from the starting moment until it can be claimed
  GameObject* rect = nullptr;  // the rung's picture
};

class OnlineRewardView final : public Component {
 public:
  static constexpr int kCoins = 1000;
  static constexpr const char* kSetName = "Jinx";
  static constexpr const char* kMomentFormat = "yyyy-MM-dd HH:mm:ss";
  static constexpr float kShowcaseSeconds = 2;

  std::vector<OnlineRewardData> onlineRewardDatas;
  Button* claimBtn = nullptr;
  Text* timeTxt = nullptr;  // its parent is the countdown group
  GameObject* canRevEffect = nullptr;
  SkeletonGraphic* skinGraphic = nullptr;  // the showcase, dressed as the set
  // The rung counted down or claimable; -1 when all are claimed.
  int currentOnlineReward = -1;

  // "hh:mm:ss"; from 36000 s on the hours are written as they are.
  static std::string GetTime(int second);
  // The weapon of the catalogue the showcase holds for an animation name (by its "gun",
  // "sword" or "punch"); "" for bare hands.
  static std::string_view ShowcaseWeapon(std::string_view animation);

  void Check();
  void ClaimClicked();
  // Seconds the countdown shows now.
  int secondsLeft() const { return secondsLeft_; }

  void Awake() override;
  void OnEnable() override;
  void Start() override;

 private:
  Routine RunTime(int seconds);
  Routine SkinAction();
  void ShowClaimable(bool claimable);
  GameObject* countdownGroup() const;

  RoutineHandle countdown_;
  RoutineHandle showcase_;
  int secondsLeft_ = 0;
  bool started_ = false;
};

}  // namespace tb
