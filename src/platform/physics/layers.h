#pragma once
// Physics layers: 32 named slots (GameObject::layer()) and the matrix saying which layers'
// colliders touch each other. The game's layers are fixed here; the matrix is process-wide,
// like a project setting, and starts with the game's rules (Physics2D::ResetLayerCollisions).

#include <initializer_list>
#include <string_view>

namespace tb {

// The game's layers. Arena tiles sit on Ground, Wall, Hazard (lava and traps) and Die;
// fighters' bodies on Fighter and their sensing triggers (feet, front) on Probe; the bots'
// navigation markers on Marker, which only probes meet.
namespace PhysicsLayer {
inline constexpr int kDefault = 0;
inline constexpr int kGround = 1;
inline constexpr int kWall = 2;
inline constexpr int kHazard = 3;
inline constexpr int kDie = 4;
inline constexpr int kFighter = 5;
inline constexpr int kPickup = 6;
inline constexpr int kBullet = 7;
inline constexpr int kThrownWeapon = 8;
inline constexpr int kProbe = 9;
inline constexpr int kMarker = 10;
inline constexpr int kCount = 32;
}  // namespace PhysicsLayer

class LayerMask {
 public:
  static constexpr int kNothing = 0;
  static constexpr int kEverything = -1;

  // The layer of that name, or -1 (names are case-sensitive: "Ground", "Fighter", ...).
  static int NameToLayer(std::string_view name);
  // The name of a layer, or "" for an unnamed or out-of-range one.
  static std::string_view LayerToName(int layer);
  // Bits of the named layers; an unknown name adds nothing and logs an error line.
  static int GetMask(std::initializer_list<std::string_view> names);
  template <class... Names>
  static int GetMask(std::string_view first, Names... rest) {
    return GetMask({first, std::string_view(rest)...});
  }
  static constexpr int Of(int layer) { return layer >= 0 && layer < 32 ? static_cast<int>(1u << layer) : 0; }
  static constexpr bool Contains(int mask, int layer) { return (mask & Of(layer)) != 0; }
};

namespace physics_detail {
// The matrix as bit rows: bit j of row i set when layers i and j collide. Changing it bumps
// the version so the world re-filters its live contacts.
const unsigned* CollisionRows();
unsigned CollisionVersion();
}  // namespace physics_detail

}  // namespace tb
