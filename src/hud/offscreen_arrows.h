#pragma once
// OffscreenArrows: a pointer at the edge of the view for each live fighter outside it (a bot
// that ran ahead, one falling down a hole, the player's own fighter while the camera looks
// elsewhere), in that fighter's colour with its mark, pointing the way to it.

#include <array>
#include <span>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/drawable.h"

namespace tb {

class Camera;
class Character;

class OffscreenArrows final : public Drawable {
 public:
  // World units: how far inside the view's edge a pointer's badge sits, and its radius.
  static constexpr float kInset = 1.0f, kBadgeRadius = 0.42f;
  // Fractions of the half view above its centre: the band a pointer on a side keeps to (over
  // the controls at the sides, under the avatars and the banner); and how far from the middle
  // one above or below may go.
  static constexpr float kSideBandLow = 0.05f, kSideBandHigh = 0.6f, kMiddleBand = 0.35f;

  struct Pointer {
    const Character* fighter = nullptr;
    Vector2 at{};         // the badge's centre, inside the view
    Vector2 direction{};  // unit vector from the badge toward the fighter
  };
  // How far a pointer keeps from a fighter's plate.
  static constexpr float kPlateGap = 0.12f;
  // The pointers for the fighters out of this view (centre, half width, half height), each
  // kept off the `plates` given (world rectangles of the plates on screen) where the edge
  // leaves room.
  static void Place(const std::vector<Character*>& fighters, Vector2 centre, Vector2 half,
                    std::vector<Pointer>& out, std::span<const Rect> plates = {});
  // What a pointer covers: its badge with the ring and its head.
  static Rect Reach(const Pointer& pointer);

  OffscreenArrows();
  void LateUpdate() override;
  void Draw(DrawContext& context) override;
  const std::vector<Pointer>& pointers() const { return pointers_; }

 private:
  std::vector<Character*> found_;
  std::vector<Ref<Character>> tracked_;  // every fighter of the scene, searched now and then
  std::vector<Character*> live_;
  std::vector<Pointer> pointers_;
  std::vector<Rect> plates_;
  int rescanIn_ = 0;
};

}  // namespace tb
