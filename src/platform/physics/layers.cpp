/*
 * Holds the table of layer names and the process-wide collision matrix, one 32-bit row per layer.
 * Name lookups only read the fixed table; the Physics2D calls go through one shared Matrix, built
 * with the game's rules on first use. Changes raise its version, which CollisionVersion hands out
 * beside the rows.
 */
#include "platform/physics/layers.h"

#include <array>
#include <string>

#include "platform/core/log.h"
#include "platform/physics/physics_2d.h"

namespace tb {
namespace {

constexpr std::array<std::string_view, PhysicsLayer::kCount> kNames = {
    "Default", "Ground", "Wall",  "Hazard", "Die",    "Fighter", "Pickup", "Bullet",
    "ThrownWeapon", "Probe", "Marker"};

struct Matrix {
  std::array<unsigned, PhysicsLayer::kCount> rows{};
  unsigned version = 1;
  Matrix() { Reset(); }

  // Writes both halves so the matrix stays symmetric and either layer's row answers for the pair.
  void Set(int a, int b, bool collide) {
    if (collide) {
      rows[a] |= 1u << b;
      rows[b] |= 1u << a;
    } else {
      rows[a] &= ~(1u << b);
      rows[b] &= ~(1u << a);
    }
  }

  // Everything meets everything except the pairs the game keeps apart.
  void Reset() {
    // Pairs not cleared below keep colliding, so Default and the unnamed slots 11 to 31 meet every
    // layer.
    rows.fill(~0u);
    using namespace PhysicsLayer;
    // Fighters pass through each other; hits are found by queries.
    Set(kFighter, kFighter, false);
    // Probes sense the arena and the markers only.
    for (int l : {kFighter, kPickup, kBullet, kThrownWeapon, kProbe}) Set(kProbe, l, false);
    // Markers exist for probes (and queries) alone.
    for (int l : {kGround, kWall, kHazard, kDie, kFighter, kPickup, kBullet, kThrownWeapon, kMarker})
      Set(kMarker, l, false);
    // Loose objects ignore one another.
    for (int a : {kPickup, kBullet, kThrownWeapon})
      for (int b : {kPickup, kBullet, kThrownWeapon}) Set(a, b, false);
    ++version;
  }
};

Matrix& TheMatrix() {
  static Matrix m;
  return m;
}

bool ValidLayer(int l) { return l >= 0 && l < PhysicsLayer::kCount; }

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed slots hold empty names, so an empty query would otherwise match slot 11.
  if (name.empty()) return -1;
  for (int i = 0; i < PhysicsLayer::kCount; ++i)
    if (kNames[i] == name) return i;
  return -1;
}

std::string_view LayerMask::LayerToName(int layer) { return ValidLayer(layer) ? kNames[layer] : std::string_view(); }

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  // Ground and Wall, bits 1 and 2, give 6.
  int mask = 0;
  for (std::string_view n : names) {
    int l = NameToLayer(n);
    if (l < 0)
      Log::Error("LayerMask: unknown layer '" + std::string(n) + "'");
    else
      mask |= Of(l);
  }
  return mask;
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!ValidLayer(a) || !ValidLayer(b)) return;
  TheMatrix().Set(a, b, !ignore);
  // Set leaves the version alone, so it is raised here, even when the pair was already in that
  // state.
  ++TheMatrix().version;
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
  // An invalid layer counts as ignored with everything.
  if (!ValidLayer(a) || !ValidLayer(b)) return true;
  return (TheMatrix().rows[a] & (1u << b)) == 0;
}

int Physics2D::GetLayerCollisionMask(int layer) {
  return ValidLayer(layer) ? static_cast<int>(TheMatrix().rows[layer]) : 0;
}

void Physics2D::ResetLayerCollisions() { TheMatrix().Reset(); }

namespace physics_detail {
const unsigned* CollisionRows() { return TheMatrix().rows.data(); }
unsigned CollisionVersion() { return TheMatrix().version; }
}  // namespace physics_detail

}  // namespace tb
