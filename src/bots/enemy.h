#pragma once
// Enemy: a bot fighter. The match controller dresses and tunes it (InitInfo: the bot level
// from the player's rank points, its behaviour flags and its health and attack over the
// player's) and tells it whom to hunt (FocusPlayer). Every physics step its rules pick
// targets, dodge hazards, choose an item to fetch, decide on an attack or a skill and walk,
// jump or stand by the state it is in. It acts only through the requests a player's fighter
// makes (Character::Drive: walk, jump, attack, skill), so it moves and strikes no faster and
// no farther than a person could.

#include <array>
#include <string>
#include <vector>

#include "fighters/character.h"
#include "platform/core/object.h"
#include "platform/physics/physics_2d.h"

namespace tb {

class ColliderCheck;
class Item;

class Enemy : public Character {
 public:
  // ---- tuning (InitInfo) -------------------------------------------------------------
  int levelBot = 1;
  bool findPlayer = false;     // keeps the player's fighter in view
  bool attackPlayer = false;   // may pick the player as its victim
  bool attackBot = false;      // may pick another bot as its victim
  bool avoidTrapLava = false;  // jumps off trap or lava under it
  bool avoidDieLayer = false;  // turns back in mid-jump over a hole
  float bonusHp = 0, bonusAtk = 0;  // percent over the player's health and attack
  bool haveSkill = false;
  bool haveWeapon = false;
  bool findWeapon = false;
  bool findHpItem = false;

  // ---- behaviour (template data and state) -------------------------------------------
  Transform* obtacleBeforeCheckTf = nullptr;  // the walking probe, just ahead of the feet
  ColliderCheck* colliderCheck = nullptr;     // the front trigger probe, made when the bot awakes
  bool hasObtaclesAtFace = false;             // ground, lava or trap ahead
  bool hasJumpAtFace = false;                 // a jump marker (or a hole) ahead
  bool hasJumpFallBeforeFace = false;         // a jump-or-fall marker ahead
  bool hasWallAtFace = false;                 // a wall or a turn-back marker ahead
  float attackRate = 0.2f;                    // seconds between two blows at a held target
  float idleTimeCnt = 0;
  float moveTimeCnt = 0, moveTimeMax = 0;
  Ref<Character> targetAttack;  // the fighter in reach it strikes
  Ref<Character> targetInView;  // the fighter it keeps in view
  bool offAI = false;           // takes no decisions (still reels from hits)
  bool isMenu = false;          // decorates a menu screen
  Ref<Item> itemTaget;          // the pickup it is fetching
  float timeSkill = 0;          // least seconds between two special skills

  // Read by tests; the rules keep them.
  bool hasDoubleJump = false;  // this jump may be followed by a second one
  bool moveInJump = false;     // this jump carries it forward
  bool startMove = false;      // the next walk picks a fresh random direction
  float timeAttackCnt = 0;     // since the last blow
  float findItemCnt = 0;       // walking time pacing jumps toward a higher item
  bool avoidingDieLayer = false;  // turned back from a hole, not yet at rest

  // The template: a fighter with the walking probe point.
  static void BuildTemplate(GameObject& root);

  void Awake() override;
  void InitInfo(const std::string& _skinName, const std::string& _charName, bool first, const Sprite* flag) override;
  void Update() override;
  void FixedUpdate() override;
  void Attack() override;
  void AttackSkill() override;
  void OnGetHitAnimCompleteHandle(TrackEntry entry) override;
  Character* GetTargetAttackChar() override { return targetAttack.Get(); }
  void FocusPlayer(bool findPlayer, bool attackBot) override;

  // Rolls the flags and sets health and attack from the bot level (part of InitInfo).
  void InitDataAI();
  // B is in reach of A: the attack roots within A's attackRange across and 1.1 up or down.
  static bool InReach(const Character& a, const Character& b);
  // The player's stat raised by `bonusPercent`, in single precision, halves to even.
  static int BonusStat(float bonusPercent, int base);
  // Below 30 % of its health (rounded half to even).
  bool LowOnHealth() const;

 protected:
  void OnAirAttackLanded() override;

 private:
  // The decisions of one physics step, into intent_ (the controller of the bot's rules).
  void Think();
  void RefreshTargets();
  void DodgeTrapLava();
  void AvoidHoles();
  void FetchItems();
  void DropDeadTargets();
  void DecideAttack();
  void IdleStep();
  void WalkingStep();
  void NormalMove();
  void JumpingStep();
  void Walk(float direction) { intent_.moveX = direction; }
  float Facing() const { return facingRight ? 1.0f : -1.0f; }
  // Asks for a jump when the last blow has finished.
  void Jump(bool hasMoveX, bool secondJumpAllowed);
  // Turns to the fighter it strikes (or watches).
  void FaceTarget();
  void ProbeAhead();
  // Ground or a wall ahead above a step's height.
  bool BlockedAtHeadHeight() const;
  // Ground under the spot just past its front foot.
  bool GroundAheadOfFeet() const;
  Item* NearestRestingItem(bool health) const;
  // The other bot nearest to it, when it fights bots (the player only once no other bot is
  // left: a bot that does not seek the player does not walk to it while it has others).
  Character* NearestBotToFight() const;
  // Where a jump from `at` at velocity `vel`, steered at the air speed towards `direction`,
  // comes down, stepped as the physics moves it (with the second jump it may still take):
  // true when on something solid, false when into the die layer.
  bool FlightLands(Vector2 at, Vector2 vel, float direction, bool secondJump) const;
  // A hole (the die layer) right below the spot just past its front foot.
  bool HoleAhead() const;
  // At a hole's lip: jumps when the jump lands, else turns back (or, without the flag to
  // avoid holes, jumps all the same).
  void JumpOrTurnAtHole();

  FighterIntent intent_;
  float ledgeJumpTime_ = 0;  // a jump marker was met: jump where the ground ends
  float turnedAway_ = 0;     // seconds left walking away from a wall or a hole before it heads for a fighter again
  std::vector<Character*> nearestAttackBot;
  std::vector<RaycastHit2D> downHits_, sideHits_;
};

// ColliderCheck: the trigger probe in front of a bot. It tells its bot about ground in the
// way, a hole to jump and a wall ahead.
class ColliderCheck final : public Component {
 public:
  Enemy* entity = nullptr;

  void OnTriggerEnter2D(Collider2D& other) override;
  // Makes the probe on a bot's visual root, so it turns with the bot.
  static ColliderCheck& Build(Enemy& bot, Transform& visual);
};

}  // namespace tb
