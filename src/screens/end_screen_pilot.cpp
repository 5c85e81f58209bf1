/*
 * Plays the end screens by injecting a touch at the centre of a chosen button, the press in one
 * Update and the release in the next. The pressed button is kept in down_ between the two, and
 * while it is set no new choice is made.
 */
#include "screens/end_screen_pilot.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/input/input_system.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "screens/chest_canvas.h"
#include "screens/end_game_screen.h"

namespace tb {
namespace {

bool Ready(const Button* b) {
  return b && b->gameObject().activeInHierarchy() && b->IsInteractable() && b->transform().localScale().x >= 0.999f;
}

}  // namespace

Button* EndScreenPilot::Choice() const {
  // An active chest screen settles the answer alone: while its button is not ready the result is
  // null, never a button of the end screen behind it.
  if (chest && chest->gameObject().activeInHierarchy()) return Ready(chest->noThanksBtn) ? chest->noThanksBtn : nullptr;
  if (!endGame || !endGame->resultShown()) return nullptr;
  if (endGame->ratePopup && endGame->ratePopup->activeInHierarchy())
    return Ready(endGame->rate5Btn) ? endGame->rate5Btn : nullptr;
  return Ready(endGame->noThanksBtn) ? endGame->noThanksBtn : nullptr;
}

void EndScreenPilot::Update() {
  InputSystem* input = InputSystem::Current();
  if (!input) return;
  auto centre = [](Button* b) {
    auto* rect = b->GetComponent<RectTransform>();
    return rect ? rect->ScreenCenter() : Vector2{};
  };
  // A tap: down one frame, up the next.
  if (down_) {
    input->InjectPointer(InputEvent::Type::PointerUp, kTouch, centre(down_));
    down_ = nullptr;
    return;
  }
  if (Button* b = Choice()) {
    input->InjectPointer(InputEvent::Type::PointerDown, kTouch, centre(b));
    down_ = b;
  }
}

}  // namespace tb
