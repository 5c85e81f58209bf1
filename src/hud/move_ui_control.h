#pragma once
// MoveUIControl: turns the movement joystick into the player's move requests, every frame.
// A stick pushed into the right half (straight up and straight down included) walks right,
// anything else left; at rest it lets go of the fighter, so the keyboard axis takes over.
// The two arrow pictures light up on the side the stick points to, and the stick's knob
// lights up while it is pushed. The pictures follow a touch also while the player's fighter
// is dead or absent; only the fighter is left alone then.

#include "platform/core/component.h"

namespace tb {

class Image;
class Joystick;

class MoveUIControl final : public Component {
 public:
  static constexpr float kIdleArrowAlpha = 0.55f;

  Joystick* floatingJoystick = nullptr;
  Image* leftBtnImg = nullptr;
  Image* rightBtnImg = nullptr;
  Image* handleImg = nullptr;  // the knob (none: only the arrows show the stick)

  void Update() override;
};

}  // namespace tb
