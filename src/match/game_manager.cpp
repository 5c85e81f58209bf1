#include "match/game_manager.h"

#include <limits>

#include "common/event_dispatcher.h"
#include "common/object_pool.h"
#include "match/item.h"
#include "common/config.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/core/engine.h"

namespace tb {

void GameManager::Awake() {
  instance = this;
  characters.clear();
}

void GameManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void GameManager::OnEnable() {
  EventDispatcherExtension::RegisterListener(*this, EventID::CharacterDied, EventHandler::Bind(this, &GameManager::CharacterDieEvent));
  EventDispatcherExtension::RegisterListener(*this, EventID::CharacterOutScreen, EventHandler::Bind(this, &GameManager::CharacterOutScreenEvent));
  EventDispatcherExtension::RegisterListener(*this, EventID::StartGame, EventHandler::Bind(this, &GameManager::StartGameEvent));
  EventDispatcherExtension::RegisterListener(*this, EventID::EndGameByEndTime, EventHandler::Bind(this, &GameManager::EndGameByEndTimeEvent));
}

void GameManager::OnDisable() {
  EventDispatcherExtension::RemoveListener(*this, EventID::CharacterDied, EventHandler::Bind(this, &GameManager::CharacterDieEvent));
  EventDispatcherExtension::RemoveListener(*this, EventID::CharacterOutScreen, EventHandler::Bind(this, &GameManager::CharacterOutScreenEvent));
  EventDispatcherExtension::RemoveListener(*this, EventID::StartGame, EventHandler::Bind(this, &GameManager::StartGameEvent));
  EventDispatcherExtension::RemoveListener(*this, EventID::EndGameByEndTime, EventHandler::Bind(this, &GameManager::EndGameByEndTimeEvent));
}

namespace {
Routine AdoptLater(GameManager& gm) {
  co_await WaitSeconds(0.5f);
  gm.AdoptPlacedFighters();
}
}  // namespace

void GameManager::Start() {
  if (!fullCharacter) StartRoutine(AdoptLater(*this));
}

void GameManager::AdoptPlacedFighters() {
  characters.clear();
  std::vector<MatchFighter*> found;
  engine().FindObjectsOfType<MatchFighter>(found);
  for (MatchFighter* c : found) characters.push_back(c);
  gameState = GameState::Playing;
}

void GameManager::GiveUp() {
  fakeDamage = true;
  gameState = GameState::End;
  EventDispatcherExtension::PostEvent(*this, EventID::EndGameByWin);
}

void GameManager::SlowMotionActionCharacters(MatchFighter* character, bool pause) {
  for (MatchFighter* c : characters) {
    if (c == character) continue;
    c->SlowMotionAction(pause);
  }
  Config::PauseBySkill = pause;
}

MatchFighter* GameManager::NearestChar(const MatchFighter* character, bool faceRight) const {
  MatchFighter* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  Vector2 from = character->transform().position().xy();
  for (MatchFighter* c : characters) {
    if (c == character) continue;
    Vector2 to = c->transform().position().xy();
    float d = Vector2::Distance(from, to);
    bool onSide = faceRight ? to.x > from.x : to.x < from.x;
    if (d < bestDistance && onSide) {
      bestDistance = d;
      best = c;
    }
  }
  return best;
}

void GameManager::RemoveItem(Item* it) {
  weaponItems.erase(it);
  items.erase(it);
}

void GameManager::GenWeaponItem(Vector3 pos, ItemType itemType, float gravity) {
  const Template* pickup = Item::TemplateFor(itemType);
  if (!pickup || !ObjectPool::Instance) return;
  GameObject& made = ObjectPool::Instance->GetObject(*pickup, pos);
  if (Item* item = made.GetComponent<Item>()) {
    item->Init(itemType, gravity);
    weaponItems.push_back(item);
  }
}

void GameManager::CharacterDieEvent(Component*, const std::any& param) {
  MatchFighter* const* dead = std::any_cast<MatchFighter*>(&param);
  if (!dead || !*dead) return;
  MatchFighter* c = *dead;
  characters.erase(c);
  if (gameState == GameState::End) return;
  if (c->entityType() == EntityType::Player) MatchFighter::ClearPlayerFighter(c);
  if (characters.size() <= 1) {
    fakeDamage = true;
    gameState = GameState::End;
    EventDispatcherExtension::PostEvent(*this, EventID::EndGameByWin);
    return;
  }
  if (c->entityType() == EntityType::Player) isPlayerDie = true;
}

void GameManager::CharacterOutScreenEvent(Component*, const std::any& param) {
  MatchFighter* const* gone = std::any_cast<MatchFighter*>(&param);
  if (!gone || !*gone) return;
  characters.erase(*gone);
  engine().Destroy((*gone)->gameObject());
}

void GameManager::StartGameEvent(Component*, const std::any&) { gameState = GameState::Playing; }

void GameManager::EndGameByEndTimeEvent(Component*, const std::any&) {
  fakeDamage = true;
  gameState = GameState::End;
}

}  // namespace tb
