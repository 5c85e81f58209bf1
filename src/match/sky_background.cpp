/*
 * Draws one picture centred on the main camera's view, scaled to cover it.
 */
#include "match/sky_background.h"

#include <algorithm>

#include "platform/render/camera.h"
#include "platform/render/draw_context.h"
#include "platform/render/sprite.h"

namespace tb {

SkyBackground::SkyBackground() { SetSortingLayer("Background"); }

void SkyBackground::Draw(DrawContext& context) {
  Camera* camera = Camera::main();
  if (!sprite || !camera || sprite->width() <= 0 || sprite->height() <= 0) return;
  Rect view = camera->ViewRect();
  float pictureAspect = static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
  // Cover the view: the side that falls short sets the scale.
  float w = std::max(view.w, view.h * pictureAspect);
  // A 16 x 9 view with a square picture gives w = max(16, 9) = 16 and h = 16, so 7 units of height
  // are cropped.
  float h = w / pictureAspect;
  Vector2 c = view.Center();
  context.ResetModel();
  context.DrawSpriteRect(*sprite, {c.x - w / 2, c.y - h / 2, w, h}, color);
}

}  // namespace tb
