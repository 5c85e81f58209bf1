#pragma once
// BulletWeapon: a thrown weapon in flight. Pooled (ObjectPool::bulletWeaponPf); flies
// straight until something stops it sideways, then drops; hurts the first other fighter it
// strikes and falls back into the arena as a pickup (except into the die layer).

#include "common/enums.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tb {

class Character;
class Rigidbody2D;
class SpriteRenderer;

class BulletWeapon final : public Component {
 public:
  float speed = 10;
  bool isFaceRight = false;
  bool isLive = false;
  int instanceId = 0;
  int damage = 0;
  SpriteRenderer* spriteRenderer = nullptr;
  ItemType itemType = ItemType::None;
  Ref<Character> owner;
  bool inited = false;

  void Setup(Vector3 target, int _instanceId, int _damage, ItemType _itemType, bool isFaceR, Character* _owner);

  void Awake() override;
  void Update() override;
  void OnCollisionEnter2D(const Collision2D& collision) override;

 private:
  void Release();
  Rigidbody2D* rb_ = nullptr;
};

}  // namespace tb
