/*
 * Passes an object's sprite to the draw context, or just its texture when preparing; a null sprite
 * does nothing.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/core/transform.h"
#include "platform/render/draw_context.h"
#include "platform/render/sprite.h"

namespace tb {

void SpriteRenderer::Draw(DrawContext& context) {
  if (!sprite || color.a <= 0) return;
  // Must precede DrawSprite, which is passed no position.
  context.SetModel(transform().LocalToWorld());
  context.DrawSprite(*sprite, color, flipX, flipY);
}

void SpriteRenderer::Prepare(DrawContext& context) {
  if (sprite) context.PrepareTexture(sprite->texture());
}

}  // namespace tb
