#pragma once
// CharUI: the plate above a fighter with its colour's mark, its name, flag and health bar.
// Plates of fighters that stand close together are nudged apart sideways so that each stays
// readable; a plate eases to its place rather than jumping, but never so slowly that two
// plates cover each other on the way.

#include <span>
#include <string_view>

#include "common/enums.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tb {

class Slider;
class Text;
class Image;
class Sprite;

class CharUI final : public Component {
 public:
  // Plate size in world units (its canvas rectangle at the template's scale) and the gap kept
  // between two plates side by side.
  static constexpr float kWidth = 2.176f, kHeight = 0.64f, kGap = 0.1f;

  Slider* hpSlider = nullptr;
  Text* nameTxt = nullptr;
  Image* flagImg = nullptr;
  Image* markImg = nullptr;  // the colour's mark, beside the flag

  void ShowHpSlider(int hp, int currentHp);
  // The flag picture changes only when a flag is given.
  void ShowNameFlag(std::string_view name, const Sprite* flag);
  // The colour's mark (hidden for None or when the marks are off).
  void ShowMark(SkinColor color);
  // The player's plate is drawn over the bots' where they meet.
  void SetInFront(bool front);
  // Where the fighter wants its plate this frame (the plate sits there plus its nudge).
  void Follow(Vector3 anchor);
  float nudge() const { return offset_; }
  // Where the plate stands in the world (it hangs from its bottom middle).
  Rect WorldRect() const;
  // The plates shown now.
  static std::span<CharUI* const> Shown();

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  static void SpreadAll(float easing);
  SkinColor markColor_ = SkinColor::None;
  bool markShown_ = true;  // the marks switch as the mark was last shown, to follow a change
  Vector3 anchor_{};  // where the fighter wants it, read once a frame
  float offset_ = 0;  // sideways, eased toward target_; the plate stands at anchor_ + offset_
  float target_ = 0;
};

}  // namespace tb
