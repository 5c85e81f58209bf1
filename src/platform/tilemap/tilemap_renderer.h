#pragma once
// TilemapRenderer: draws the Tilemap on its object, one picture per cell, only the cells in
// the main camera's view. Tile pictures come from the palette (loaded once each); a cell's
// horizontal and vertical flips are kept, diagonal flips are not drawn. Neighbouring tiles
// overlap by a pixel so no seam shows at any zoom.

#include <vector>

#include "platform/render/drawable.h"

namespace tb {

class Sprite;
class Tilemap;

class TilemapRenderer final : public Drawable {
 public:
  TilemapRenderer();
  void Draw(DrawContext& context) override;
  void Prepare(DrawContext& context) override;

 private:
  const Sprite* SpriteOf(const Tilemap& map, int index);
  std::vector<const Sprite*> sprites_;
  std::vector<char> looked_;
};

}  // namespace tb
