#include "match/game_manager.h"

#include <limits>

#include "common/event_dispatcher.h"
#include "common/object_pool.h"
#include "fighters/character.h"
#include "fighters/player.h"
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
  co_await WaitSeconds{0.5f};
  gm.AdoptPlacedFighters();
}
}  // namespace

void GameManager::Start() {
  if (!fullCharacter) StartRoutine(AdoptLater(*this));
}

void GameManager::AdoptPlacedFighters() {
  characters.clear();
  std::vector<Character*> found;
  engine().FindObjectsOfType<Character>(found);
  for (Character* c : found) characters.push_back(c);
  gameState = GameState::Playing;
}

void GameManager::GiveUp() {
  fakeDamage = true;
  gameState = GameState::End;
  EventDispatcherExtension::PostEvent(*this, EventID::EndGameByWin);
}

void GameManager::SlowMotionActionCharacters(Character* character, bool pause) {
  for (Character* c : characters) {
    if (c == character) continue;
    c->SlowMotionAction(pause);
    if (Rigidbody2D* rb = c->rb2D()) rb->SetGravityScale(pause ? 0.0f : 10.0f);
  }
  Config::PauseBySkill = pause;
}

Character* GameManager::NearestChar(const Character* character, bool faceRight) const {
  Character* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  Vector2 from = character->transform().position().xy();
  for (Character* c : characters) {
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
  std::erase(weaponItems, it);
  std::erase(items, it);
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
  Character* const* dead = std::any_cast<Character*>(&param);
  if (!dead || !*dead) return;
  Character* c = *dead;
  std::erase(characters, c);
  if (gameState == GameState::End) return;
  if (c->isPlayer() && Player::instance == c) Player::instance = nullptr;
  if (characters.size() <= 1) {
    fakeDamage = true;
    gameState = GameState::End;
    EventDispatcherExtension::PostEvent(*this, EventID::EndGameByWin);
    return;
  }
  if (c->isPlayer()) isPlayerDie = true;
}

void GameManager::CharacterOutScreenEvent(Component*, const std::any& param) {
  Character* const* gone = std::any_cast<Character*>(&param);
  if (!gone || !*gone) return;
  std::erase(characters, *gone);  // never keep a fighter whose object is going away
  engine().Destroy((*gone)->gameObject());
}

void GameManager::StartGameEvent(Component*, const std::any&) { gameState = GameState::Playing; }

void GameManager::EndGameByEndTimeEvent(Component*, const std::any&) {
  fakeDamage = true;
  gameState = GameState::End;
}

}  // namespace tb
