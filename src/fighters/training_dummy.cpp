#include "fighters/training_dummy.h"

#include "fighters/player.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody_2d.h"

namespace tb {

void TrainingDummy::Awake() {
  Character::Awake();
  entityType_ = EntityType::Enemy;
}

void TrainingDummy::Update() {
  ShowHpCanvasPos();
  ShowHat();
  if (!ConditionUpdate()) return;
  Character::Update();
  if (characterState == CharacterState::Idle)
    idleTime_ += Time::DeltaTime();
  else
    idleTime_ = 0;
}

void TrainingDummy::FixedUpdate() {
  if (!ConditionUpdate()) return;
  const float vy = rb2D() ? rb2D()->velocity().y : 0.0f;
  targetVel = {0, vy};
  if (InStun()) {
    TakeKnockback();
  } else if (characterState == CharacterState::Idle && IsOnGround()) {
    Player* p = Player::instance();
    if (p && p->IsLive()) {
      float dx = p->transform().position().x - transform().position().x;
      if ((dx > 0) != facingRight) Flip();
      float dy = p->transform().position().y - transform().position().y;
      if (dx * dx + dy * dy < reach * reach && idleTime_ >= idleTimeMax + patience) {
        idleTime_ = 0;
        Attack();
      }
    }
  }
  Character::FixedUpdate();
}

}  // namespace tb
