// The movement step every controller shares: commands, target velocity, the state changes
// of moving, landing and taking off, and the jump model.

#include <array>
#include <span>

#include "fighters/character.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "progression/item_util.h"

namespace tb {

void Character::Drive(const FighterIntent& intent) {
  const bool grounded = IsOnGround();

  if (intent.skill != CharacterSkill::None) UseSkill(intent.skill);
  if (intent.attack) TryAttack();
  if (intent.throwWeapon) TryThrowWeapon();

  // A charging fighter stands; in the air and while attacking it steers at the air speed.
  const float moveX = characterState == CharacterState::PowerAttack ? 0.0f : intent.moveX;
  const float vy = rb2D_ ? rb2D_->velocity().y : 0.0f;
  targetVel = {moveX * (characterState == CharacterState::Move ? speedMove : speedMoveInAir), vy};

  if (!grounded && beforePointTf) {
    // No pushing into walls in the air.
    std::array<Collider2D*, 8> found{};
    int n = Physics2D::OverlapCircle(beforePointTf->position().xy(), 0.2f, std::span<Collider2D*>(found));
    for (int i = 0; i < n; ++i) {
      GameObject& o = found[static_cast<size_t>(i)]->gameObject();
      if (o.CompareTag("Ground") || o.CompareTag("Wall")) {
        targetVel.x = 0;
        break;
      }
    }
  }

  const float facing = facingRight ? 1.0f : -1.0f;
  switch (characterState) {
    case CharacterState::Idle:
      totalAttackOnAir = 0;
      if (moveX != 0) AssignState(CharacterState::Move);
      break;
    case CharacterState::Move:
      if (moveX == 0) AssignState(CharacterState::Idle);
      break;
    case CharacterState::OnJumping:
      TakeOffOrLand(grounded);
      break;
    case CharacterState::Attack:
      if (prevCharState == CharacterState::OnJumping && totalAttackOnAir < 3)
        targetVel = {0, 0};  // hangs in the air while it strikes
      else if (grounded)
        targetVel.x = 0;
      break;
    case CharacterState::AirAttack:
      if (grounded) {
        OnAirAttackLanded();
      } else if (CurrentAnimName() == air_kick_2_anim()) {
        if (ItemUtil::IsGun(hasItemType))
          targetVel.x = 0;  // the shooter drops straight down
        else
          targetVel = {speedMove * facing, vy - 5};  // the dive kick
      }
      break;
    case CharacterState::PowerAttack:
      if (CurrentAnimName() == power_5_anim()) targetVel.x = 10 * facing;  // the lunge of the strong release
      break;
    case CharacterState::HighAttack:
      // The kick winds up in place before its impulse.
      if (startJump2 && CurrentAnimName() == high_kick_1_anim())
        targetVel = {0, 0};
      else
        TakeOffOrLand(grounded);
      break;
    case CharacterState::Attacked:
    case CharacterState::Fall:
      TakeKnockback();
      break;
    default:
      break;
  }

  if (intent.jump) StartJumpIfAllowed(grounded);
}

bool Character::TryAttack() {
  if (!CanAction()) return false;
  Attack();
  return true;
}

bool Character::TryThrowWeapon() {
  if (!IsOnGround() || !CanAction() || isPause) return false;
  ThrowWeaponState();
  return true;
}

void Character::UseSkill(CharacterSkill skill) {
  characterSkill = skill;
  AttackSkill();
}

void Character::TakeOffOrLand(bool grounded) {
  if (startJump2) {
    targetVel.y = curJumpForce;
    startJump2 = false;
  } else if (grounded) {
    jumpCnt = 0;
    AssignState(CharacterState::Idle);
  }
}

void Character::StartJumpIfAllowed(bool grounded) {
  // A fighter that landed without the count being cleared (hit in the air) may still jump
  // from the ground: that jump counts as a later one.
  if (jumpCnt >= 2 && !grounded) return;
  ++jumpCnt;
  startJump2 = true;
  AssignState(CharacterState::StartJump);
  if (jumpCnt == 1) {
    curJumpForce = jumpForce;
    return;
  }
  curJumpForce = jumpForce2;
  if (SecondJumpIsHighKick()) AssignState(CharacterState::HighAttack);
}

void Character::OnAirAttackLanded() {
  jumpCnt = 0;
  AssignState(CharacterState::Idle);
}

}  // namespace tb
