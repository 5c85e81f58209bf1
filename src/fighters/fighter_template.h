#pragma once
// The fighter template: the body, probes, scene points, skeleton, hat and plate every
// fighter is made of. BuildFighter<T> makes them on a template's root and adds the fighter
// component T (Player, a bot, or a test fighter) wired to them.

#include "fighters/character.h"
#include "match/fighter_motion.h"
#include "platform/core/game_object.h"

namespace tb {

class ChargeGlow;

struct FighterParts {
  Rigidbody2D* body = nullptr;
  Collider2D* bodyCollider = nullptr;
  Transform* visual = nullptr;
  SkeletonAnimation* skeleton = nullptr;
  SkeletonAnimation* hat = nullptr;
  Transform* hitPoint = nullptr;
  Transform* swordPoint = nullptr;
  Transform* beforePoint = nullptr;
  Transform* kamePoint = nullptr;
  Transform* rasenganPoint = nullptr;
  Transform* attackRangeRoot = nullptr;
  CharUI* plate = nullptr;
  GameObject* groundProbe = nullptr;
  SkillEffect* skillEffect = nullptr;
  ChargeGlow* chargeGlow = nullptr;
};

namespace FighterTemplate {

inline constexpr const char* kSkeletonPath = "skeletons/fighter.json";
inline constexpr const char* kHatPath = "skeletons/hat.json";
inline constexpr float kGravityScale = FighterMotion::kGravityScale;
inline constexpr float kBodyWidth = FighterMotion::kBodyWidth;
inline constexpr float kBodyHeight = 2.1f;

// Everything but the fighter component; `root` is the template's root object.
FighterParts BuildParts(GameObject& root);
// Hands the parts and the template's tuning to the fighter.
void Wire(Character& c, const FighterParts& parts);

}  // namespace FighterTemplate

template <class T, class... Args>
T& BuildFighter(GameObject& root, Args&&... args) {
  FighterParts parts = FighterTemplate::BuildParts(root);
  T& c = root.AddComponent<T>(std::forward<Args>(args)...);
  FighterTemplate::Wire(c, parts);
  return c;
}

}  // namespace tb
