#pragma once
// GameUI: the heads-up display of the match (GameUI::instance(), one per game scene). It runs
// the start as the player sees it: the curtain, the "Level {0}" banner with its ready
// animation and the start signal (StartGame). It shows the match controller's clock and,
// once the controller has decided the match, hands its outcome to the end screen; the
// rules (how long, who won, when the respawn is offered) are the controller's. During the
// match it forwards the on-screen buttons to the player's fighter, shows the four colours'
// avatars and win counts, swaps the attack icon between sword and gun, blocks touches while
// the player's special skill plays, and offers the respawn panel while the player is dead.
//
// Widget fields are the HUD's layout (BuildGameHud makes them); panel fields are the screens
// it opens, null when the scene has none. Everything is assigned before the HUD awakes.

#include <map>
#include <string>

#include "common/enums.h"
#include "common/event_dispatcher.h"
#include "common/scene_context.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/tween/tween.h"

namespace tb {

class Button;
class GameObject;
class Graphic;
class Image;
class RectTransform;
class Sprite;
class Text;
class Transform;
class ChangeSkinPopup;
class LuckySpinPopup;
class MatchEnd;
class RespawnPanel;
class RewardPopup;
class SkillBar;
class MatchFighter;
struct ItemRewardData;
struct MatchOutcome;

class GameUI final : public Component {
 public:
  // The scene's GameUI (SceneContext), null when the scene has none.
  static GameUI* instance() { return SceneContext::Find<GameUI>(); }

  static constexpr float kCurtainSeconds = 1.2f;
  static constexpr float kAfterReadySeconds = 0.5f;
  static constexpr float kSkillShadeSeconds = 10;
  static constexpr const char* kReadyAnimation = "ready";

  // ---- layout ----------------------------------------------------------------------------
  Button* leftBtn = nullptr;
  Button* rightBtn = nullptr;
  Button* jumpBtn = nullptr;
  Button* lightAttackBtn = nullptr;  // attack
  Button* heavyAttackBtn = nullptr;  // throw
  // Each button's icon: its first child's picture (found at creation when not assigned).
  // Where the move area is a joystick there are no move buttons, only their two arrows.
  Image* leftBtnImg = nullptr;
  Image* rightBtnImg = nullptr;
  Image* jumpBtnImg = nullptr;
  Image* lightAttackBtnImg = nullptr;
  Image* skillAttackBtnImg = nullptr;  // the throw button's icon
  const Sprite* gunSp = nullptr;
  const Sprite* swordSp = nullptr;

  RectTransform* faderRect = nullptr;        // the curtain
  RectTransform* faderRectTarget = nullptr;  // where it slides to (its local position)
  GameObject* countDownPanel = nullptr;      // first child: the ready animation
  Text* countDownToStartGameTxt = nullptr;
  Text* countDownToEndGameTxt = nullptr;
  GameObject* controlRect = nullptr;
  GameObject* disInteracts = nullptr;  // touch blocker while the player's skill plays
  Image* skillBlurImg = nullptr;       // shade over the throw button

  Text* redWinMatchAmountTxt = nullptr;
  Text* yellowWinMatchAmountTxt = nullptr;
  Text* blueWinMatchAmountTxt = nullptr;
  Text* purpleWinMatchAmountTxt = nullptr;
  Image* redAvatar = nullptr;
  Image* yellowAvatar = nullptr;
  Image* blueAvatar = nullptr;
  Image* purpleAvatar = nullptr;
  Button* luckySpinBtn = nullptr;
  Button* changeSkinBtn = nullptr;

  // ---- panels (null: not in this scene) ----------------------------------------------------
  RespawnPanel* respawnUI = nullptr;
  SkillBar* skill_InGame_UI = nullptr;
  RewardPopup* rewardPopup = nullptr;
  ChangeSkinPopup* changeSkinPopup = nullptr;
  LuckySpinPopup* luckySpinPopup = nullptr;
  MatchEnd* matchEnd = nullptr;

  // ---- state -------------------------------------------------------------------------------
  std::map<SkinColor, Image*> skinAvatars;
  std::map<SkinColor, const Sprite*> skinAvatarSprites;

  // ---- on-screen buttons --------------------------------------------------------------------
  void LeftBtnDown();
  void LeftBtnUp();
  void RightBtnDown();
  void RightBtnUp();
  void JumpBtnDown();
  void JumpBtnUp();
  void LightAttackBtnDown();
  void LightAttackBtnUp();
  void SkillAttackDown();
  void SkillAttackUp();

  // The throw button is usable (and its icon opaque) exactly when `state`.
  void CheckThrowWeaponBtn(bool state);
  // Hides the touch blocker (the player's skill is over).
  void EnableInteracts();
  // Shades the throw button and uncovers it over 10 s.
  void ToEnableSkillBtn();
  void ShowRespawnPanel(bool giveUp, bool respawn);
  // Writes each colour's win count (the end of the match adds the winner's).
  void ShowWinMatchAmount();
  // Takes the on-screen controls and the skill buttons away (the player is out, the match is over).
  void HideControls();

  // Keeps the picture's colour, sets its alpha.
  static void SetAlpha(Graphic* picture, float a);
  // The clock as the player asked for it: the remaining ticks ("450"), or whole seconds
  // rounded up ("45") so that it reads 0 only when time is up.
  static std::string ClockText(int ticks, bool inSeconds);
  // The same for the parent's picture and each direct child's.
  static void SetAlphaAll(Transform& parent, float a);

  // ---- events ----------------------------------------------------------------------------
  void StartGameEvent();
  void MatchDecidedEvent(const MatchOutcome& outcome);
  void OnGetGunEvent();
  void OnRemoveGunEvent();
  void CharacterDiedEvent(MatchFighter* dead);
  void PlayerActionSkillEvent();
  void PlayerRespawnEvent();
  void SkinPickedEvent();
  void ShowRewardPopupEvent(const ItemRewardData& reward);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void StartCountDownToStart();
  void SetLevelBanner();
  Routine AfterReady();
  // Follows the controller's clock: the number, and at each tick while the player is dead
  // the respawn offer.
  void FollowClock();
  void ShowClock();
  void ChangeColor();
  void ShowSkillBar();
  void LuckySpinClicked();
  void ChangeSkinClicked();

  EventListeners events_;
  Tween curtain_;
  Tween skillShade_;
  float skillShadeHeight_ = 0;
  int shownTicks_ = -1;
  bool shownInSeconds_ = false;
};

}  // namespace tb
