// Melee combat and health: the damage formula, hit resolution at "shoot" events, the air and
// high kick contact hits, stun and knockback, the one health operation, and death.

#include <cmath>
#include <span>

#include "common/event_dispatcher.h"
#include "common/object_pool.h"
#include "common/saturating.h"
#include "fighters/char_ui.h"
#include "fighters/character.h"
#include "fighters/hp_effect_view.h"
#include "match/game_manager.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/drawable.h"
#include "platform/tween/tween.h"
#include "progression/item_util.h"
#include "progression/player_data.h"
#include "progression/remote_config_controller.h"

namespace tb {
namespace {

// Size of the overlap buffers. The attacker's own collider may take one of these slots, since it
// is filtered out only after the query.
constexpr int kMaxHits = 5;
// A fall this soon after a blow counts as knocked in, not walked in.
constexpr double kKnockedInSeconds = 2;

Character* FighterOf(Collider2D* collider) {
  return collider ? collider->gameObject().GetComponent<Character>() : nullptr;
}

}  // namespace

// Adds a share of the attack value to the move's base. With attack 10, a base of 5 gives 5 + 6 =
// 11, or 5 + 8 = 13 with a gun. Callers that add two results count the attack share twice.
int Character::GetDmg(int stat) {
  float k = ItemUtil::IsGun(hasItemType) ? 0.8f : 0.6f;
  float value = static_cast<float>(stat) + k * static_cast<float>(currentAtk);
  return Mathf::RoundToInt(value);
}

// Reached from the "shoot" event, so the animation sets the moment of impact. The state and weapon
// choose between throwing, shooting and an overlap area, and an overlap hits at most one fighter
// through dmgChar.
void Character::MakeDamage() {
  if (characterState == CharacterState::ThrowWeapon) {
    ThrowWeapon();
    return;
  }
  // A skill takes precedence over the gun and uses its own area below.
  if (ItemUtil::IsGun(hasItemType) && characterState != CharacterState::SkillAttack) {
    FireShot();
    lastLightAttackDateTime = DateTime::Now();
    return;
  }
  const std::string& playing = CurrentAnimName();
  if (playing == power_4_anim() || playing == power_5_anim())
    PlaySound(ItemUtil::IsSword(hasItemType) ? AudioType::Ultimate_2 : AudioType::Ultimate_1);

  std::array<Collider2D*, kMaxHits> found{};
  std::span<Collider2D*> hits(found);
  int n = 0;
  bool punch = false;
  const float facing = facingRight ? 1.0f : -1.0f;
  if (characterState == CharacterState::SkillAttack && characterSkill == CharacterSkill::Kame) {
    // The box is centred 11 units ahead and is 22 wide, so it begins at the origin and reaches 22
    // forward: from x = 0 it covers 0 to 22 facing right, and -22 to 0 facing left.
    Vector2 origin = attackPointKame ? attackPointKame->position().xy() : transform().position().xy();
    n = Physics2D::OverlapBox({origin.x + 11 * facing, origin.y}, {22, 3}, 0, hits, characterLm);
  } else if (characterState == CharacterState::SkillAttack) {
    Vector2 c = attackPointRasengan ? attackPointRasengan->position().xy() : transform().position().xy();
    n = Physics2D::OverlapCircle(c, 7, hits, characterLm);
  } else if (ItemUtil::IsSword(hasItemType) && characterState != CharacterState::PowerAttack) {
    // A sword's power blow is left to the last branch, which uses the hit point and attackRange
    // instead of the sword's reach.
    Vector2 c = attackPointSwordTf ? attackPointSwordTf->position().xy() : transform().position().xy();
    n = Physics2D::OverlapBox(c, {attackSwordRange, 2}, 0, hits, characterLm);
  } else if (ItemUtil::IsPunch(hasItemType) && (playing == air_kick_2_anim() || playing == air_kick_3_anim())) {
    // The area surrounds the body rather than the hand. The punch flag makes dmgChar knock the
    // victim down whatever the combo step.
    n = Physics2D::OverlapBox(transform().position().xy(), {4, 2}, 0, hits, characterLm);
    punch = true;
  } else {
    Vector2 c = hitPointTf ? hitPointTf->position().xy() : transform().position().xy();
    n = Physics2D::OverlapBox(c, {attackRange, 2}, 0, hits, characterLm);
  }

  attackedByOwn.clear();
  for (int i = 0; i < n; ++i) {
    // The query can return the attacker's own collider, which would otherwise let a fighter hit
    // itself.
    if (&found[static_cast<size_t>(i)]->gameObject() == &gameObject()) continue;
    attackedByOwn.push_back(FighterOf(found[static_cast<size_t>(i)]));  // null entries are skipped later
  }

  bool landed = false;
  // The chosen target goes first if it is within reach. When it cannot be hit, the others are
  // tried in query order until one blow lands.
  Character* preferred = GetTargetAttackChar();
  if (preferred && std::find(attackedByOwn.begin(), attackedByOwn.end(), preferred) != attackedByOwn.end())
    landed = dmgChar(preferred, punch);
  for (size_t i = 0; !landed && i < attackedByOwn.size(); ++i) landed = dmgChar(attackedByOwn[i], punch);

  if (!isPlayer() && characterState != CharacterState::SkillAttack)
    if (GameManager* gm = GameManager::instance()) {
      gm->CountFight(GameManager::FightAct::BotSwing);
      if (landed) gm->CountFight(GameManager::FightAct::BotSwingLanded);
    }
  // A miss restarts the combo at the next light attack.
  lastLightAttackDateTime = landed ? DateTime::Now() : DateTime::Now().AddDays(-1);
}

// Delivers one blow: stun, then damage, then the spark. The result is false only for a missing
// fighter or one using a skill; true means the blow was delivered, even if AddHp then leaves the
// health unchanged.
bool Character::dmgChar(Character* attackedChar, bool punch) {
  if (!attackedChar || attackedChar->characterState == CharacterState::SkillAttack) return false;
  const std::string& playing = CurrentAnimName();
  int change = 0;
  const char* bone = "gun_tip2";
  bool direction = facingRight;
  if (playing == power_4_anim() || playing == power_5_anim()) {
    attackedChar->AttackedNormal(facingRight, 0, this, false);
    change = -GetDmg(10);
  } else if (characterState == CharacterState::SkillAttack) {
    if (characterSkill == CharacterSkill::Rasengan) {
      // The circle reaches both sides of its centre, so the push follows the side the victim
      // stands on, not the attacker's facing.
      float cx = attackPointRasengan ? attackPointRasengan->position().x : transform().position().x;
      direction = cx < attackedChar->transform().position().x;
    }
    attackedChar->AttackedBySkill(direction, this);
    // A skill takes a fifth of the remaining health, rounded up, and at least 2: 51 loses 11,
    // while 4 would lose 1 and so loses 2.
    change = -std::max(Mathf::CeilToInt(static_cast<float>(attackedChar->currentHp) * 0.2f), 2);
    bone = "gun_tip4";
  } else {
    bool punchWeapon = ItemUtil::IsPunch(hasItemType);
    // The fourth combo blow arrives with the count already at 0, which is also the knockdown
    // level, so finishing the combo throws the victim.
    int level = punch ? 0 : lightAttackCnt;
    // Punch weapons knock down on the second blow as well.
    if (punchWeapon && lightAttackCnt == 2) level = 0;
    attackedChar->AttackedNormal(facingRight, level, this, false);
    int d = punchWeapon ? GetDmg(5) : GetDmg(2);
    // The third and fourth blows are stronger. With attack 10, a sword deals 8 on the first two
    // and 8 + 8 = 16 on these.
    if (lightAttackCnt == 3 || lightAttackCnt == 0) d += GetDmg(2);
    // Rounding down a negative number favours the attacker: 11 damage becomes -16.5 and then -17.
    change = ItemUtil::IsLegendWeapon(hasItemType) ? static_cast<int>(std::floor(-d * 1.5)) : -d;
    bone = lightAttackCnt == 1 ? "gun_tip2" : lightAttackCnt == 2 ? "gun_tip3" : "gun_tip4";
  }
  // Damage follows the stun call because that call records the attacker, and AddHp reads that
  // record to credit a kill.
  attackedChar->AddHp(direction, change, false, this);
  GenParticle(bone);
  return true;
}

// Unlike MakeDamage, this strikes each fighter found in the circle, not just the first.
void Character::AirContactHit(bool highKick) {
  bool sword = ItemUtil::IsSword(hasItemType);
  if (highKick)
    PlaySound(sword ? AudioType::DoubleJumpSlash : AudioType::DoubleJumpAttack);
  else
    PlaySound(sword ? AudioType::JumpSlash : AudioType::JumpNormalAtack);

  std::array<Collider2D*, kMaxHits> found{};
  Vector2 c = hitPointTf ? hitPointTf->position().xy() : transform().position().xy();
  int n = Physics2D::OverlapCircle(c, 1, std::span<Collider2D*>(found), characterLm);
  for (int i = 0; i < n; ++i) {
    Collider2D* col = found[static_cast<size_t>(i)];
    if (&col->gameObject() == &gameObject()) continue;
    Character* victim = FighterOf(col);
    if (!victim) continue;
    victim->AttackedNormal(facingRight, 0, this, false);
    victim->AddHp(facingRight, -GetDmg(4), false, this);
    Play(highKick ? high_kick_3_anim() : air_kick_3_anim(), false);
    GenParticle("gun_tip2");
    // Cleared only once someone was struck, so a kick that touched nobody can still connect on a
    // later pass.
    hitOnAirDone = false;
  }
}

// Blocks a new stun, not the damage, which AddHp applies separately. A fighter already stunned or
// down is not stunned again, and one releasing a power blow is not interrupted.
bool Character::IgnoresNewStun() {
  const std::string& playing = CurrentAnimName();
  return characterState == CharacterState::Attacked || characterState == CharacterState::Fall ||
         characterState == CharacterState::Die || playing.find("get_hit") != std::string::npos ||
         playing == power_4_anim() || playing == power_5_anim();
}

// Hands a pending push over once: it moves to targetVel and is cleared, so a second call returns
// false. The small threshold stands for zero.
bool Character::TakeKnockback() {
  if (velByAttacked.SqrMagnitude() < 1e-10f) return false;
  targetVel = velByAttacked;
  velByAttacked = {0, 0};
  return true;
}

void Character::AttackedNormal(bool attackerFaceRight, int attackTh, Character* attacker, bool weapon) {
  // Recorded even when the stun is ignored, so Die can still tell that a fall followed a blow.
  lastHitTime = Time::GameTime();
  if (IgnoresNewStun()) return;
  attackedByChar = attacker;
  // Set before the state changes, because ProcessAnim reads the level to choose between stun and
  // fall.
  attackedTh = attackTh;
  AssignState(CharacterState::Attacked);
  // Only a knockdown pushes the victim. The push is horizontal, and the vertical speed is carried
  // over so a jump or drop goes on.
  if (attackTh == 0) {
    float s = weapon ? static_cast<float>(Random::Range(70, 100)) : Random::Range(180.0f, 220.0f);
    float vy = rb2D() ? rb2D()->velocity().y : 0.0f;
    velByAttacked = {attackerFaceRight ? s : -s, vy};
  }
}

void Character::AttackedBySkill(bool attackerFaceRight, Character* attacker) {
  lastHitTime = Time::GameTime();
  if (IgnoresNewStun()) return;
  attackedByChar = attacker;
  // Level 1 gives a stun instead of a fall, yet unlike a normal blow of that level it still
  // pushes.
  attackedTh = 1;
  // Remembering the jump lets ProcessAnim pick the air stun and lets its completion return the
  // fighter to jumping.
  if (characterState == CharacterState::OnJumping) prevCharState = CharacterState::OnJumping;
  SetStateRaw(CharacterState::Attacked);
  float s = Random::Range(80.0f, 120.0f);
  float vy = rb2D() ? rb2D()->velocity().y : 0.0f;
  velByAttacked = {attackerFaceRight ? s : -s, vy};
}

// Takes a signed change: negative hurts, positive heals up to hp. The die layer overrides the
// no-damage switches and the immunity during a skill, but a dead fighter is left alone, so Die
// does not run twice through here.
void Character::AddHp(bool attackerFaceRight, int moreHp, bool collideDieLayer, const Character* by) {
  GameManager* gm = GameManager::instance();
  if (!collideDieLayer && gm) {
    if (gm->fakeDamage) return;
    if (gm->playerNoDamage && isPlayer()) return;
  }
  if (characterState == CharacterState::Die) return;
  if (characterState == CharacterState::SkillAttack && !collideDieLayer) return;

  const int before = currentHp;
  // A blow larger than what is left goes below zero: 30 with a change of -50 becomes -20, which
  // the death test accepts.
  currentHp = std::min(hp, currentHp + moreHp);  // no lower bound
  if (playerUI) playerUI->ShowHpSlider(hp, currentHp);
  if (currentHp <= 0) {
    Die(attackerFaceRight, collideDieLayer);
    // The last fighter that stunned the victim counts, whatever gave the final blow.
    Character* killer = attackedByChar.Get();
    if (killer && killer->isPlayer() && !(gm && gm->practice))
      PlayerData::instance().SetRankPoint(
          SaturatingAdd(PlayerData::instance().RankPoint(), RemoteConfigController::instance().killOneBotRp, 0));
  }
  // The floating number shows the change asked for, not the one applied; only a fall, which
  // asks for far more than anyone has, shows the health it took.
  const int shown = collideDieLayer && moreHp < 0 && before > 0 ? std::max(moreHp, -before) : moreHp;
  // The victim is tested first, so a hurt player gets PlayerHurt whoever struck.
  const HpNumberKind kind = isPlayer()                ? HpNumberKind::PlayerHurt
                            : by && by->isPlayer()    ? HpNumberKind::PlayerBlow
                                                      : HpNumberKind::Other;
  Vector3 tip;
  ObjectPool* pool = ObjectPool::Instance;
  if (anim && pool && pool->hpViewPf && anim->TryGetBoneWorldPosition("hp_tip", tip)) {
    // Over the plate where it was nudged to, so the number sits over the name it belongs to.
    if (playerUI) tip.x += playerUI->nudge();
    GameObject& number = pool->GetObject(*pool->hpViewPf, tip);
    if (HpEffectView* view = number.GetComponent<HpEffectView>()) view->Show(shown, kind, &transform());
  }
}

void Character::Die(bool attackerFaceRight, bool collideDieLayer) {
  // Set before the event is posted, so listeners can already read how the fighter died.
  dieByDieLayer = collideDieLayer;
  // A fall nobody knocked it into: a walk or a jump that went wrong.
  if (GameManager* gm = GameManager::instance())
    gm->CountDeath(collideDieLayer && Time::GameTime() - lastHitTime > kKnockedInSeconds);
  // Listeners run before the state changes and still see the previous state.
  MatchFighter* self = this;  // the bus carries fighters as the match sees them
  EventDispatcherExtension::PostEvent<EventID::CharacterDied>(*this, self);
  PlaySound(AudioType::Die);
  AssignState(CharacterState::Die);
  Play(die_anim(), true);
  if (anim) {
    // The cast yields null if the skeleton is not drawable, and the sorting change is then
    // skipped.
    if (auto* drawable = dynamic_cast<Drawable*>(static_cast<Component*>(anim))) {
      drawable->SetSortingLayer("UI");
      drawable->SetSortingOrder(0);
    }
  }
  if (playerUI) playerUI->gameObject().SetActive(false);
  // A disabled collider keeps the leaving body out of later hit queries.
  if (mCollider2D) mCollider2D->SetEnabled(false);
  // The body reads as dead while it leaves: greyed and see-through, so a respawned fighter of
  // the same look is never taken for it.
  {
    SkeletonAnimation* body = anim;
    SkeletonAnimation* hat = hatAnim;
    // The fade takes 0.4 s and captures the two skeletons directly, so it is tied to this game
    // object.
    Tweens::Float(0, 1, 0.4f, [body, hat](float t) {
      const Color dead = Color::Lerp(Color::White(), kDeadTint, t);
      if (body) body->color = dead;
      if (hat) hat->color = dead;
    }).SetTarget(gameObject());
  }

  if (entityType_ != EntityType::Player || !collideDieLayer) {
    Vector3 p = transform().position();
    // A die-layer death rises to height 25 at the same x; a blow sends the body sideways to x = 35
    // or -35, the way the attacker faced.
    Vector3 to = collideDieLayer ? Vector3{p.x, 25, 0} : Vector3{attackerFaceRight ? 35.0f : -35.0f, p.y, 0};
    // The flight lasts 3 s, so the callback holds a reference it can test instead of assuming the
    // fighter still exists.
    Ref<Character> me(this);
    Tweens::Move(transform(), to, 3.0f).SetTarget(gameObject()).OnComplete([me] {
      if (Character* c = me.Get()) c->OnFlyAwayDone();
    });
  }
  // A player's fighter killed by the die layer does not fly: the camera sends it off screen.
}

// Runs only after a completed flight, so a player's fighter killed by the die layer does not post
// this event from here.
void Character::OnFlyAwayDone() {
  MatchFighter* self = this;
  EventDispatcherExtension::PostEvent<EventID::CharacterOutScreen>(*this, self);
}

}  // namespace tb
