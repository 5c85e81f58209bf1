/*
 * Samples the stick once per frame and sends the result two ways: to the fighter as a walk or
 * release request, and to three pictures as alpha values.
 */
#include "hud/move_ui_control.h"

#include <cmath>

#include "fighters/player.h"
#include "hud/ui_util.h"
#include "platform/core/math.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"

namespace tb {

void MoveUIControl::Update() {
  if (!floatingJoystick) return;
  // The widget applies its own dead zone and snapping.
  const float vertical = floatingJoystick->Vertical();
  const float horizontal = floatingJoystick->Horizontal();
  Player* p = Player::instance();
  const bool live = p && p->IsLive();
  if (vertical == 0 && horizontal == 0) {
    if (live) p->MoveBtnLeave();
    UI_Util::SetAlpha(leftBtnImg, kIdleArrowAlpha);
    UI_Util::SetAlpha(rightBtnImg, kIdleArrowAlpha);
    UI_Util::SetAlpha(handleImg, kIdleArrowAlpha);
    return;
  }
  // Only the direction counts, not how far the stick is pushed: (-0.5, 0.5) gives 135 degrees, so
  // left; (0.5, -0.5) gives -45, so right.
  const float degrees = std::atan2(vertical, horizontal) * Mathf::kRad2Deg;
  const bool right = degrees >= -90 && degrees <= 90;
  if (live) p->MoveBtnClicked(!right);
  UI_Util::SetAlpha(right ? rightBtnImg : leftBtnImg, 1);
  UI_Util::SetAlpha(right ? leftBtnImg : rightBtnImg, kIdleArrowAlpha);
  UI_Util::SetAlpha(handleImg, 1);
}

}  // namespace tb
