#pragma once
// SkeletonAnimation: a skeleton in the world. The component's transform places the
// skeleton's origin; a negative x scale mirrors it (the art faces left at positive scale).
// The AnimationSystem advances it every frame by the game delta times its time scale; the
// renderer draws it on its sorting layer like any other drawable.

#include <string_view>

#include "platform/anim/skeleton_host.h"
#include "platform/core/math.h"
#include "platform/render/drawable.h"

namespace tb {

class SkeletonAnimation final : public Drawable, public SkeletonHost {
 public:
  // Multiplies every colour the skeleton draws.
  Color color = Color::White();

  // Loads (through the process cache) and sets the skeleton; false when it cannot be loaded.
  bool Initialize(std::string_view path) { return HostInitialize(*this, path); }
  // Sets the skeleton; the data must outlive the component.
  void Initialize(const SkeletonData& data) { HostInitialize(*this, data); }

  // World position of a bone through this object's transform (z: the object's z); the
  // object's position when there is no such bone.
  Vector3 BoneWorldPosition(int bone) const;
  // False (out untouched) when there is no skeleton or no such bone.
  bool TryGetBoneWorldPosition(std::string_view name, Vector3& out) const;
  // Skeleton space to world.
  Matrix2D SkeletonToWorld() const;

  void Awake() override { HostAwake(*this); }
  void OnEnable() override { HostEnable(*this); }
  void OnDisable() override { HostDisable(*this); }
  void Draw(DrawContext& context) override;
  void Prepare(DrawContext& context) override;
};

}  // namespace tb
