/*
 * Builds a hidden line of text on a rounded bar and plays one tween sequence for each showing:
 * rise with fade in, hold, fade out, deactivate. Create supplies the label, resting height and
 * CanvasGroup that Show works with.
 */
#include "screens/toast.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"

namespace tb {

const std::string& Toast::text() const {
  // Gives the returned reference something that outlives the call when there is no label.
  static const std::string none;
  return label ? label->text : none;
}

void Toast::Show(std::string_view text) {
  if (label) label->SetText(text);
  gameObject().SetActive(true);
  // The earlier sequence has to go first, or its completion would hide the object while the new
  // line is up.
  seq_.Kill();
  CanvasGroup* group = GetComponent<CanvasGroup>();
  if (group) group->alpha = 0;
  Vector3 at = transform().localPosition();
  // Starts from restY_, not the current y, so interrupting a rise never shifts the resting place.
  transform().SetLocalPosition({at.x, restY_ - 24, at.z});
  seq_ = Tweens::CreateSequence();
  seq_.Append(Tweens::MoveLocal(transform(), {at.x, restY_, at.z}, kFadeSeconds));
  if (group) seq_.Join(Tweens::Fade(*group, 1, kFadeSeconds));
  seq_.AppendInterval(kShowSeconds);
  if (group) seq_.Append(Tweens::Fade(*group, 0, kFadeSeconds));
  seq_.SetUpdate(true).SetTarget(gameObject()).OnComplete([this] { gameObject().SetActive(false); });
}

Toast& Toast::Create(Transform& parent, float y) {
  Image& back = Ui::CreateImage(parent, "Toast", Ui::kBottom, {0, y}, {560, 64}, Color{0.06f, 0.09f, 0.16f, 0.88f});
  back.cornerRadius = 32;
  back.raycastTarget = false;
  Text& label = Ui::CreateText(back.transform(), "Label", Ui::kCenter, {0, 0}, {540, 60}, "", 30);
  label.rectTransform().Stretch(12, 0, 12, 0);
  back.gameObject().AddComponent<CanvasGroup>();
  Toast& toast = back.gameObject().AddComponent<Toast>();
  toast.back = &back;
  toast.label = &label;
  toast.restY_ = y;
  back.gameObject().SetActive(false);
  return toast;
}

}  // namespace tb
