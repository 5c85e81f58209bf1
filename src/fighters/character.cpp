// The fighter model: creation, the per-frame and per-physics steps, state entry and exit,
// facing, the ground test, the light attack entry, and the hat and plate anchors.

#include "fighters/character.h"

#include <array>
#include <cstdio>

#include "common/config.h"
#include "common/object_pool.h"
#include "fighters/char_ui.h"
#include "fighters/hit_effect.h"
#include "fighters/skill_effect.h"
#include "match/game_manager.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "progression/item_util.h"
#include "progression/skin_data.h"

namespace tb {

std::map<Character::AnimKey, std::string, Character::AnimKeyLess>& Character::weaponTypeAnimDict() {
  static std::map<AnimKey, std::string, AnimKeyLess> dict;
  return dict;
}

void Character::Awake() {
  PrepareAnimNames();
  rb2D_ = GetComponent<Rigidbody2D>();
  particleSystems.clear();
  particleSystems.reserve(16);
  attackedByOwn.clear();
  attackedByOwn.reserve(8);

  doneAttack = true;
  characterState = CharacterState::Idle;
  currentHp = hp;

  // The art faces left at positive scale.
  if (Random::Range(0, 2) == 0) {
    facingRight = true;
    if (childs) {
      Vector3 s = childs->localScale();
      childs->SetLocalScale({-s.x, s.y, s.z});
    }
  } else {
    facingRight = false;
  }

  if (anim) {
    // Only a skeleton loaded here gets initialSkin; one that is already valid keeps the skin it
    // wears. The skin is then read back into skinName, which labels the plate until InitInfo
    // supplies the fighter's name.
    if (!anim->valid() && !anim->skeletonPath.empty() && anim->Initialize(anim->skeletonPath) &&
        !anim->initialSkin.empty())
      anim->SetSkin(anim->initialSkin);
    if (anim->valid()) skinName = anim->skeleton().skinName();
    track0 = Play(idle_anim(), true);
  }

  if (hatAnim) {
    if (!hatAnim->valid() && !hatAnim->skeletonPath.empty()) hatAnim->Initialize(hatAnim->skeletonPath);
    int n = Random::Range(1, 21);
    char name[8];
    // Pads the number to two digits, so 7 plays the hat animation "07".
    std::snprintf(name, sizeof name, "%02d", n);
    hatAnim->SetAnimation(0, name, true);
  }

  if (playerUI) {
    playerUI->ShowHpSlider(hp, currentHp);
    playerUI->ShowNameFlag(skinName, nullptr);
  }
  instanceId = gameObject().GetInstanceID();
  lastSkillDT = DateTime::Now();
}

void Character::InitInfo(const std::string& _skinName, const std::string& _charName, bool first, const Sprite* flag) {
  if (anim && anim->valid()) anim->SetSkin(_skinName);
  skinName = _skinName;
  playerName = _charName;
  // FighterColor parses skinColor back into the enum, so it must be filled before ShowMark below.
  // A skin without a set is taken as a colour name itself, and one that matches no colour gives
  // None.
  const SkinData* set = SkinData::GetSkinByName(_skinName);
  if (set)
    skinColor = std::string(EnumName(set->skinColor));
  else
    skinColor = _skinName;
  // A set that draws its own headgear gets no hat on top of it.
  if (hatAnim) hatAnim->gameObject().SetActive(!(set && set->headgear));
  if (first) Log::Debug("hp:" + std::to_string(hp));
  currentHp = hp;
  if (playerUI) {
    playerUI->ShowNameFlag(playerName, flag);
    playerUI->ShowMark(FighterColor());
  }
}

// ---- queries ---------------------------------------------------------------------------

void Character::AssignState(CharacterState cs) {
  // Recorded even when the state stays the same: assigning Idle during Idle makes the previous
  // state Idle too. Attack reads this value to count blows in the air.
  prevCharState = characterState;
  SetStateRaw(cs);
}

void Character::SetStateRaw(CharacterState cs) {
  if (cs == characterState) return;  // re-entering a state does nothing on entry or exit
  CharacterState left = characterState;
  // Stored before the two hooks run, so whatever they call already sees the new state. The old one
  // is passed on as a copy, and its exit work comes before the new entry work.
  characterState = cs;
  OnExitState(left);
  OnEnterState(cs);
}

void Character::OnEnterState(CharacterState entered) {
  switch (entered) {
    case CharacterState::SkillAttack:
      FreezeOthersForSkill();
      if (GameManager* gm = GameManager::instance()) gm->CountFight(GameManager::FightAct::Skill);
      break;
    default:
      break;
  }
}

void Character::OnExitState(CharacterState left) {
  switch (left) {
    case CharacterState::SkillAttack:
      // Also when a stun or death cuts the skill short before its blow.
      ReleaseOthersFromSkill();
      if (skillEffect) skillEffect->Stop();
      break;
    default:
      break;
  }
}

bool Character::ConditionUpdate() const {
  // Found, not required, here and in the other fighter files: a fighter may be placed before
  // the match controller that adopts it, and stands idle until then.
  return GameManager::instance() && GameManager::instance()->IsPlaying() && characterState != CharacterState::Die && !isPause;
}

bool Character::CanAction() const {
  // isPause is not tested here, unlike in ConditionUpdate, so a caller that must respect a freeze
  // has to check it as well.
  return characterState != CharacterState::Attacked && characterState != CharacterState::Fall &&
         characterState != CharacterState::Die && doneAttack && GameManager::instance() &&
         GameManager::instance()->IsPlaying();
}

bool Character::InStun() const {
  return characterState == CharacterState::Attacked || characterState == CharacterState::Fall;
}

bool Character::IsLive() const { return characterState != CharacterState::Die; }

bool Character::IsOnGround(bool) const {
  // The collider can also touch a ground layer with its side, so contact alone is not enough: one
  // of three small circles at the fighter's origin must overlap that layer too. At x = 2 they are
  // centred on 2, 2.5 and 1.5, which keeps a fighter at the edge of a platform grounded.
  if (!mCollider2D || !mCollider2D->IsTouchingLayers(groundLm)) return false;
  Vector2 p = transform().position().xy();
  for (float dx : {0.0f, 0.5f, -0.5f})
    if (Physics2D::OverlapCircle({p.x + dx, p.y}, 0.2f, groundLm)) return true;
  return false;
}

void Character::Flip() {
  // The flag and the sign of the x scale have to change together, or the art would face against
  // facingRight.
  facingRight = !facingRight;
  if (childs) {
    Vector3 s = childs->localScale();
    childs->SetLocalScale({-s.x, s.y, s.z});
  }
}

void Character::ShowHat() {
  if (!hatAnim || !anim) return;
  Vector3 tip;
  // When the bone is not found the hat stays where it was.
  if (anim->TryGetBoneWorldPosition("hat_tip", tip)) hatAnim->transform().SetPosition(tip);
}

void Character::ShowHpCanvasPos() {
  if (characterState == CharacterState::Die || !playerUI || !anim) return;
  Vector3 tip;
  if (anim->TryGetBoneWorldPosition("hp_tip", tip)) playerUI->Follow(tip);
}

void Character::ThrowWeaponState() {
  if (hasItemType != ItemType::None) AssignState(CharacterState::ThrowWeapon);
}

// ---- steps -----------------------------------------------------------------------------

void Character::Update() {
  if (!ConditionUpdate()) return;

  // Hand finished hit effects back to the pool.
  for (size_t i = 0; i < particleSystems.size();) {
    // The index moves on only past a playing effect, because erasing shifts the next one into the
    // same slot. With the second of three finished, index 1 is erased and then holds the former
    // third. An effect that no longer exists is just dropped from the list.
    HitEffect* effect = particleSystems[i].Get();
    if (effect && effect->isPlaying()) {
      ++i;
      continue;
    }
    if (effect && ObjectPool::Instance) ObjectPool::Instance->ReleaseObject(effect->gameObject());
    particleSystems.erase(particleSystems.begin() + static_cast<std::ptrdiff_t>(i));
  }

  // Attack states leave doneAttack alone, so it stays false until something else sets it. The
  // default branch sets it every frame, so a blow cut short by a stun cannot leave the fighter
  // locked out of CanAction.
  switch (characterState) {
    case CharacterState::AirAttack:
    case CharacterState::HighAttack:
      break;
    case CharacterState::Attack:
    case CharacterState::PowerAttack:
    case CharacterState::SkillAttack:
    case CharacterState::ThrowWeapon:
      hitOnAirDone = true;
      break;
    default:
      doneAttack = true;
      hitOnAirDone = true;
      break;
  }

  // Holding the attack button on the ground charges the heavy blow, in any state.
  if (attackBtnDown && IsOnGround()) {
    // At 60 frames a second the blow starts after about 30 frames. The counter then restarts from
    // zero, so a button still held charges again. With a gun the time keeps adding up but starts
    // nothing.
    powerTimeCnt += Time::DeltaTime();
    if (powerTimeCnt >= 0.5f && !ItemUtil::IsGun(hasItemType)) {
      powerTimeCnt = 0;
      AssignState(CharacterState::PowerAttack);
    }
  }

  // Runs after the charge check, so a heavy blow begun above is handled in the same frame.
  ProcessAnim();
  CheckCollideTrapLava();
}

void Character::FixedUpdate() {
  if (!ConditionUpdate()) return;
  // Written before the stun check, so a knocked fighter still moves with its target velocity and
  // merely keeps its facing. A zero x velocity does not turn anyone either.
  if (rb2D_) rb2D_->SetVelocity(targetVel);
  if (InStun()) return;  // a knocked fighter never turns
  if ((targetVel.x > 0 && !facingRight) || (targetVel.x < 0 && facingRight)) Flip();
}

// ---- actions ---------------------------------------------------------------------------

void Character::Attack() {
  CharacterState s = characterState;
  if (s == CharacterState::OnJumping) {
    prevCharState = CharacterState::OnJumping;
    ++totalAttackOnAir;
  } else if (prevCharState == CharacterState::OnJumping) {
    ++totalAttackOnAir;
  }
  // SetStateRaw does not record the previous state, so it is stored here. The first blow from
  // OnJumping counts one and enters AirAttack; a second during it finds OnJumping recorded, counts
  // again and enters Attack.
  prevCharState = s;
  SetStateRaw(s == CharacterState::OnJumping ? CharacterState::AirAttack : CharacterState::Attack);
}

// The base has no target to offer, so callers must accept null unless a derived fighter overrides
// this.
Character* Character::GetTargetAttackChar() { return nullptr; }

void Character::UpdateIdleTime() {
  // Adds a whole frame's time, so it should run once per frame. A single frame in another state
  // restarts the count from zero.
  if (characterState == CharacterState::Idle)
    idleTime_ += Time::DeltaTime();
  else
    idleTime_ = 0;
}

}  // namespace tb
