#pragma once
// Item: a pickup lying or falling in the arena — apples, golden apples, coins, weapons and
// the advertisement weapons. Pooled; Init prepares one taken from the pool. Every pickup
// kind has a template registered as "Items/<kind>" (ItemSprite's template name).

#include <vector>

#include "common/enums.h"
#include "platform/core/component.h"
#include "platform/physics/physics_2d.h"

namespace tb {

class BoxCollider2D;
class Rigidbody2D;
class SpriteRenderer;
class Text;
class Template;

class Item final : public Component {
 public:
  // Every pickup template's root scale; thrown weapons copy it to look like the pickup.
  static constexpr float kScale = 1.0f;

  ItemType itemType = ItemType::None;
  BoxCollider2D* mCollider2D = nullptr;
  Rigidbody2D* mRb2D = nullptr;
  SpriteRenderer* spriteRenderer = nullptr;
  int CoinValue = 0;
  bool isLive = false;
  bool isIdle = false;
  Text* adText = nullptr;

  void Init(ItemType _itemType, float gravity);
  // Leaves the match: not live, out of the match lists, back to the pool.
  void DestroyItem();
  // The advertisement hint for a second.
  void ShowText();

  void Awake() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;

  // The pickup template of a kind ("Items/Apple"), made on first use; null for None.
  static const Template* TemplateFor(ItemType type);

 private:
  std::vector<RaycastHit2D> hits_;
  RoutineHandle textRoutine_;
};

}  // namespace tb
