/*
 * Compares alpha exactly, without a tolerance, before writing it.
 */
#include "hud/ui_util.h"

#include "platform/ui/graphic.h"

namespace tb {

void UI_Util::SetAlpha(Graphic* picture, float a) {
  if (!picture || picture->color.a == a) return;
  picture->SetAlpha(a);
}

}  // namespace tb
