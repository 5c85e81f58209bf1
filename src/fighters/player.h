#pragma once
// Player: the fighter the person plays. Buttons (or the joystick, or the keyboard and a
// gamepad, in every scene that has a player) become requests; every physics step
// (ProcessState) hands them to the shared movement step (Character::Drive) with the player's
// own rules around it. One per match scene (Player::instance()).

#include "common/event_dispatcher.h"

#include "fighters/character.h"

namespace tb {

class WeaponStat;

class Player final : public Character {
 public:
  // The player's fighter of the scene (the match's player fighter), or null.
  static Player* instance() { return dynamic_cast<Player*>(PlayerFighter()); }
  // The sorting order of its skeleton and hat: over the bots' (order 0).
  static constexpr int kFrontOrder = 10;

  float axisX = 0;
  bool controlByBtn = false;
  bool movePressed = false;
  bool moveLeft = false;

  // The player's presses (through PlayerRequests: a replay makes them instead).
  void MoveBtnClicked(bool _moveLeft);
  void MoveBtnLeave();
  void ReleaseMoveControl() override;
  void JumpBtnClicked();
  void AttackBtnClicked();
  void AttackBtnUp();
  bool ThrowWeaponDown();
  void ThrowWeaponUp() {}
  // A special skill asked for from the keyboard or a gamepad shoulder: posted as the skill
  // bar does, when standing free to act and not already in a skill.
  void SkillKeyPressed(CharacterSkill skill);
  // A skill bar is on screen: the skill keys press its buttons (stock and cool-down) instead.

  void Awake() override;
  void InitInfo(const std::string& _skinName, const std::string& _charName, bool first, const Sprite* flag) override;
  void Update() override;
  void FixedUpdate() override;
  void SlowMotionAction(bool pause) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void SkinPickedEvent();
  void HatPickedEvent(int hatId);
  void PlayerActionSkillEvent(CharacterSkill skill);
  void WeaponPickedEvent(const WeaponStat* weapon);

  // Throw button on (a weapon held, free to act) and skill buttons dimmed, as the HUD
  // should show them this frame.
  bool throwButtonOn() const { return throwOn_; }
  bool skillButtonsBlurred() const { return blur_; }

 protected:
  bool SecondJumpIsHighKick() const override { return true; }
  // A punch lands with a kick; a gun keeps firing on the ground; bare hands and swords stand.
  void OnAirAttackLanded() override;

 private:
  EventListeners events_;
  // One physics step of the player's control: the requests and the state become the target
  // velocity (through the shared step), and a standing fighter turns to its opponent.
  void ProcessState();
  // The requests of this physics step, as the shared step takes them.
  FighterIntent TakeIntent();
  // Standing idle, the fighter turns toward the nearest opponent within reach.
  void FaceNearestOpponent();
  // Attack, throw and skill keys (and their gamepad buttons) make the requests the HUD
  // buttons make; the horizontal axis and Jump are read later in the frame, only while the
  // fighter's own logic runs.
  void ReadButtonKeys();
  void PlayHat(int id);
  // Lets go of a held attack (the skill freeze ending), not a press of the player's.
  void ReleaseAttack();
  bool throwOn_ = false;
  bool blur_ = true;
};

}  // namespace tb
