#pragma once
// SkeletonGraphic: a skeleton drawn as a widget (the wardrobe's set pictures, the chest, the
// countdown banner). The skeleton's origin sits at the widget's pivot plus `offset`, and one
// skeleton unit spans `unitsToCanvas` canvas units; the widget's transform scales and turns
// it like any widget, and the graphic's colour and the canvas groups' alpha tint it.
//
// It animates by game time unless `unscaledTime` is set (pictures that keep moving while
// the game is paused, such as a popup over an advertisement's pause).

#include <string_view>

#include "platform/anim/skeleton_host.h"
#include "platform/ui/graphic.h"

namespace tb {

class SkeletonGraphic final : public Graphic, public SkeletonHost {
 public:
  // Canvas units per skeleton unit.
  float unitsToCanvas = 100;
  // Where the skeleton's origin sits, from the widget's pivot, in canvas units.
  Vector2 offset{};
  // Mirrors the picture (faces right instead of left).
  bool flipX = false;

  SkeletonGraphic() { raycastTarget = false; }

  bool Initialize(std::string_view path) { return HostInitialize(*this, path); }
  void Initialize(const SkeletonData& data) { HostInitialize(*this, data); }

  // Own space of the widget (canvas units, pivot at 0) from skeleton space.
  Matrix2D SkeletonToLocal() const;
  // A bone's position in the widget's own space; false when missing.
  bool TryGetBoneLocalPosition(std::string_view name, Vector2& out) const;

  bool unscaledTime() const { return unscaledTime_; }
  void SetUnscaledTime(bool unscaled);

  void Awake() override { HostAwake(*this); }
  void OnEnable() override { HostEnable(*this); }
  void OnDisable() override { HostDisable(*this); }
  void DrawGraphic(DrawContext& context, const Rect& rect, float alpha) override;
  void PrepareGraphic(DrawContext& context, const Rect& rect) override;

 protected:
  bool UsesUnscaledTime() const override { return unscaledTime_; }

 private:
  bool unscaledTime_ = false;
};

}  // namespace tb
