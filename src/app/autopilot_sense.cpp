/*
 * Answers the autopilot's questions about its surroundings without changing anything: whether the
 * next stride is dangerous, and which pickup is worth walking to. The hazard test casts a single
 * ray, while the two searches first check whether the fighter needs the pickup and then scan the
 * game manager's lists for the nearest match, returning null if there is none.
 */
#include "app/autopilot_sense.h"

#include "fighters/player.h"
#include "match/game_manager.h"
#include "match/item.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_2d.h"
#include "progression/item_util.h"

namespace tb::AutopilotSense {

bool HazardAhead(const Player& p, float direction) {
  // In the air there is no next step to judge, so the answer is no.
  if (!p.IsOnGround()) return false;
  const Vector2 at = p.transform().position().xy();
  // One stride ahead, from knee height down past a step of one tile.
  constexpr int kSolid = LayerMask::Of(PhysicsLayer::kGround) | LayerMask::Of(PhysicsLayer::kWall) |
                         LayerMask::Of(PhysicsLayer::kHazard) | LayerMask::Of(PhysicsLayer::kDie);
  // The ray starts 0.5 above the fighter's position and ends 2.0 below it, so a floor 1 unit down
  // counts as a landing and one 3 units down as a hole.
  RaycastHit2D hit = Physics2D::Raycast({at.x + direction * 1.2f, at.y + 0.5f}, {0, -1}, 2.5f, kSolid);
  if (!hit) return true;  // nothing to land on: a hole
  const GameObject& o = hit.collider->gameObject();
  return o.CompareTag("Lava") || o.CompareTag("Trap") || o.CompareTag("Die");
}

const Item* HealthItemToFetch(const GameManager& gm, const Player& p) {
  // At 39 of 100 health the search runs; at 40 it does not.
  if (static_cast<float>(p.currentHp) >= kFetchHealthBelow * static_cast<float>(p.hp)) return nullptr;
  const Vector2 at = p.transform().position().xy();
  const Item* best = nullptr;
  float bestDistance = Mathf::kMaxValue;
  for (const Item* it : gm.items) {
    if (!it->isLive || !it->isIdle || !ItemUtil::IsHealthItem(it->itemType)) continue;
    const float d = Vector2::Distance(at, it->transform().position().xy());
    if (d < bestDistance) {
      bestDistance = d;
      best = it;
    }
  }
  return best;
}

const Item* AdWeaponToFetch(const GameManager& gm, const Player& p) {
  if (p.hasItemType != ItemType::None) return nullptr;
  const Vector2 at = p.transform().position().xy();
  const Item* best = nullptr;
  float bestDistance = Mathf::kMaxValue;
  for (const Item* it : gm.weaponItems) {
    if (!it->isLive || !ItemUtil::IsWeaponAd(it->itemType)) continue;  // it hangs, never lands
    const float d = Vector2::Distance(at, it->transform().position().xy());
    if (d < bestDistance) {
      bestDistance = d;
      best = it;
    }
  }
  return best;
}

}  // namespace tb::AutopilotSense
