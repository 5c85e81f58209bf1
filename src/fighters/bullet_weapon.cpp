/*
 * Carries a thrown weapon through the air and turns it back into a pickup. Setup arms it, aims it
 * with the AimProjectile it shares with bullets and gives it the pickup's look, while Update
 * switches gravity by its sideways speed. A hit on a fighter other than the thrower, the ground or
 * a wall ends the flight and leaves an item; the die layer leaves none. Each ending clears inited,
 * so Setup must run before the next throw.
 */
#include "fighters/bullet_weapon.h"

#include <cmath>

#include "common/object_pool.h"
#include "fighters/bullet.h"
#include "fighters/character.h"
#include "match/game_manager.h"
#include "match/item.h"
#include "platform/core/engine.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/sprite_renderer.h"
#include "progression/game_data.h"

namespace tb {

void BulletWeapon::Awake() { rb_ = GetComponent<Rigidbody2D>(); }

void BulletWeapon::Setup(Vector3 target, int _instanceId, int _damage, ItemType _itemType, bool isFaceR,
                         Character* _owner) {
  isLive = true;
  inited = true;
  instanceId = _instanceId;
  damage = _damage;
  itemType = _itemType;
  owner = _owner;
  isFaceRight = isFaceR;
  AimProjectile(transform(), rb_, target, speed);
  // Looks like the pickup it becomes again.
  if (GameData::instance) {
    if (const ItemSprite* info = GameData::instance->GetItemInfo(itemType)) {
      if (spriteRenderer) spriteRenderer->sprite = info->sp;
      transform().SetLocalScale({Item::kScale, Item::kScale, 1});
    }
  }
}

void BulletWeapon::Update() {
  if (!inited || !rb_) return;
  // Below 0.1 sideways the weapon counts as stopped and falls; at 0.1 or more it flies without
  // gravity.
  rb_->SetGravityScale(std::fabs(rb_->velocity().x) < 0.1f ? 5.0f : 0.0f);
}

void BulletWeapon::OnCollisionEnter2D(const Collision2D& collision) {
  GameObject& o = collision.gameObject();
  // Taken before Release, so the pickup's place does not depend on what happens to the released
  // object.
  Vector3 p = transform().position();
  if (o.CompareTag("Player") && isLive) {
    Character* victim = o.GetComponent<Character>();
    // Touching the thrower returns with isLive still set, so the weapon can still strike someone
    // else.
    if (!victim || victim->gameObject().GetInstanceID() == instanceId) return;
    inited = false;
    isLive = false;
    victim->AddHp(isFaceRight, -damage, false, owner.Get());
    victim->GenParticle("gun_tip4");
    victim->AttackedNormal(isFaceRight, 1, owner.Get(), true);
    Release();
    if (GameManager::instance()) GameManager::instance()->GenWeaponItem(p, itemType, 10);
  } else if (o.CompareTag("Die")) {
    inited = false;
    Release();  // the weapon is lost
  } else if (o.CompareTag("Ground") || o.CompareTag("Wall")) {
    inited = false;
    Release();
    if (GameManager::instance()) GameManager::instance()->GenWeaponItem(p, itemType, 10);
  }
}

void BulletWeapon::Release() {
  if (ObjectPool::Instance)
    ObjectPool::Instance->ReleaseObject(gameObject());
  else
    gameObject().SetActive(false);
}

}  // namespace tb
