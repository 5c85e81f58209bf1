// The animation layer of a fighter: composing animation names for the weapon held, the
// combined skin refresh, what each state plays, the light-attack combo, the completion
// handlers that end states, the "shoot" events, hit effects and the sounds of animations.

#include <string_view>

#include "common/object_pool.h"
#include "fighters/character.h"
#include "fighters/hit_effect.h"
#include "sound/audio_manager.h"
#include "match/game_manager.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/physics/rigidbody_2d.h"
#include "progression/game_data.h"
#include "progression/item_util.h"
#include "progression/spin_util.h"

namespace tb {
namespace {

// Matches a part anywhere in a name, so state checks below accept names that carry a weapon
// suffix; an empty part would match everything.
bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Returns the cached full name, composing name plus suffix on the first request for a name and
// item pair. The suffix is not part of the key, so the first one stored for a pair stays, even if
// a later call passes another. A hit is looked up by view and builds no string.
const std::string& Stored(std::string_view name, ItemType item, std::string_view suffix) {
  auto& dict = Character::weaponTypeAnimDict();
  auto it = dict.find(Character::AnimKeyView{name, item});
  if (it != dict.end()) return it->second;
  std::string composed(name);
  composed += suffix;
  return dict.emplace(Character::AnimKey{std::string(name), item}, std::move(composed)).first->second;
}

// The base name itself, from the same cache so callers always get a stable reference.
const std::string& Plain(std::string_view name) { return Stored(name, ItemType::None, ""); }

}  // namespace

// ---- names -------------------------------------------------------------------------------

void Character::PrepareAnimNames() {
  // Every name a fighter asks for (the accessors in character.h), with every weapon of the catalogue, so the first strike
  // or jump of a match finds its name instead of storing it mid-fight.
  static constexpr std::string_view kNames[] = {
      "idle",       "run",        "jump_1",     "jump_2",      "jump_3",      "jump_4",      "attack_1",
      "attack_2",   "attack_3",   "attack_4",   "air_kick_1",  "air_kick_2",  "air_kick_3",  "power_1",
      "power_2",    "power_3",    "power_4",    "power_5",     "high_kick_1", "high_kick_2", "high_kick_3",
      "get_hit_1",  "get_hit_2",  "get_hit_3",   "fall_1",      "fall_2",      "fall_3",      "fall_5",
      "die"};
  // Bare names come before the catalogue check, so they are cached even when there is no GameData.
  for (std::string_view name : kNames) Plain(name);
  if (!GameData::instance) return;
  for (const auto& [key, entry] : GameData::instance->weaponStats.data) {
    // The weapon Compose would find for the kind, should two entries share it.
    const WeaponStat* weapon = GameData::instance->GetWeapon(entry.itemType);
    // None is skipped because its names were stored above with an empty suffix, and a kind without
    // a weapon has no suffix to append.
    if (entry.itemType == ItemType::None || !weapon) continue;
    for (std::string_view name : kNames) Stored(name, entry.itemType, weapon->prevAnimName());
  }
}

// The name accessors below call this first, so merely asking for an animation name can load a
// skin. The early return keeps those frequent requests cheap: the skin is loaded again only after
// the weapon or the skin name changes.
void Character::RefreshDress() {
  if (hasItemType == prevItem && lastSkinName == skinName) return;
  WeaponStat* weapon = GameData::instance ? GameData::instance->GetWeapon(hasItemType) : nullptr;
  // A kind missing from the catalogue keeps the current dress.
  if (weapon && anim && anim->valid()) {
    SpinUtil::LoadAnim(*anim, skinName, weapon->id, "");
  }
  // Both markers are updated even when nothing was loaded, so a failed lookup is not repeated
  // until the weapon or skin changes again.
  prevItem = hasItemType;
  lastSkinName = skinName;
}

// Looks in the cache before the catalogue, so GetWeapon runs only for a pair not yet stored. The
// fallback for an unknown kind is not cached under that kind, so a later call asks the catalogue
// again.
const std::string& Character::Compose(std::string_view name) {
  if (hasItemType == ItemType::None) return Plain(name);
  auto& dict = weaponTypeAnimDict();
  auto it = dict.find(AnimKeyView{name, hasItemType});
  if (it != dict.end()) return it->second;
  WeaponStat* weapon = GameData::instance ? GameData::instance->GetWeapon(hasItemType) : nullptr;
  if (!weapon) return Plain(name);  // unknown kind: the name unchanged, nothing stored
  return Stored(name, hasItemType, weapon->prevAnimName());
}

const std::string& Character::AnimPrev(std::string_view name) {
  RefreshDress();
  return Compose(name);
}

const std::string& Character::AirKickAnimPrev(std::string_view name) {
  RefreshDress();
  return Compose(name);
}

// Folds the four combo names onto fewer animations: punch weapons play 1, 2, 1, 2 and guns play 1,
// 2, 3, 2, while swords keep all four. Only the name changes; lightAttackCnt still counts four
// steps, so damage and knockdown in dmgChar follow the real step, not the animation shown.
const std::string& Character::AttackAnimPrev(std::string_view name) {
  RefreshDress();
  if (hasItemType == ItemType::None) return Plain(name);
  if (ItemUtil::IsPunch(hasItemType)) {
    if (name == "attack_3") name = "attack_1";
    else if (name == "attack_4") name = "attack_2";
  } else if (ItemUtil::IsGun(hasItemType)) {
    if (name == "attack_4") name = "attack_2";
  }
  return Compose(name);
}

const std::string& Character::PowerAnimPrev(std::string_view name) {
  RefreshDress();
  if (hasItemType == ItemType::None) return Plain(name);
  // Punch weapons charge with the bare-hand animations.
  if (!ItemUtil::IsSword(hasItemType) && !ItemUtil::IsGun(hasItemType)) return Plain(name);
  return Compose(name);
}

// Levels other than 2 and 3 fall back to the first stun. Level 0 means a knockdown, which
// ProcessAnim turns into the Fall state before asking for a stun animation.
const char* Character::GetHitName(int level) {
  switch (level) {
    case 2: return "get_hit_2";
    case 3: return "get_hit_3";
    default: return "get_hit_1";
  }
}

const std::string& Character::CurrentAnimName() const { return track0.animationName(); }

// ---- playing -----------------------------------------------------------------------------

TrackEntry Character::Play(std::string_view name, bool loop, OnComplete complete, bool events) {
  // Without a skeleton nothing starts and track0 keeps its previous entry.
  if (!anim) return {};
  TrackEntry entry = anim->SetAnimation(0, name, loop);
  // The callback captures this, so the fighter must outlive the entries it plays. With None the
  // animation has no handler, and something else, such as ProcessAnim seeing a new state, has to
  // move the fighter on.
  if (complete != OnComplete::None)
    entry.SetComplete([this, complete](TrackEntry e) { DispatchComplete(complete, e); });
  // An animation played without this flag raises no "shoot" event here and so reaches MakeDamage
  // by no other route.
  if (events) entry.SetEvent([this](TrackEntry e, const EventData& ev) { OnAnimEventHandle(e, ev); });
  // track0 is what CurrentAnimName and ProcessAnim compare against, so a skipped update would make
  // them restart or misjudge the animation.
  track0 = entry;
  return entry;
}

// Turns the tag given to Play into the handler that ends or continues that state. Most handlers
// check the state again, because it may have changed since the animation started.
void Character::DispatchComplete(OnComplete which, TrackEntry entry) {
  switch (which) {
    case OnComplete::None: break;
    case OnComplete::Jump: OnJumpAnimCompleteHandle(entry); break;
    case OnComplete::Fall: OnAnimFallCompleteHandle(entry); break;
    case OnComplete::Skill: OnSkillCompleteHandle(entry); break;
    case OnComplete::Throw: ThrowAnimCompleteHandle(entry); break;
    case OnComplete::GetHit: OnGetHitAnimCompleteHandle(entry); break;
    case OnComplete::Attack: OnAnimAttackCompleteHandle(entry); break;
    case OnComplete::AirAttack: OnAnimAirAttackCompleteHandle(entry); break;
    case OnComplete::PowerAttack: OnAnimPowerAttackCompleteHandle(entry); break;
    case OnComplete::HighKick: OnAnimHighKickCompleteHandle(entry); break;
  }
}

void Character::PlaySound(AudioType type) {
  if (AudioManager::instance) AudioManager::instance->PlaySoundInGame(type, isPlayer());
}

// ---- per state ---------------------------------------------------------------------------

const std::string& Character::ComboStep() {
  DateTime now = DateTime::Now();
  // The combo continues only within 1.5 s of the stored time. MakeDamage stores the current time
  // after a landed blow and a time one day back after a miss, so a miss makes the gap about 86400
  // s and the count restarts at 1.
  if ((now - lastLightAttackDateTime).TotalSeconds() > 1.5)
    lightAttackCnt = 1;
  else
    ++lightAttackCnt;

  // A gun has no combo: the count is held at 1, and OnAnimAttackCompleteHandle moves on to
  // attack_2 while the button stays down.
  if (ItemUtil::IsGun(hasItemType)) {
    lightAttackCnt = 1;
    return attack_1_anim();  // the shot has its own sound
  }
  // Kept apart from lightAttackCnt because the fourth blow resets the counter to 0, while the
  // sound tables need an index from 1 to 4. On the fourth blow the count goes from 3 to 4, becomes
  // 0, and step 4 picks table entry 3.
  int step = lightAttackCnt;
  const std::string* name = nullptr;
  switch (lightAttackCnt) {
    case 1: name = &attack_1_anim(); break;
    case 2: name = &attack_2_anim(); break;
    case 3: name = &attack_3_anim(); break;
    default:
      name = &attack_4_anim();
      lightAttackCnt = 0;  // the fourth blow is judged at step 0; the next is step 1 again
      step = 4;
      break;
  }
  // Weapons that are neither bare hands nor swords get no swing sound from here.
  if (hasItemType == ItemType::None) {
    static constexpr AudioType kPunches[] = {AudioType::AttackNormal_1, AudioType::AttackNormal_2,
                                             AudioType::AttackNormal_3, AudioType::AttackNormal_4};
    PlaySound(kPunches[step - 1]);
  } else if (ItemUtil::IsSword(hasItemType)) {
    static constexpr AudioType kSlashes[] = {AudioType::Slash_2, AudioType::Slash_2, AudioType::Slash_3,
                                             AudioType::Slash_4};
    PlaySound(kSlashes[step - 1]);
  }
  return *name;
}

// Starts the animation that fits the current state, and only when a different one is playing, so
// repeated calls do not restart it. The completion handlers then chain the next phase or change
// the state, which the next call picks up here.
void Character::ProcessAnim() {
  if (!anim) return;
  const std::string& e = track0.animationName();
  const float vy = rb2D() ? rb2D()->velocity().y : 0.0f;
  switch (characterState) {
    case CharacterState::Idle:
      if (e != idle_anim()) Play(idle_anim(), true);
      break;
    case CharacterState::Move:
      if (e != run_anim()) Play(run_anim(), true);
      if (isPlayer()) {
        runSoundTimeCnt += Time::DeltaTime();
        // Footsteps sound about every 0.1 s. With frames of 0.03 s the total reaches 0.12 on the
        // fourth frame, plays, and restarts from 0, dropping the extra 0.02.
        if (runSoundTimeCnt >= 0.1f) {
          PlaySound(AudioType::Run);
          runSoundTimeCnt = 0;
        }
      }
      break;
    case CharacterState::StartJump:
      if (e != jump_1_anim()) {
        Play(jump_1_anim(), false, OnComplete::Jump);
        if (isPlayer()) PlaySound(AudioType::Jump);
      }
      break;
    case CharacterState::OnJumping:
      // All three airborne phases are accepted, otherwise the falling animations would be thrown
      // back to jump_2.
      if (e != jump_2_anim() && e != jump_3_anim() && e != jump_4_anim()) Play(jump_2_anim(), true);
      // The name is asked for again because the line before may just have started jump_2. Once the
      // fighter moves down, jump_3 plays once and its completion loops jump_4.
      if (CurrentAnimName() == jump_2_anim() && vy < 0 && !IsOnGround()) Play(jump_3_anim(), false, OnComplete::Jump);
      break;
    case CharacterState::Attack:
      // doneAttack is the request for one swing. Clearing it after Play stops the next pass from
      // advancing the combo and starting another blow.
      if (doneAttack) {
        const std::string& name = ComboStep();
        Play(name, false, OnComplete::Attack, true);
        doneAttack = false;
      }
      break;
    case CharacterState::AirAttack:
      if (doneAttack) {
        Play(air_kick_1_anim(), false, OnComplete::AirAttack, true);
        doneAttack = false;
      }
      // Contact is tested only during the looping middle of the kick and while hitOnAirDone is
      // set. Punch weapons are left out because their air kicks hit through "shoot" events in
      // MakeDamage.
      if (CurrentAnimName() == air_kick_2_anim() && hitOnAirDone && !ItemUtil::IsPunch(hasItemType)) AirContactHit(false);
      break;
    case CharacterState::PowerAttack:
      doneAttack = false;
      if (!Contains(e, "power")) {
        Play(power_1_anim(), false, OnComplete::PowerAttack);
      } else if (attackBtnUp) {
        // Releasing during power_2 gives the partial blow power_4, and during the full charge
        // power_3 the strong one power_5. A release during power_1 does nothing here; that
        // animation's completion decides.
        if (e == power_2_anim())
          Play(power_4_anim(), false, OnComplete::PowerAttack, true);
        else if (e == power_3_anim())
          Play(power_5_anim(), false, OnComplete::PowerAttack, true);
      }
      break;
    case CharacterState::HighAttack:
      doneAttack = false;
      if (!Contains(e, "high_kick")) {
        Play(high_kick_1_anim(), false, OnComplete::HighKick);
      } else if (e == high_kick_2_anim()) {
        if (hitOnAirDone) AirContactHit(true);
        // The kick closes only on the way down and off the ground; the completion of high_kick_3
        // then returns the fighter to OnJumping.
        if (vy < 0 && !IsOnGround()) Play(high_kick_3_anim(), false, OnComplete::HighKick);
      }
      break;
    case CharacterState::Attacked:
      // A running stun is left to finish, so OnGetHitAnimCompleteHandle decides when it ends.
      if (Contains(e, "get_hit")) break;
      // Level 0 is a knockdown: no stun plays and the fall sequence takes over.
      if (attackedTh == 0) {
        AssignState(CharacterState::Fall);
      } else {
        bool air = prevCharState == CharacterState::OnJumping && !IsOnGround();
        Play(air ? air_get_hit_anim(attackedTh) : get_hit_anim(attackedTh), false, OnComplete::GetHit);
      }
      break;
    case CharacterState::Fall:
      // The fall runs fall_1, then fall_2 looping while airborne, then fall_3 and fall_5 on the
      // ground. The loop has no completion, so landing has to be noticed here.
      if (e != fall_1_anim() && e != fall_2_anim() && e != fall_3_anim() && e != fall_5_anim())
        Play(fall_1_anim(), false, OnComplete::Fall);
      else if (e == fall_2_anim() && IsOnGround())
        Play(fall_3_anim(), false, OnComplete::Fall);
      break;
    case CharacterState::SkillAttack:
      doneAttack = false;
      if (!Contains(e, "skill")) Play(skill_active, false, OnComplete::Skill);
      break;
    case CharacterState::ThrowWeapon:
      doneAttack = false;
      // Events are on because the weapon leaves the hand at "shoot", where MakeDamage calls
      // ThrowWeapon.
      if (!Contains(e, "throw")) Play(throw_anim, false, OnComplete::Throw, true);
      break;
    // Nothing is started for these states; the death animation is played by Die itself.
    case CharacterState::Die:
    case CharacterState::None:
    case CharacterState::EndJump:
    case CharacterState::Walk:
      break;
  }
}

// ---- completions -------------------------------------------------------------------------

void Character::OnJumpAnimCompleteHandle(TrackEntry entry) {
  if (!IsLive()) return;
  const std::string& name = entry.animationName();
  // The state is checked as well as the name, since a hit may have taken the fighter out of the
  // jump before the animation ended.
  if (name == jump_1_anim() && characterState == CharacterState::StartJump) {
    AssignState(CharacterState::OnJumping);
  } else if (name == jump_3_anim() && characterState == CharacterState::OnJumping) {
    Play(jump_4_anim(), true);
  }
}

void Character::OnAnimFallCompleteHandle(TrackEntry entry) {
  if (characterState != CharacterState::Fall) return;
  const std::string& name = entry.animationName();
  if (name == fall_1_anim()) {
    // A fighter already on the ground skips the airborne loop fall_2.
    if (IsOnGround())
      Play(fall_3_anim(), false, OnComplete::Fall);
    else
      Play(fall_2_anim(), true);
  } else if (name == fall_3_anim()) {
    Play(fall_5_anim(), false, OnComplete::Fall);
  } else if (name == fall_5_anim()) {
    AssignState(CharacterState::Idle);
    idleTimeMax = Random::Range(0.5f, 1.0f);
  }
}

void Character::OnGetHitAnimCompleteHandle(TrackEntry entry) {
  if (!IsLive() || !Contains(entry.animationName(), "get_hit")) return;
  // A fighter stunned in mid-jump and still off the ground goes back to jumping; otherwise it
  // stands and idles for a random 0.5 to 1 s.
  if (prevCharState != CharacterState::OnJumping || IsOnGround()) {
    AssignState(CharacterState::Idle);
    idleTimeMax = Random::Range(0.5f, 1.0f);
  } else {
    SetStateRaw(prevCharState);
  }
}

void Character::OnAnimAttackCompleteHandle(TrackEntry) {
  if (characterState != CharacterState::Attack) return;
  // Continuous fire needs a gun and a button still held, and is denied to enemies, which stop
  // after one shot animation.
  bool keepShooting = entityType_ != EntityType::Enemy && ItemUtil::IsGun(hasItemType) && !attackBtnUp;
  if (!keepShooting) {
    bool fromAir = prevCharState == CharacterState::OnJumping;
    // The origin is read into fromAir first, because clearing prevCharState would lose it. An
    // attack begun in a jump resumes the jump instead of idling.
    prevCharState = CharacterState::None;
    SetStateRaw(fromAir ? CharacterState::OnJumping : CharacterState::Idle);
  } else if (CurrentAnimName() == attack_1_anim()) {
    // The gun's continuous fire: every loop comes back here until the button is released.
    Play(attack_2_anim(), true, OnComplete::Attack, true);
  }
}

void Character::OnAnimAirAttackCompleteHandle(TrackEntry entry) {
  if (characterState != CharacterState::AirAttack) return;
  if (entityType_ == EntityType::Enemy) {
    // The enemy's kick loops without a completion handler, so nothing in this chain ends it; the
    // state has to change elsewhere.
    if (entry.animationName() == air_kick_1_anim()) Play(air_kick_2_anim(), true, OnComplete::None, true);
    return;
  }
  if (CurrentAnimName() == air_kick_1_anim()) {
    Play(air_kick_2_anim(), true, OnComplete::AirAttack, true);
  } else if (CurrentAnimName() == air_kick_3_anim() && ItemUtil::IsPunch(hasItemType)) {
    jumpCnt = 0;
    AssignState(CharacterState::Idle);
  }
}

void Character::OnAnimPowerAttackCompleteHandle(TrackEntry entry) {
  if (characterState != CharacterState::PowerAttack) return;
  const std::string& name = entry.animationName();
  if (name == power_1_anim()) {
    // Letting go before the wind-up ends cancels the charge without a blow.
    if (!attackBtnDown) {
      AssignState(CharacterState::Idle);
      idleTimeMax = Random::Range(0.5f, 1.0f);
    } else {
      Play(power_2_anim(), false, OnComplete::PowerAttack);
      ++power2Cnt;
    }
  } else if (name == power_2_anim()) {
    // With power2Cnt starting at 0, the wind-up sets it to 1 and two repeats raise it to 3, so
    // power_2 plays three times before the full charge.
    if (power2Cnt > 2) {
      Play(power_3_anim(), true);  // the full charge holds until release
    } else {
      Play(power_2_anim(), false, OnComplete::PowerAttack);
      ++power2Cnt;
    }
  } else if (name == power_4_anim() || name == power_5_anim()) {
    AssignState(CharacterState::Idle);
    idleTimeMax = Random::Range(0.5f, 1.0f);
  }
}

void Character::OnAnimHighKickCompleteHandle(TrackEntry entry) {
  if (characterState != CharacterState::HighAttack) return;
  const std::string& name = entry.animationName();
  // The middle phase loops without a handler; ProcessAnim ends it once the fighter descends.
  if (name == high_kick_1_anim())
    Play(high_kick_2_anim(), true);
  else if (name == high_kick_3_anim())
    AssignState(CharacterState::OnJumping);
}

void Character::ThrowAnimCompleteHandle(TrackEntry) { AssignState(CharacterState::Idle); }

// ---- events and effects ------------------------------------------------------------------

void Character::OnAnimEventHandle(TrackEntry entry, const EventData& e) {
  const std::string& name = entry.animationName();
  if (Contains(name, "sword")) {
    DateTime now = DateTime::Now();
    // A sword animation never lands two blows within 0.25 s.
    if ((now - lastEventSword).TotalSeconds() < 0.25 && lastSwordAnim == name) return;
    // Only accepted events move the time. For events of one animation at 0, 0.1 and 0.26 s, the
    // second is dropped and the third passes. Sword events with names other than "shoot" also take
    // the time.
    lastEventSword = now;
    lastSwordAnim = name;
  }
  if (e.name == "shoot") MakeDamage();
}

// A skeleton without the named bone simply shows no effect.
void Character::GenParticle(std::string_view boneName) {
  if (!anim) return;
  Vector3 at;
  if (!anim->TryGetBoneWorldPosition(boneName, at)) return;
  SpawnHitEffect(at);
}

void Character::SpawnHitEffect(Vector3 position) {
  ObjectPool* pool = ObjectPool::Instance;
  if (!pool || !pool->hitEffectPf) return;
  GameObject& spark = pool->GetObject(*pool->hitEffectPf, position);
  // The spark belongs to the pool; the fighter only lists its effect.
  if (HitEffect* effect = spark.GetComponent<HitEffect>()) particleSystems.push_back(effect);
}

}  // namespace tb
