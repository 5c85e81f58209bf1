#pragma once
// Player: the fighter the person plays. Buttons (or the joystick, or the keyboard) become
// requests; every physics step turns the requests and the state into a target velocity.
// One per match scene (Player::instance()).

#include <any>

#include "fighters/character.h"

namespace tb {

class WeaponStat;

class Player final : public Character {
 public:
  // The player's fighter of the scene (the match's player fighter), or null.
  static Player* instance() { return dynamic_cast<Player*>(PlayerFighter()); }

  float axisX = 0;
  bool controlByBtn = false;
  bool movePressed = false;
  bool moveLeft = false;

  void MoveBtnClicked(bool _moveLeft);
  void MoveBtnLeave() override;
  void JumpBtnClicked();
  void AttackBtnClicked();
  void AttackBtnUp();
  bool ThrowWeaponDown();
  void ThrowWeaponUp() {}

  void Awake() override;
  void InitInfo(const std::string& _skinName, const std::string& _charName, bool first, const Sprite* flag) override;
  void Update() override;
  void FixedUpdate() override;
  void SlowMotionAction(bool pause) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void SkinPickedEvent(Component* sender, const std::any& param);
  void HatPickedEvent(Component* sender, const std::any& param);
  void PlayerActionSkillEvent(Component* sender, const std::any& param);
  void WeaponPickedEvent(Component* sender, const std::any& param);

  // Throw button on (a weapon held, free to act) and skill buttons dimmed, as the HUD
  // should show them this frame.
  bool throwButtonOn() const { return throwOn_; }
  bool skillButtonsBlurred() const { return blur_; }

 private:
  void ProcessState();
  void PlayHat(int id);
  bool throwOn_ = false;
  bool blur_ = true;
};

}  // namespace tb
