#pragma once
// Physics2D: queries against the colliders of the current engine's world, and the world's
// settings. Queries see colliders where the last step (or SyncTransforms) left them; a
// collider enabled since then is seen where it was made.
//
// Results are deterministic: overlaps come in the colliders' creation order, ray hits by
// distance (ties in creation order). A collider made of several shapes is reported once.
// Triggers are hit unless queriesHitTriggers is false; a ray starting inside a collider
// hits it at distance 0 with the normal against the ray, unless queriesStartInColliders
// is false. No query allocates except to grow a caller's vector. Not allowed during a step.

#include <span>
#include <vector>

#include "platform/core/math.h"

namespace tb {

class Collider2D;
class Rigidbody2D;
class Transform;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point;
  Vector2 normal;
  float distance = 0;
  float fraction = 0;  // of the cast length

  explicit operator bool() const { return collider != nullptr; }
  Transform* transform() const;
  Rigidbody2D* rigidbody() const;
};

class Physics2D {
 public:
  static constexpr int kAllLayers = -1;
  // Rays "without limit" stop here.
  static constexpr float kMaxRayDistance = 10000;

  static inline bool queriesHitTriggers = true;
  static inline bool queriesStartInColliders = true;

  static Vector2 gravity();
  static void SetGravity(Vector2 gravity);

  // Overlaps: the first collider, at most results.size() into a caller buffer (returns the
  // count), or every collider into `results` (cleared first).
  static Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask = kAllLayers);
  static int OverlapCircle(Vector2 center, float radius, std::span<Collider2D*> results,
                           int layerMask = kAllLayers);
  static void OverlapCircleAll(Vector2 center, float radius, int layerMask, std::vector<Collider2D*>& results);
  // Boxes of `size` around `center`, turned by `angle` degrees.
  static Collider2D* OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask = kAllLayers);
  static int OverlapBox(Vector2 center, Vector2 size, float angle, std::span<Collider2D*> results,
                        int layerMask = kAllLayers);
  static void OverlapBoxAll(Vector2 center, Vector2 size, float angle, int layerMask,
                            std::vector<Collider2D*>& results);
  static Collider2D* OverlapPoint(Vector2 point, int layerMask = kAllLayers);

  // Rays: `direction` need not be unit length (a zero direction hits nothing); `distance`
  // is in world units, kInfinity for no limit.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Mathf::kInfinity,
                              int layerMask = kAllLayers);
  static int Raycast(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results,
                     float distance = Mathf::kInfinity, int layerMask = kAllLayers);
  static void RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask,
                         std::vector<RaycastHit2D>& results);

  // Moves bodies and static colliders to where their transforms are now.
  static void SyncTransforms();

  // The layer collision matrix (process-wide).
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  // Bits of the layers that `layer` collides with.
  static int GetLayerCollisionMask(int layer);
  // Back to the game's rules (see layers.h).
  static void ResetLayerCollisions();
};

}  // namespace tb
