#include "bots/enemy.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <span>
#include <string_view>

#include "common/config.h"
#include "common/match_random.h"
#include "fighters/fighter_template.h"
#include "match/game_manager.h"
#include "match/item.h"
#include "platform/core/date_time.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody_2d.h"
#include "progression/game_data.h"
#include "progression/item_util.h"
#include "progression/player_data.h"
#include "progression/remote_config_controller.h"
#include "progression/stat_util.h"

namespace tb {
namespace {

// A chance in percent fires when a draw over [0, 100] falls strictly below it.
bool BotRoll(float chance) { return MatchRandom::Bots().Range(0.0f, 100.0f) < chance; }

bool BotCoin() { return MatchRandom::Bots().Range(0, 2) == 1; }

// A get-hit animation by name, in any letter case.
bool IsGetHitAnim(std::string_view name) {
  constexpr std::string_view kPart = "get_hit";
  for (size_t i = 0; i + kPart.size() <= name.size(); ++i) {
    size_t j = 0;
    while (j < kPart.size() && std::tolower(static_cast<unsigned char>(name[i + j])) == kPart[j]) ++j;
    if (j == kPart.size()) return true;
  }
  return false;
}

// Advertisement weapons are the player's alone: a bot could never take one.
bool BotMayTake(ItemType type) {
  return type != ItemType::SwordAd && type != ItemType::GunAd && type != ItemType::PunchAd;
}

// The player's fighter of the match (every fighter is a Character), without a type check
// per bot and step.
Character* PlayerOfMatch() { return static_cast<Character*>(MatchFighter::PlayerFighter()); }

Vector2 ReachRoot(const Character& c) {
  return (c.attackRangeRoot ? c.attackRangeRoot->position() : c.transform().position()).xy();
}

// Where the walking probe sits on the visual root (the front is -x while the art faces left):
// just ahead of the feet, above the ground it stands on and below a block one tile high.
constexpr Vector2 kObstacleProbeAt{-0.6f, 0.35f};
constexpr float kProbeRadius = 0.2f;
// The head-height probes: as far ahead as the walking probe, above a step of one tile and
// up to the top of the body (a platform lower than that stops a walker).
constexpr float kObstacleAhead = -kObstacleProbeAt.x;
constexpr float kHeadProbeHeights[] = {1.45f, 1.95f};
// Where the ledge ray looks down: just past the body's front edge.
constexpr float kLedgeProbeAhead = 0.45f;
constexpr float kBodyHalfWidth = FighterMotion::kBodyWidth / 2;
// Seconds of walking after a jump marker within which the ground's end makes it jump.
constexpr float kLedgeJumpWindow = 0.4f;
// How far below the feet the hazard and hole rays start.
constexpr float kRayDrop = 0.2f;
// The match bots' breath between two blows: long enough that a fighter they hold in reach
// can answer, so fights last and a level's health and attack decide them.
constexpr float kTemplateAttackRate = 0.35f;
// Seconds it keeps walking away after turning at a wall or a hole it would not clear.
constexpr float kTurnAwaySeconds = 1;
// Closer than this across, it keeps its way rather than turn about over the one it heads for.
constexpr float kHeadForDeadZone = 0.3f;
// A jump's flight is followed this many physics steps at most.
constexpr int kFlightSteps = 250;
// The feet's corners that may land on a lip: a little inside the body's half width.
constexpr float kFootHalfWidth = 0.35f;

}  // namespace

void Enemy::BuildTemplate(GameObject& root) {
  Enemy& e = BuildFighter<Enemy>(root);
  e.attackRate = kTemplateAttackRate;
  GameObject& probe = root.engine().CreateObject("ObtacleBeforeCheck", e.childs ? e.childs : &root.transform());
  probe.transform().SetLocalPosition({kObstacleProbeAt.x, kObstacleProbeAt.y, 0});
  e.obtacleBeforeCheckTf = &probe.transform();
}

// ---- creation and tuning ---------------------------------------------------------------

void Enemy::Awake() {
  Character::Awake();
  characterState = CharacterState::Idle;
  entityType_ = EntityType::Enemy;
  idleTimeMax = MatchRandom::Bots().Range(0.5f, 1.0f);
  // Bots made one after another fire their first skills at staggered times.
  timeSkill = static_cast<float>(isMenu ? Config::GetFakeTimeSkill() : Config::GetFakeTimeSkillInGame());
  if (isMenu) characterSkill = BotCoin() ? CharacterSkill::Rasengan : CharacterSkill::Kame;
  nearestAttackBot.reserve(4);
  downHits_.reserve(16);
  sideHits_.reserve(16);
  if (!colliderCheck && childs) colliderCheck = &ColliderCheck::Build(*this, *childs);
}

void Enemy::InitInfo(const std::string& _skinName, const std::string& _charName, bool first, const Sprite* flag) {
  Character::InitInfo(_skinName, _charName, first, flag);
  InitDataAI();
  Play(idle_anim(), true);
  if (Rigidbody2D* body = rb2D()) body->SetVelocity({0, 0});
  targetVel = {0, 0};
}

void Enemy::InitDataAI() {
  levelBot = PlayerData::instance().GetLevelBotFromPlayerRp();
  const DataAI* found = GameData::instance ? GameData::instance->GetDatAI(static_cast<BotAIType>(levelBot - 1)) : nullptr;
  if (!found) {
    Log::Error("Enemy: no bot data for level " + std::to_string(levelBot));
    return;
  }
  const DataAI& d = *found;
  const RemoteConfigController& r = RemoteConfigController::instance();
  const float scale = r.enemyScaleAI;
  findPlayer = BotRoll((r.findPlayerRateBase + d.findPlayerRate) * scale);
  BotRoll(0);  // the attack-player draw: its flag follows findPlayer
  attackPlayer = findPlayer;
  attackBot = BotRoll((r.attackBotRateBase + d.attackBotRate) * scale);
  avoidTrapLava = BotRoll((r.avoidTrapLavaRateBase + d.avoidTrapLavaRate) * scale);
  avoidDieLayer = BotRoll((r.avoidDieLayerRateBase + d.avoidDieLayerRate) * scale);
  bonusHp = (r.hpBonusRateBase + d.hpBonusRate) * scale;
  bonusAtk = (r.atkBonusRateBase + d.atkBonusRate) * scale;
  // A bonus of -100 % or less would make a bot born dead or healing with its blows.
  hp = currentHp = std::max(1, BonusStat(bonusHp, StatUtil::GetCurHp()));
  currentAtk = std::max(0, BonusStat(bonusAtk, StatUtil::GetCurAtk()));
  haveSkill = BotRoll((r.haveSkillRateBase + d.haveSkillRate) * scale);
  if (haveSkill || isMenu)
    characterSkill = BotCoin() ? CharacterSkill::Kame : CharacterSkill::Rasengan;
  else
    characterSkill = CharacterSkill::None;
  haveWeapon = BotRoll((r.haveWeaponRateBase + d.haveWeaponRate) * scale);
  if ((haveWeapon || isMenu) && !ItemUtil::canFallingWeapons.empty())
    hasItemType =
        ItemUtil::canFallingWeapons[size_t(MatchRandom::Bots().Range(0, int(ItemUtil::canFallingWeapons.size())))];
  findWeapon = BotRoll((r.findWeaponRateBase + d.findWeaponRate) * scale);
  findHpItem = BotRoll((r.findHpItemRateBase + d.findHpItemRateBase) * scale);
}

void Enemy::FocusPlayer(bool _findPlayer, bool _attackBot) {
  targetAttack = nullptr;
  targetInView = nullptr;
  attackPlayer = true;
  findPlayer = _findPlayer;
  attackBot = _attackBot;
}

// ---- queries -----------------------------------------------------------------------------

bool Enemy::InReach(const Character& a, const Character& b) {
  const Vector2 pa = ReachRoot(a), pb = ReachRoot(b);
  return std::abs(pa.x - pb.x) <= a.attackRange && std::abs(pa.y - pb.y) < 1.1f;
}

int Enemy::BonusStat(float bonusPercent, int base) {
  return static_cast<int>(std::lrint((1.0f + bonusPercent * 0.01f) * static_cast<float>(base)));
}

bool Enemy::LowOnHealth() const { return currentHp < Mathf::RoundToInt(static_cast<float>(hp) * 0.3f); }

Item* Enemy::NearestRestingItem(bool health) const {
  // Found, not required, here and below: a bot may be placed before its match controller.
  GameManager* gm = GameManager::instance();
  if (!gm) return nullptr;
  const Vector2 at = transform().position().xy();
  Item* best = nullptr;
  float bestDistance = Mathf::kMaxValue;
  for (Item* it : health ? gm->items : gm->weaponItems) {
    if (!it->isLive || !it->isIdle) continue;
    if (health ? !ItemUtil::IsHealthItem(it->itemType) : !ItemUtil::IsWeaponItem(it->itemType) || !BotMayTake(it->itemType))
      continue;
    const float d = Vector2::Distance(at, it->transform().position().xy());
    if (d < bestDistance) {  // ties keep the earlier item
      bestDistance = d;
      best = it;
    }
  }
  return best;
}

// ---- the steps ---------------------------------------------------------------------------

void Enemy::Update() {
  ShowHpCanvasPos();
  ShowHat();
  if (!ConditionUpdate()) return;
  Character::Update();
}

void Enemy::FixedUpdate() {
  GameManager* gm = GameManager::instance();
  if (gm && gm->gameState == GameState::None && IsOnGround()) {
    // Stand still through the countdown.
    constexpr float kTiny = std::numeric_limits<float>::denorm_min();
    if (std::abs(targetVel.x) > kTiny || std::abs(targetVel.y) > kTiny) targetVel = {0, 0};
    if (Rigidbody2D* body = rb2D()) {
      const Vector2 v = body->velocity();
      if (std::abs(v.x) > kTiny || std::abs(v.y) > kTiny) body->SetVelocity({0, 0});
    }
  }
  if (!ConditionUpdate()) return;
  intent_ = {};
  const bool wasJumping = characterState == CharacterState::OnJumping;
  Think();
  Drive(intent_);  // knockback, walking, take-off, landing and the requests, as for the player
  if (wasJumping && characterState == CharacterState::Idle) idleTimeMax = MatchRandom::Bots().Range(0.2f, 0.5f);
  Character::FixedUpdate();
}

void Enemy::Think() {
  if (InStun()) return;  // the shared step applies the knockback
  if (offAI || Config::PauseGame) return;
  RefreshTargets();
  DodgeTrapLava();
  AvoidHoles();
  FetchItems();
  DropDeadTargets();
  if (characterState == CharacterState::Idle) avoidingDieLayer = false;
  DecideAttack();
  // A jump, a blow or a skill asked for this step changes the state: nothing more to do.
  if (intent_.jump || intent_.attack || intent_.skill != CharacterSkill::None) return;
  switch (characterState) {
    case CharacterState::StartJump:
      if (moveInJump) Walk(Facing());  // it keeps going while it crouches, as a held stick does
      break;
    case CharacterState::Idle: IdleStep(); break;
    case CharacterState::Move: WalkingStep(); break;
    case CharacterState::OnJumping: JumpingStep(); break;
    default: break;  // attacks hang, dive and kick in the shared step
  }
}

void Enemy::RefreshTargets() {
  Character* player = PlayerOfMatch();
  const bool playerAlive = player && player->IsLive();
  if (findPlayer && playerAlive) targetInView = player;
  Character* held = targetAttack.Get();
  if (held && held->IsLive()) return;
  const bool playerInReach = attackPlayer && playerAlive && InReach(*this, *player);
  // A bot that hunts the player, or fights nobody else, strikes it first. One that fights
  // the bots and does not hunt the player takes it as one more fighter in reach: else every
  // bot near the player would turn on it, and a level where nobody hunts the player would
  // still mob it.
  if (playerInReach && (findPlayer || !attackBot)) {
    targetAttack = player;
    return;
  }
  if (!attackBot || (findPlayer && playerAlive)) return;
  GameManager* gm = GameManager::instance();
  if (!gm) return;
  nearestAttackBot.clear();
  if (playerInReach) nearestAttackBot.push_back(player);
  for (MatchFighter* f : gm->characters) {
    if (f == this || f->entityType() != EntityType::Enemy) continue;
    auto* other = static_cast<Character*>(f);  // every fighter of the match is a Character
    if (InReach(*this, *other)) nearestAttackBot.push_back(other);
  }
  if (!nearestAttackBot.empty())
    targetAttack = nearestAttackBot[size_t(MatchRandom::Bots().Range(0, int(nearestAttackBot.size())))];
}

void Enemy::DodgeTrapLava() {
  if (targetAttack || targetInView || !avoidTrapLava || !IsOnGround()) return;
  if (characterState != CharacterState::Idle && characterState != CharacterState::Move) return;
  const Vector2 from = transform().position().xy() - Vector2{0, kRayDrop};
  RaycastHit2D hit = Physics2D::Raycast(from, {0, -1});
  if (!hit) return;
  const GameObject& o = hit.collider->gameObject();
  if (!o.CompareTag("Trap") && !o.CompareTag("Lava")) return;
  // Against a wall the jump would come down on the same spot: it turns and jumps away.
  if (BlockedAtHeadHeight()) Flip();
  Jump(true, true);
}

void Enemy::AvoidHoles() {
  if (!avoidDieLayer || avoidingDieLayer) return;
  if (characterState != CharacterState::StartJump && characterState != CharacterState::OnJumping) return;
  const Vector2 from = transform().position().xy() - Vector2{0, kRayDrop};
  Physics2D::RaycastAll(from, {0, -1}, Mathf::kInfinity, Physics2D::kAllLayers, downHits_);
  bool ground = false;
  const RaycastHit2D* die = nullptr;
  for (const RaycastHit2D& h : downHits_) {
    const GameObject& o = h.collider->gameObject();
    if (o.CompareTag("Ground")) ground = true;
    if (o.CompareTag("Die")) die = &h;
  }
  if (ground || !die) return;
  // Over a hole: keep going when this jump comes down on the far side. (The ground runs
  // down to the die layer on both sides of every hole, so a look along the die layer would
  // always find some.)
  Rigidbody2D* body = rb2D();
  Vector2 vel = body ? body->velocity() : Vector2{};
  if (characterState == CharacterState::StartJump || startJump2) vel.y = curJumpForce;
  const bool second = hasDoubleJump && jumpCnt <= 1;
  if (FlightLands(transform().position().xy(), vel, Facing(), second)) return;
  if (!FlightLands(transform().position().xy(), vel, -Facing(), second)) return;  // lost either way: no dithering
  Flip();
  avoidingDieLayer = true;
}

bool Enemy::FlightLands(Vector2 at, Vector2 vel, float direction, bool secondJump) const {
  const Rigidbody2D* body = rb2D();
  const float g = Physics2D::gravity().y * (body ? body->gravityScale() : FighterMotion::kGravityScale);
  const float dt = Time::FixedDeltaTime() > 0 ? Time::FixedDeltaTime() : 0.02f;
  const int solid = LayerMask::Of(PhysicsLayer::kGround) | LayerMask::Of(PhysicsLayer::kWall) |
                    LayerMask::Of(PhysicsLayer::kHazard);
  const int landing = solid | LayerMask::Of(PhysicsLayer::kDie);
  for (int i = 0; i < kFlightSteps; ++i) {
    if (secondJump && vel.y < 6) {  // the bot's own rule for its second jump
      vel.y = jumpForce2;
      secondJump = false;
    }
    vel.y += g * dt;
    float dx = direction * speedMoveInAir * dt;
    // Something solid at body height ahead stops the forward drift, as in the shared step.
    if (Physics2D::Raycast(at + Vector2{0, 0.5f}, {direction, 0}, std::abs(dx) + kBodyHalfWidth, solid)) dx = 0;
    const float dy = vel.y * dt;
    if (dy < 0) {
      for (float side : {-kFootHalfWidth, kFootHalfWidth}) {
        RaycastHit2D hit = Physics2D::Raycast({at.x + dx + side, at.y}, {0, -1}, -dy + 0.05f, landing);
        if (hit) return !hit.collider->gameObject().CompareTag("Die");
      }
    }
    at += Vector2{dx, dy};
  }
  return false;
}

bool Enemy::HoleAhead() const {
  const Vector2 at = transform().position().xy();
  RaycastHit2D hit = Physics2D::Raycast({at.x + Facing() * kLedgeProbeAhead, at.y + 0.3f}, {0, -1}, Mathf::kInfinity,
                                        groundLm | LayerMask::Of(PhysicsLayer::kDie));
  return hit && hit.collider->gameObject().CompareTag("Die");
}

void Enemy::JumpOrTurnAtHole() {
  if (avoidDieLayer && !FlightLands(transform().position().xy(), {0, jumpForce}, Facing(), true)) {
    Walk(-Facing());
    turnedAway_ = kTurnAwaySeconds;
    return;
  }
  Jump(true, true);
}

void Enemy::FetchItems() {
  const bool low = LowOnHealth();
  if (Item* it = itemTaget.Get()) {
    if (!it->isLive || (!low && ItemUtil::IsHealthItem(it->itemType)) ||
        (hasItemType != ItemType::None && ItemUtil::IsWeaponItem(it->itemType)))
      itemTaget = nullptr;
  }
  if (low && findHpItem) {
    if (Item* best = NearestRestingItem(true)) itemTaget = best;
  } else if (hasItemType == ItemType::None && findWeapon) {
    if (Item* best = NearestRestingItem(false)) itemTaget = best;
  }
}

void Enemy::DropDeadTargets() {
  GameManager* gm = GameManager::instance();
  const bool ended = gm && gm->gameState == GameState::End;
  if (Character* t = targetAttack.Get(); t && (!t->IsLive() || ended || !InReach(*this, *t))) targetAttack = nullptr;
  if (Character* t = targetInView.Get(); t && (!t->IsLive() || ended)) targetInView = nullptr;
  Character* player = PlayerOfMatch();
  if (!attackBot && !(player && player->IsLive())) attackBot = true;  // the player is gone: fight the others
}

void Enemy::DecideAttack() {
  if (!targetAttack && (!targetInView || !ItemUtil::IsGun(hasItemType))) {
    timeAttackCnt = Mathf::kMaxValue;  // the first blow at a new target comes at once
    return;
  }
  if (!doneAttack) return;
  const double sinceSkill = (DateTime::Now() - lastSkillDT).TotalSeconds();
  if (sinceSkill >= timeSkill && CanAction() && IsOnGround() && characterSkill != CharacterSkill::None) {
    if (isMenu && timeSkill < 5) timeSkill = 22;
    intent_.skill = characterSkill;
    return;
  }
  timeAttackCnt += Time::DeltaTime();
  // The breath between blows is there so the player can answer; once the player is out the
  // bots left fight it out without it, or the clock ends most such matches.
  const Character* player = PlayerOfMatch();
  const float rate = player && player->IsLive() ? attackRate : 0.0f;
  if (timeAttackCnt >= rate) {
    intent_.attack = true;
    timeAttackCnt = 0;
  }
}

void Enemy::IdleStep() {
  totalAttackOnAir = 0;
  jumpCnt = 0;
  idleTimeCnt += Time::DeltaTime();
  if (idleTimeCnt < idleTimeMax) return;
  idleTimeCnt = 0;
  if (targetAttack) return;  // a target in reach: stay and strike
  moveTimeMax = MatchRandom::Bots().Range(3.0f, 6.0f);
  startMove = true;
  NormalMove();  // the walk starts this step
}

void Enemy::ProbeAhead() {
  if (!obtacleBeforeCheckTf) return;
  std::array<Collider2D*, 8> found{};
  const int n = Physics2D::OverlapCircle(obtacleBeforeCheckTf->position().xy(), kProbeRadius, std::span<Collider2D*>(found));
  for (int i = 0; i < n; ++i) {
    const GameObject& o = found[size_t(i)]->gameObject();
    if (o.CompareTag("Ground") || o.CompareTag("Lava") || o.CompareTag("Trap"))
      hasObtaclesAtFace = true;
    else if (o.CompareTag("Jump"))
      hasJumpAtFace = true;
    else if (o.CompareTag("JumpFall"))
      hasJumpFallBeforeFace = true;
    else if (o.CompareTag("Wall") || o.CompareTag("Back"))
      hasWallAtFace = true;
    else if (o.CompareTag("Hole") && characterState != CharacterState::OnJumping)
      hasJumpAtFace = true;  // the area over a hole, which the front trigger probe also reports
  }
  // Something solid ahead higher than a step (a wall, a low platform's edge) cannot be
  // jumped: it is a wall to turn at, or the bot would walk into it for ever.
  if (BlockedAtHeadHeight()) hasWallAtFace = true;
}

void Enemy::WalkingStep() {
  moveTimeCnt += Time::DeltaTime();
  findItemCnt += Time::DeltaTime();
  if (turnedAway_ > 0) turnedAway_ -= Time::DeltaTime();
  ProbeAhead();
  if (hasJumpAtFace) ledgeJumpTime_ = kLedgeJumpWindow;
  if (hasWallAtFace) {
    Walk(-Facing());  // back the way it came
    turnedAway_ = kTurnAwaySeconds;
  } else if (hasJumpFallBeforeFace) {
    if (BotCoin())
      NormalMove();
    else
      Jump(true, false);
  } else if (ledgeJumpTime_ > 0) {
    // A jump marker stands over the lip: take off where the ground ends, as a player would,
    // so the jump carries over the hole rather than into it.
    ledgeJumpTime_ -= Time::DeltaTime();
    if (GroundAheadOfFeet()) {
      NormalMove();
    } else {
      ledgeJumpTime_ = 0;
      JumpOrTurnAtHole();
    }
  } else if (IsOnGround() && !GroundAheadOfFeet() && HoleAhead()) {
    JumpOrTurnAtHole();  // a lip without a marker
  } else if (hasObtaclesAtFace) {
    if (BotCoin())
      NormalMove();
    else
      Jump(true, !BotCoin());
  } else if (moveTimeCnt >= moveTimeMax) {
    moveTimeCnt = 0;
    if (BotCoin()) {
      moveTimeMax = MatchRandom::Bots().Range(3.0f, 6.0f);
      Walk(Facing());  // keeps walking (standing still would end the walk in the shared step)
    } else {
      idleTimeMax = MatchRandom::Bots().Range(0.5f, 1.0f);  // no walk request: the shared step stands it idle
    }
  } else {
    NormalMove();
  }
  hasObtaclesAtFace = hasJumpAtFace = hasJumpFallBeforeFace = hasWallAtFace = false;
}

bool Enemy::BlockedAtHeadHeight() const {
  const Vector2 at = transform().position().xy();
  for (float height : kHeadProbeHeights) {
    std::array<Collider2D*, 8> found{};
    const int n = Physics2D::OverlapCircle({at.x + Facing() * kObstacleAhead, at.y + height}, kProbeRadius,
                                           std::span<Collider2D*>(found));
    for (int i = 0; i < n; ++i) {
      const GameObject& o = found[size_t(i)]->gameObject();
      if (o.CompareTag("Ground") || o.CompareTag("Wall")) return true;
    }
  }
  return false;
}

bool Enemy::GroundAheadOfFeet() const {
  const Vector2 at = transform().position().xy();
  const Vector2 front{at.x + Facing() * kLedgeProbeAhead, at.y + 0.3f};
  return static_cast<bool>(Physics2D::Raycast(front, {0, -1}, 0.6f, groundLm));
}

void Enemy::NormalMove() {
  GameManager* gm = GameManager::instance();
  const float y = transform().position().y;
  if (Item* it = itemTaget.Get(); it && it->isLive && !(gm && gm->gameState == GameState::End)) {
    if (it->transform().position().y - y > 1 && findItemCnt < 0.2f) {
      if (IsOnGround()) Jump(true, true);
    } else {
      const float dx = it->transform().position().x - transform().position().x;
      Walk(std::abs(dx) > kHeadForDeadZone ? (dx > 0 ? 1.0f : -1.0f) : Facing());  // to the item
      if (findItemCnt >= 5) findItemCnt = 0;
    }
    return;
  }
  Character* goal = targetInView.Get();
  if (goal) {
    if (goal->transform().position().y - y > 1 && goal->IsOnGround()) {
      if (IsOnGround()) Jump(true, true);
      return;
    }
  } else {
    goal = NearestBotToFight();
  }
  // It heads for the fighter it watches, or the bot it would fight, unless it has just
  // turned away from a wall or a hole on the way.
  if (goal && turnedAway_ <= 0) {
    const float dx = goal->transform().position().x - transform().position().x;
    Walk(std::abs(dx) > kHeadForDeadZone ? (dx > 0 ? 1.0f : -1.0f) : Facing());
    startMove = false;
    return;
  }
  if (startMove) {
    Walk(BotCoin() ? -1.0f : 1.0f);
    startMove = false;
    return;
  }
  Walk(Facing());
}

Character* Enemy::NearestBotToFight() const {
  GameManager* gm = GameManager::instance();
  Character* player = PlayerOfMatch();
  if (!gm || !attackBot || (findPlayer && player && player->IsLive())) return nullptr;
  const Vector2 at = transform().position().xy();
  Character* best = nullptr;
  float bestDistance = Mathf::kMaxValue;
  for (MatchFighter* f : gm->characters) {
    if (f == this || f->entityType() != EntityType::Enemy || !f->IsLive()) continue;
    const float d = Vector2::Distance(at, f->transform().position().xy());
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<Character*>(f);  // every fighter of the match is a Character
    }
  }
  // The last bot standing has nobody left but the player: it goes for it rather than wait
  // out the clock.
  if (!best && attackPlayer && player && player->IsLive()) best = player;
  return best;
}

void Enemy::JumpingStep() {
  // The take-off and the landing are the shared step's; the bot adds the second jump and
  // steers forward.
  if (!startJump2 && hasDoubleJump && rb2D() && rb2D()->velocity().y < 6 && jumpCnt <= 1) {
    Jump(true, false);
    return;
  }
  if (!IsOnGround() && moveInJump) Walk(Facing());  // the shared step stops it at a wall
}

void Enemy::Jump(bool hasMoveX, bool secondJumpAllowed) {
  if (!doneAttack) return;
  moveInJump = hasMoveX;
  hasDoubleJump = secondJumpAllowed;
  intent_.jump = true;
  intent_.moveX = 0;
}

// ---- attacks -----------------------------------------------------------------------------

void Enemy::FaceTarget() {
  const Character* t = targetAttack.Get();
  if (!t) t = targetInView.Get();
  if (!t) return;
  const float x = transform().position().x, tx = t->transform().position().x;
  if ((x < tx && !facingRight) || (x > tx && facingRight)) Flip();
}

void Enemy::Attack() {
  FaceTarget();
  if (characterState == CharacterState::SkillAttack) Log::Debug("TTT Attack:" + playerName + " SkillAttack:True");
  CharacterState next = CharacterState::Attack;
  if (characterState == CharacterState::OnJumping) {
    prevCharState = CharacterState::OnJumping;
    next = MatchRandom::Bots().Range(0, 4) <= 2 ? CharacterState::HighAttack : CharacterState::AirAttack;
  }
  AssignState(next);
}

void Enemy::AttackSkill() {
  lastSkillDT = DateTime::Now();
  FaceTarget();
  doneAttack = false;
  Character::AttackSkill();
}

void Enemy::OnAirAttackLanded() {
  Character::OnAirAttackLanded();
  idleTimeCnt = MatchRandom::Bots().Range(0.5f, 1.0f);
}

void Enemy::OnGetHitAnimCompleteHandle(TrackEntry entry) {
  if (!IsLive() || !IsGetHitAnim(entry.animationName())) return;
  if (prevCharState != CharacterState::OnJumping || IsOnGround()) {
    AssignState(CharacterState::Idle);
    idleTimeMax = MatchRandom::Bots().Range(0.5f, 1.0f);
  } else {
    SetStateRaw(CharacterState::OnJumping);  // back to the jump it was hit in
  }
}

// ---- the front probe --------------------------------------------------------------------------

ColliderCheck& ColliderCheck::Build(Enemy& bot, Transform& visual) {
  GameObject& probe = bot.engine().CreateObject("ColliderCheck", &visual);
  probe.SetLayer(PhysicsLayer::kProbe);
  // Just ahead of the body (the art faces left at positive scale), knee to head high, so a
  // step in the way shows before the bot walks into it.
  probe.transform().SetLocalPosition({-0.55f, 1.1f, 0});
  auto& box = probe.AddComponent<BoxCollider2D>();
  box.SetSize({0.3f, 1.4f});
  box.SetTrigger(true);
  auto& check = probe.AddComponent<ColliderCheck>();
  check.entity = &bot;
  return check;
}

void ColliderCheck::OnTriggerEnter2D(Collider2D& other) {
  if (!entity) return;
  // No debug line per contact: like the feet probe, it meets tiles all the time.
  GameObject& o = other.gameObject();
  if (o.CompareTag("Ground"))
    entity->hasObtaclesAtFace = true;
  else if (o.CompareTag("Hole")) {
    if (entity->characterState != CharacterState::OnJumping) entity->hasJumpAtFace = true;
  } else if (o.CompareTag("Wall"))
    entity->hasWallAtFace = true;
}

}  // namespace tb
