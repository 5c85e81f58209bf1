#pragma once
// Character: the base of every fighter in a match (the player's Player and the bots). It
// holds the fighter's numbers, its state machine, the velocity it wants for the next physics
// step, its facing, the weapon it holds, and the scene points, skeletons and layer masks its
// attacks use. The controllers (Player, bots) decide intent each physics step and call in;
// the animation layer (character_anim.cpp) drives the skeleton per state and ends states in
// its completion handlers; character_combat.cpp resolves blows and health.

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/enums.h"
#include "fighters/fighter_intent.h"
#include "match/fighter_motion.h"
#include "match/match_fighter.h"
#include "platform/anim/animation_state.h"
#include "platform/core/component.h"
#include "platform/core/date_time.h"
#include "platform/core/math.h"
#include "platform/core/template.h"

namespace tb {

class SkeletonAnimation;
class Collider2D;
class Rigidbody2D;
class CharUI;
class HitEffect;
class Item;
class SkillEffect;
class Sprite;
class Transform;

class Character : public MatchFighter {
 public:
  // ---- editor values (template data) --------------------------------------------------
  float speedMove = FighterMotion::kSpeedMove;
  float jumpForce = FighterMotion::kJumpForce;
  float jumpForce2 = FighterMotion::kJumpForce2;
  float speedMoveInAir = FighterMotion::kSpeedMoveInAir;
  int hp = 10;
  SkeletonAnimation* anim = nullptr;
  Transform* childs = nullptr;  // visual root; its x scale's sign shows the facing
  Transform* hitPointTf = nullptr;
  int characterLm = 0;
  Collider2D* mCollider2D = nullptr;
  int groundLm = 0;
  const Template* bulletPf = nullptr;
  float attackRange = 3;
  Transform* attackPointSwordTf = nullptr;
  float attackSwordRange = 3.5f;
  Transform* beforePointTf = nullptr;
  SkeletonAnimation* hatAnim = nullptr;
  Transform* attackPointKame = nullptr;
  CharUI* playerUI = nullptr;
  // The tint a dead body takes on (skeleton and hat).
  static constexpr Color kDeadTint{0.5f, 0.52f, 0.56f, 0.55f};
  Transform* attackRangeRoot = nullptr;
  SkillEffect* skillEffect = nullptr;  // the beam or blast of the skill's blow

  // ---- state ---------------------------------------------------------------------------
  CharacterState characterState = CharacterState::None;
  int jumpCnt = 0;
  bool doneAttack = false;
  bool hitOnAirDone = false;
  float idleTimeMax = 0;
  int instanceId = 0;
  std::string skinName;
  std::string skinColor;
  std::string playerName;
  ItemType hasItemType = ItemType::None;
  bool fakeItem = false;
  bool isPressedJump = false;
  bool facingRight = false;
  CharacterState prevCharState = CharacterState::None;
  int lightAttackCnt = 0;
  DateTime lastLightAttackDateTime{};
  Vector2 targetVel;
  Vector2 velByAttacked;
  bool startJump2 = false;
  float curJumpForce = 0;
  int totalAttackOnAir = 0;
  int currentHp = 0;
  TrackEntry track0;
  float powerTimeCnt = 0;
  bool attackBtnUp = false;
  bool attackBtnDown = false;
  int attackedTh = 0;
  std::vector<Ref<HitEffect>> particleSystems;
  int power2Cnt = 0;
  int shootGunCnt = 0;
  float runSoundTimeCnt = 0;
  float onTrapCntTime = 0;
  float onLavaCntTime = 0;
  bool isPause = false;
  Vector3 velBefore;
  CharacterSkill characterSkill = CharacterSkill::None;
  Ref<Character> attackedByChar;
  double lastHitTime = -1e9;  // game time of the last blow, shot or skill that reached it
  std::vector<Character*> attackedByOwn;  // scratch: hit candidates of one "shoot" event
  int currentAtk = 0;
  bool firstCollideTrap = false;
  bool firstCollideLava = false;
  ItemType prevItem = ItemType::None;
  std::string lastSkinName;
  Transform* attackPointRasengan = nullptr;
  DateTime lastSkillDT{};
  DateTime lastEventSword{};
  std::string lastSwordAnim;

  // Composed animation names by (name after remapping, weapon), shared by all fighters.
  // Entries never go stale: a composed name depends only on the name and the suffix.
  struct AnimKey {
    std::string name;
    ItemType item;
  };
  struct AnimKeyView {
    std::string_view name;
    ItemType item;
  };
  struct AnimKeyLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      if (a.item != b.item) return a.item < b.item;
      return std::string_view(a.name) < std::string_view(b.name);
    }
  };
  static std::map<AnimKey, std::string, AnimKeyLess>& weaponTypeAnimDict();
  // Fills the cache for every weapon of the catalogue (a look-up once it is full).
  static void PrepareAnimNames();

  Rigidbody2D* rb2D() const override { return rb2D_; }
  EntityType entityType() const override { return entityType_; }
  ItemType HeldItem() const override { return hasItemType; }
  SkinColor FighterColor() const override { return EnumFromName<SkinColor>(skinColor).value_or(SkinColor::None); }
  const std::string& ColorName() const override { return skinColor; }
  const std::string& DisplayName() const override { return playerName; }

  // ---- virtual operations, in slot order -----------------------------------------------
  void Awake() override;  // the creation step
  void InitInfo(const std::string& _skinName, const std::string& _charName, bool first, const Sprite* flag) override;
  virtual int GetDmg(int stat);
  void Update() override;       // the per-frame step
  void FixedUpdate() override;  // the per-physics step
  void OnCollisionEnter2D(const Collision2D& collision) override;
  // Walking into a pickup (character_pickups.cpp).
  void OnTriggerEnter2D(Collider2D& other) override;
  virtual void MakeDamage();
  virtual void Die(bool attackerFaceRight, bool collideDieLayer);
  virtual void Attack();
  virtual void AttackSkill();
  void SlowMotionAction(bool pause) override;
  virtual void ThrowWeapon();
  virtual void OnGetHitAnimCompleteHandle(TrackEntry entry);
  virtual void OnAnimAttackCompleteHandle(TrackEntry entry);
  virtual void OnAnimAirAttackCompleteHandle(TrackEntry entry);
  virtual void OnAnimPowerAttackCompleteHandle(TrackEntry entry);
  virtual void OnAnimHighKickCompleteHandle(TrackEntry entry);
  virtual Character* GetTargetAttackChar();

  // ---- control (character_move.cpp) -----------------------------------------------------
  // One physics step of the fighter's own movement, the same for every controller: the
  // commands of `intent`, the target velocity from the state and the intent, the state
  // changes that moving, landing and taking off make, and a requested jump. The controller
  // calls it when ConditionUpdate() holds, adds its own rules, then calls the base
  // FixedUpdate, which writes the velocity into the body and turns the fighter.
  void Drive(const FighterIntent& intent);
  // The commands, for controllers that act on a request at once (the player's HUD buttons)
  // and for Drive. An attack starts when the fighter is free to act; a throw also needs the
  // ground and no freeze; both say whether they happened.
  bool TryAttack();
  bool TryThrowWeapon();
  void UseSkill(CharacterSkill skill);

  // ---- state machine and queries -------------------------------------------------------
  void AssignState(CharacterState cs);
  // The match runs and this fighter is neither dead nor frozen: gates its own logic.
  bool ConditionUpdate() const;
  // Not stunned or dead, ready to attack, match running: gates every player command.
  bool CanAction() const;
  bool InStun() const;
  bool IsLive() const override;
  bool IsOnGround(bool log = false) const;
  bool IsOnGround2(bool log = false) const { return IsOnGround(log); }
  void Flip();
  void ShowHat();
  void ShowHpCanvasPos();
  void ThrowWeaponState();
  bool isPlayer() const { return entityType_ == EntityType::Player; }

  // ---- animation layer (character_anim.cpp) ---------------------------------------------
  const std::string& idle_anim() { return AnimPrev("idle"); }
  const std::string& run_anim() { return AnimPrev("run"); }
  const std::string& jump_1_anim() { return AnimPrev("jump_1"); }
  const std::string& jump_2_anim() { return AnimPrev("jump_2"); }
  const std::string& jump_3_anim() { return AnimPrev("jump_3"); }
  const std::string& jump_4_anim() { return AnimPrev("jump_4"); }
  const std::string& attack_1_anim() { return AttackAnimPrev("attack_1"); }
  const std::string& attack_2_anim() { return AttackAnimPrev("attack_2"); }
  const std::string& attack_3_anim() { return AttackAnimPrev("attack_3"); }
  const std::string& attack_4_anim() { return AttackAnimPrev("attack_4"); }
  const std::string& air_kick_1_anim() { return AirKickAnimPrev("air_kick_1"); }
  const std::string& air_kick_2_anim() { return AirKickAnimPrev("air_kick_2"); }
  const std::string& air_kick_3_anim() { return AirKickAnimPrev("air_kick_3"); }
  const std::string& power_1_anim() { return PowerAnimPrev("power_1"); }
  const std::string& power_2_anim() { return PowerAnimPrev("power_2"); }
  const std::string& power_3_anim() { return PowerAnimPrev("power_3"); }
  const std::string& power_4_anim() { return PowerAnimPrev("power_4"); }
  const std::string& power_5_anim() { return PowerAnimPrev("power_5"); }
  const std::string& high_kick_1_anim() { return AnimPrev("high_kick_1"); }
  const std::string& high_kick_2_anim() { return AnimPrev("high_kick_2"); }
  const std::string& high_kick_3_anim() { return AnimPrev("high_kick_3"); }
  const std::string& get_hit_anim(int level) { return AnimPrev(GetHitName(level)); }
  const std::string& air_get_hit_anim(int level) { return AnimPrev(GetHitName(level)); }
  const std::string& fall_1_anim() { return AnimPrev("fall_1"); }
  const std::string& fall_2_anim() { return AnimPrev("fall_2"); }
  const std::string& fall_3_anim() { return AnimPrev("fall_3"); }
  const std::string& fall_5_anim() { return AnimPrev("fall_5"); }
  const std::string& die_anim() { return AnimPrev("die"); }
  static constexpr const char* skill_active = "skill_active";
  static constexpr const char* skill_kame_1 = "skill_kame_1";
  static constexpr const char* skill_kame_2 = "skill_kame_2";
  static constexpr const char* skill_rasengan_1 = "skill_rasengan_1";
  static constexpr const char* skill_rasengan_2 = "skill_rasengan_2";
  static constexpr const char* throw_anim = "throw";

  void ProcessAnim();
  void OnJumpAnimCompleteHandle(TrackEntry entry);
  void OnAnimFallCompleteHandle(TrackEntry entry);
  void OnSkillCompleteHandle(TrackEntry entry);
  void ThrowAnimCompleteHandle(TrackEntry entry);
  void OnAnimEventHandle(TrackEntry entry, const EventData& e);
  void GenParticle(std::string_view boneName);
  // The name of the animation playing on track 0 ("" when none).
  const std::string& CurrentAnimName() const;

  // ---- combat (character_combat.cpp) -----------------------------------------------------
  bool dmgChar(Character* attackedChar, bool punch);
  void AttackedNormal(bool attackerFaceRight, int attackTh, Character* attacker, bool weapon);
  void AttackedBySkill(bool attackerFaceRight, Character* attacker);
  // `by`: the fighter whose blow, shot or throw it is (none for hazards, pickups and falls);
  // it only colours the floating number.
  void AddHp(bool attackerFaceRight, int moreHp, bool collideDieLayer, const Character* by = nullptr);

 protected:
  // Seconds spent idle in a row, for the attack pacing of fighters the game plays itself
  // (idleTimeMax); bots and practice dummies advance it each frame.
  void UpdateIdleTime();
  float idleTime_ = 0;

  const std::string& AirKickAnimPrev(std::string_view name);
  const std::string& PowerAnimPrev(std::string_view name);

  // Which completion handler an entry calls (a small tag keeps the callback allocation-free).
  enum class OnComplete { None, Jump, Fall, Skill, Throw, GetHit, Attack, AirAttack, PowerAttack, HighKick };
  // Plays on track 0 with the completion handler and, when `events`, the event handler, and
  // keeps the entry in track0.
  TrackEntry Play(std::string_view name, bool loop, OnComplete complete = OnComplete::None, bool events = false);
  void PlaySound(AudioType type);
  void AirContactHit(bool highKick);
  // The gun branch of a "shoot" event: counts the shot, fires a bullet, wears a normal gun.
  void FireShot();
  // Traps and lava under the fighter hurt it once a second.
  void CheckCollideTrapLava();
  // ---- pickups (character_pickups.cpp) ---------------------------------------------------
  // Arms the fighter with `type` (a gun, sword or punch weapon; anything else is ignored),
  // then takes `item` when there is one.
  void TakeWeapon(ItemType type, Item* item);
  // Pays the player for a coin-bearing pickup during play, then the pickup leaves the match.
  void TakeItem(Item& item);
  // The player is offered the advertisement weapon for a rewarded advertisement.
  void OfferAdWeapon(Item& item);

  // Spawns a hit effect at a world position and keeps it in particleSystems.
  void SpawnHitEffect(Vector3 position);
  // The fly-away after death ended: the object may go.
  void OnFlyAwayDone();

  // A pending knockback becomes the target velocity for this one physics step; false when
  // there is none.
  bool TakeKnockback();
  // Stunned already, dead, playing a get-hit, or in a charged release that cannot be cut:
  // a new stun is ignored (damage still applies).
  bool IgnoresNewStun();  // not const: composing a name may refresh the dress

  // Sets the state without recording the previous one. Every change of state passes here,
  // so the work a state does on entry and exit runs exactly once per change.
  void SetStateRaw(CharacterState cs);
  void OnEnterState(CharacterState entered);
  void OnExitState(CharacterState left);

  // ---- controller rules of the shared step -----------------------------------------------
  // Whether the second jump is a high kick (the player's) or a plain second jump (a bot's).
  virtual bool SecondJumpIsHighKick() const { return false; }
  // Landing in an air attack; the base stands the fighter up.
  virtual void OnAirAttackLanded();

  // ---- special skills (character_skill.cpp) ----------------------------------------------
  // The player's skill freezes every other fighter until its blow starts.
  void FreezeOthersForSkill();
  void ReleaseOthersFromSkill();
  // The blow begins: its sound, its beam or blast, a shake of the view.
  void ShowSkillBlow(bool kame);

  // Playback rate of a frozen fighter's skeleton, and the rate a release sets.
  static constexpr float kFrozenAnimRate = 0.25f;
  static constexpr float kReleasedAnimRate = 2.0f;

  EntityType entityType_ = EntityType::None;

 private:
  const std::string& AnimPrev(std::string_view name);
  const std::string& AttackAnimPrev(std::string_view name);
  const std::string& Compose(std::string_view name);
  void RefreshDress();
  static const char* GetHitName(int level);
  void DispatchComplete(OnComplete which, TrackEntry entry);
  // The combo step: the attack animation to play and its sound.
  const std::string& ComboStep();

  // The pending take-off impulse of a jump, else the landing that ends it.
  void TakeOffOrLand(bool grounded);
  // Starts the requested jump unless two jumps in the air are already made.
  void StartJumpIfAllowed(bool grounded);

  Rigidbody2D* rb2D_ = nullptr;
  bool slowedByFreeze_ = false;  // the freeze set the skeleton to kFrozenAnimRate
};

}  // namespace tb
