#include "bots/enemy.h"

#include <algorithm>
#include <cmath>

#include "common/config.h"
#include "fighters/player.h"
#include "match/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/box_collider_2d.h"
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
bool BotRoll(float chance) { return Random::Range(0.0f, 100.0f) < chance; }

// The player's stat raised by `bonus` percent, in single precision, halves to even.
int BotStat(float bonus, int base) { return static_cast<int>(std::lrint((1.0f + bonus * 0.01f) * static_cast<float>(base))); }

}  // namespace

void Enemy::Awake() {
  Character::Awake();
  entityType_ = EntityType::Enemy;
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
  hp = currentHp = std::max(1, BotStat(bonusHp, StatUtil::GetCurHp()));
  currentAtk = std::max(0, BotStat(bonusAtk, StatUtil::GetCurAtk()));
  haveSkill = BotRoll((r.haveSkillRateBase + d.haveSkillRate) * scale);
  characterSkill = haveSkill ? (Random::Range(0, 2) == 1 ? CharacterSkill::Kame : CharacterSkill::Rasengan)
                             : CharacterSkill::None;
  haveWeapon = BotRoll((r.haveWeaponRateBase + d.haveWeaponRate) * scale);
  if (haveWeapon && !ItemUtil::canFallingWeapons.empty())
    hasItemType = ItemUtil::canFallingWeapons[size_t(Random::Range(0, int(ItemUtil::canFallingWeapons.size())))];
  findWeapon = BotRoll((r.findWeaponRateBase + d.findWeaponRate) * scale);
  findHpItem = BotRoll((r.findHpItemRateBase + d.findHpItemRateBase) * scale);
}

void Enemy::FocusPlayer(bool _findPlayer, bool _attackBot) {
  targetChar = nullptr;
  targetAttackChar = nullptr;
  attackPlayer = true;
  findPlayer = _findPlayer;
  attackBot = _attackBot;
  if (findPlayer) targetChar = Player::instance();
}

void Enemy::Update() {
  ShowHpCanvasPos();
  ShowHat();
  if (!ConditionUpdate()) return;
  Character::Update();
  UpdateIdleTime();
}

Character* Enemy::VictimInReach() const {
  GameManager* gm = GameManager::instance;
  if (!gm) return nullptr;
  const Vector2 at = transform().position().xy();
  Character* best = nullptr;
  float bestDistance = reach;
  for (MatchFighter* f : gm->characters) {
    auto* c = dynamic_cast<Character*>(f);
    if (!c || c == this || !c->IsLive()) continue;
    if (c->isPlayer() ? !attackPlayer : !attackBot) continue;
    const float d = Vector2::Distance(at, c->transform().position().xy());
    if (d < bestDistance) {
      bestDistance = d;
      best = c;
    }
  }
  return best;
}

void Enemy::FixedUpdate() {
  if (!ConditionUpdate()) return;
  FighterIntent intent;  // it never walks or jumps yet
  GameManager* gm = GameManager::instance;
  if (gm && gm->gameState == GameState::Playing && !Config::PauseGame && characterState == CharacterState::Idle &&
      IsOnGround()) {
    if (Character* victim = VictimInReach()) {
      const float dx = victim->transform().position().x - transform().position().x;
      if (dx != 0 && (dx > 0) != facingRight) Flip();
      if (idleTime_ >= idleTimeMax + patience) {
        idleTime_ = 0;
        targetAttackChar = victim;
        intent.attack = true;
      }
    }
  }
  Drive(intent);
  Character::FixedUpdate();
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
