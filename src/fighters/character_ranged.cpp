// Shots and throws: the gun branch of a "shoot" event and the release of a thrown weapon.

#include "common/event_dispatcher.h"
#include "common/object_pool.h"
#include "fighters/bullet.h"
#include "fighters/bullet_weapon.h"
#include "fighters/character.h"
#include "match/game_manager.h"
#include "match/map.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/core/engine.h"
#include "progression/item_util.h"

namespace tb {

// Counts the shot before looking for a muzzle, so a missing skeleton, prefab, pool or bone costs
// only the bullet: the count, the sound and the attack time still advance.
void Character::FireShot() {
  ++shootGunCnt;
  if (GameManager* gm = GameManager::instance()) gm->CountFight(GameManager::FightAct::Shot);
  const std::string& playing = CurrentAnimName();
  PlaySound(playing == attack_1_anim() || playing == air_kick_1_anim() ? AudioType::GunNormal : AudioType::GunCombo);

  Vector3 tip;
  ObjectPool* pool = ObjectPool::Instance;
  if (anim && bulletPf && pool && anim->TryGetBoneWorldPosition("gun_tip5", tip)) {
    // The bone's depth is dropped, so the shot starts at z 0.
    GameObject& shot = pool->GetObject(*bulletPf, {tip.x, tip.y, 0});
    if (Bullet* bullet = shot.GetComponent<Bullet>()) {
      // Aims one unit ahead at the muzzle's own height: a tip at x 4 gives 5 facing right and 3
      // facing left.
      Vector3 target{facingRight ? tip.x + 1 : tip.x - 1, tip.y, 0};
      // The damage depends on the gun in hand, so it has to be worked out before the block below
      // can empty the hand.
      int damage = ItemUtil::IsGunNormal(hasItemType) ? GetDmg(3) : GetDmg(6);
      bullet->Setup(target, gameObject().GetInstanceID(), damage, this);
    }
  }
  // A normal gun is used up after its tenth shot.
  if (ItemUtil::IsGunNormal(hasItemType) && shootGunCnt >= 10 && !fakeItem) {
    // The tenth call raises the count from 9 to 10 and lands here; starting again at 0 gives the
    // next gun its own ten. With fakeItem set, the gun stays and the count runs on.
    shootGunCnt = 0;
    hasItemType = ItemType::None;
    if (isPlayer()) EventDispatcherExtension::PostEvent<EventID::RemoveGun>(*this);
  }
  lastLightAttackDateTime = DateTime::Now();
}

// Without a skeleton, the hand bone or a weapon it returns before changing anything, so the
// fighter keeps what it holds.
void Character::ThrowWeapon() {
  Vector3 tip;
  if (!anim || !anim->TryGetBoneWorldPosition("gun_tip3", tip) || hasItemType == ItemType::None) return;
  Vector3 p = transform().position();
  Vector3 from{tip.x, tip.y, 0};
  if (Map* map = Map::instance()) {
    // The nearer check must come first, as it picks the start closest to the body. A fighter at x
    // 5 facing right throws from x 5 in this case and from x 6 in the next.
    if (map->HasTileBefore(facingRight, p, 1))
      from = {p.x, p.y + 1, 0};  // a wall right ahead: throw from above the head
    else if (map->HasTileBefore(facingRight, p, 2))
      from = {p.x + (facingRight ? 1.0f : -1.0f), p.y + 1, 0};
  }
  ObjectPool* pool = ObjectPool::Instance;
  if (pool && pool->bulletWeaponPf) {
    GameObject& thrown = pool->GetObject(*pool->bulletWeaponPf, from);
    if (BulletWeapon* weapon = thrown.GetComponent<BulletWeapon>()) {
      Vector3 target{facingRight ? tip.x + 1 : tip.x - 1, tip.y, 0};
      int damage = ItemUtil::IsWeaponNormal(hasItemType) ? GetDmg(3) : GetDmg(6);
      // The weapon's type goes along here, while hasItemType still holds it.
      weapon->Setup(target, gameObject().GetInstanceID(), damage, hasItemType, facingRight, this);
    }
  }
  if (GameManager* gm = GameManager::instance()) gm->CountFight(GameManager::FightAct::Throw);
  // Kept because the hand is emptied before the event goes out, yet the event depends on what was
  // thrown. The weapon is spent even when no pool could supply the flying object.
  ItemType thrownType = hasItemType;
  hasItemType = ItemType::None;
  if (ItemUtil::IsGun(thrownType) && isPlayer()) EventDispatcherExtension::PostEvent<EventID::RemoveGun>(*this);
}

}  // namespace tb
