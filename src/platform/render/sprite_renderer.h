#pragma once
// SpriteRenderer: draws a sprite at its object's transform (pivot at the object's
// position), tinted by colour (alpha included), optionally mirrored.

#include "platform/render/drawable.h"
#include "platform/core/math.h"

namespace tb {

class Sprite;

class SpriteRenderer final : public Drawable {
 public:
  const Sprite* sprite = nullptr;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;

  void Draw(DrawContext& context) override;
  void Prepare(DrawContext& context) override;
};

}  // namespace tb
