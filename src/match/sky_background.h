#pragma once
// SkyBackground: the sky picture behind the arena, stretched to cover the main camera's view
// (keeping its proportions, cropped at the edges) wherever the camera goes.

#include "platform/render/drawable.h"

namespace tb {

class Sprite;

class SkyBackground final : public Drawable {
 public:
  SkyBackground();
  const Sprite* sprite = nullptr;
  Color color = Color::White();

  void Draw(DrawContext& context) override;
};

}  // namespace tb
