#pragma once
// Player: the fighter the person plays. Buttons (or the joystick, or the keyboard) become
// requests; every physics step hands them to the shared movement step (Character::Drive)
// with the player's own rules around it. One per match scene (Player::instance()).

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

 protected:
  bool SecondJumpIsHighKick() const override { return true; }
  // A punch lands with a kick; a gun keeps firing on the ground; bare hands and swords stand.
  void OnAirAttackLanded() override;

 private:
  // The requests of this physics step, as the shared step takes them.
  FighterIntent TakeIntent();
  // Standing idle, the fighter turns toward the nearest opponent within reach.
  void FaceNearestOpponent();
  void PlayHat(int id);
  bool throwOn_ = false;
  bool blur_ = true;
};

}  // namespace tb
