/*
 * Runs a fighter that takes no input: FixedUpdate builds a fresh intent at each step, empty unless
 * an attack is due, and hands it to Drive. Turning and attacking are weighed only while it is idle
 * on the ground and the player is live.
 */
#include "fighters/training_dummy.h"

#include "fighters/player.h"
#include "platform/core/time.h"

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
  UpdateIdleTime();
}

void TrainingDummy::FixedUpdate() {
  if (!ConditionUpdate()) return;
  FighterIntent intent;  // it never walks or jumps
  if (characterState == CharacterState::Idle && IsOnGround()) {
    Player* p = Player::instance();
    if (p && p->IsLive()) {
      float dx = p->transform().position().x - transform().position().x;
      if ((dx > 0) != facingRight) Flip();
      float dy = p->transform().position().y - transform().position().y;
      // Compared as squares: dx 1.2 and dy 0.9 give 2.25, within 1.6 squared, 2.56. A strike
      // zeroes the idle time, so the next one has to wait in full.
      if (dx * dx + dy * dy < reach * reach && idleTime_ >= idleTimeMax + patience) {
        idleTime_ = 0;
        intent.attack = true;
      }
    }
  }
  Drive(intent);
  Character::FixedUpdate();
}

}  // namespace tb
