// Special skills: entering SkillAttack, the player's freeze of the other fighters and its
// release, the freeze of one fighter, and the skill's animation sequence.

#include "common/config.h"
#include "fighters/character.h"
#include "fighters/fighter_template.h"
#include "fighters/skill_effect.h"
#include "match/game_manager.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/physics/rigidbody_2d.h"

namespace tb {

void Character::AttackSkill() {
  if (characterState == CharacterState::SkillAttack) return;
  AssignState(CharacterState::SkillAttack);  // entering it freezes the others (the player's)
}

void Character::FreezeOthersForSkill() {
  if (isPlayer() && GameManager::instance()) GameManager::instance()->SlowMotionActionCharacters(this, true);
}

void Character::ReleaseOthersFromSkill() {
  if (isPlayer() && Config::PauseBySkill && GameManager::instance())
    GameManager::instance()->SlowMotionActionCharacters(this, false);
}

void Character::SlowMotionAction(bool pause) {
  isPause = pause;
  if (pause) {
    if (anim) {
      anim->SetTimeScale(kFrozenAnimRate);
      slowedByFreeze_ = true;
    }
    if (rb2D_) {
      Vector2 v = rb2D_->velocity();
      // Frozen while standing still: keep the velocity of an earlier freeze.
      if (v.SqrMagnitude() >= 1e-10f) velBefore = {v.x, v.y, 0};
      rb2D_->SetVelocity({0, 0});
      rb2D_->SetGravityScale(0);
    }
  } else {
    if (anim && slowedByFreeze_) anim->SetTimeScale(kReleasedAnimRate);
    slowedByFreeze_ = false;
    if (rb2D_) {
      rb2D_->SetVelocity({velBefore.x, velBefore.y});
      rb2D_->SetGravityScale(FighterTemplate::kGravityScale);
    }
  }
}

void Character::ShowSkillBlow(bool kame) {
  PlaySound(kame ? AudioType::SkillKame : AudioType::SkillRasengan);
  if (!skillEffect) return;
  Transform* point = kame ? attackPointKame : attackPointRasengan;
  Vector2 at = point ? point->position().xy() : transform().position().xy();
  skillEffect->Play(kame ? CharacterSkill::Kame : CharacterSkill::Rasengan, point, at, facingRight);
}

void Character::OnSkillCompleteHandle(TrackEntry entry) {
  const std::string& name = entry.animationName();
  const bool kame = characterSkill == CharacterSkill::Kame;
  if (name == skill_active) {
    Play(kame ? skill_kame_1 : skill_rasengan_1, false, OnComplete::Skill);
  } else if (name == skill_kame_1 || name == skill_rasengan_1) {
    Play(kame ? skill_kame_2 : skill_rasengan_2, false, OnComplete::Skill, true);
    ReleaseOthersFromSkill();  // the others move again while the blow lands
    ShowSkillBlow(kame);
  } else if (name == skill_kame_2 || name == skill_rasengan_2) {
    if (characterState == CharacterState::SkillAttack) SetStateRaw(CharacterState::Idle);
    prevCharState = CharacterState::None;
  }
}

}  // namespace tb
