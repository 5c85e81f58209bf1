/*
 * Turns palette indices into sprites through a cache and paints one textured quad per visible
 * cell. SpriteOf fills the two parallel vectors on demand. Prepare sends the whole palette through
 * it so textures reach the context ahead of time, and Draw takes the same path, so it does not
 * depend on Prepare having run.
 */
#include "platform/tilemap/tilemap_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/draw_context.h"
#include "platform/render/sprite.h"
#include "platform/tilemap/tilemap.h"

namespace tb {

TilemapRenderer::TilemapRenderer() { SetSortingLayer("Map"); }

const Sprite* TilemapRenderer::SpriteOf(const Tilemap& map, int index) {
  if (index < 0) return nullptr;
  // Both vectors grow together, so one bounds check covers them; new entries start as not looked
  // up.
  if (index >= static_cast<int>(sprites_.size())) {
    sprites_.resize(index + 1, nullptr);
    looked_.resize(index + 1, 0);
  }
  if (looked_[index]) return sprites_[index];
  // Marked before the lookup, so an index without a picture stays null and is not tried again
  // every frame.
  looked_[index] = 1;
  const TilePalette* palette = map.palette();
  if (!palette || index >= static_cast<int>(palette->size())) return nullptr;
  const Tile& tile = (*palette)[index];
  if (tile.image.empty()) return nullptr;
  const Sprite* picture = Sprites::Load(tile.image);
  if (picture && tile.region.w > 0 && tile.region.h > 0 &&
      (tile.region.w != picture->width() || tile.region.h != picture->height())) {
    // A tile cut from a tileset picture.
    SpriteDef def;
    def.rect = tile.region;
    // Pixels per unit equal to the region's width make the cut one unit wide: 16 pixels at 16 per
    // unit.
    def.pixelsPerUnit = static_cast<float>(tile.region.w);
    // The index in the name keeps cuts of one tileset apart, as in "tiles#3" and "tiles#4".
    picture = Sprites::CreateRegion(tile.image + "#" + std::to_string(index), *picture, def);
  }
  sprites_[index] = picture;
  return picture;
}

void TilemapRenderer::Prepare(DrawContext& context) {
  // Every tile of the palette, also those the camera has not reached yet.
  const Tilemap* map = GetComponent<Tilemap>();
  const TilePalette* palette = map ? map->palette() : nullptr;
  if (!palette) return;
  for (int i = 0; i < static_cast<int>(palette->size()); ++i)
    if (const Sprite* sprite = SpriteOf(*map, i)) context.PrepareTexture(sprite->texture());
}

void TilemapRenderer::Draw(DrawContext& context) {
  const Tilemap* map = GetComponent<Tilemap>();
  Camera* camera = Camera::main();
  if (!map || !camera || map->tileCount() == 0) return;
  const Transform& t = transform();
  // The view in the map's own cells (corners through the inverse transform).
  Rect view = camera->ViewRect();
  Vector3 a = t.InverseTransformPoint({view.x, view.y, 0});
  Vector3 b = t.InverseTransformPoint({view.x + view.w, view.y + view.h, 0});
  BoundsInt bounds = map->cellBounds();
  // min and max are needed because a mirrored map swaps the corners. floor, unlike a bare cast,
  // rounds down below zero: -0.5 belongs to cell -1, not 0. The maximum bounds are exclusive,
  // hence the -1.
  int x0 = std::max(bounds.xMin(), static_cast<int>(std::floor(std::min(a.x, b.x))));
  int x1 = std::min(bounds.xMax() - 1, static_cast<int>(std::floor(std::max(a.x, b.x))));
  int y0 = std::max(bounds.yMin(), static_cast<int>(std::floor(std::min(a.y, b.y))));
  int y1 = std::min(bounds.yMax() - 1, static_cast<int>(std::floor(std::max(a.y, b.y))));
  if (x0 > x1 || y0 > y1) return;

  context.SetModel(t.LocalToWorld());
  const float ppu = context.pixelsPerUnit();
  // One pixel in world units, 0.01 at 100 pixels per unit. The quads grow towards higher x and y,
  // where the next tile drawn covers the excess.
  const float pad = ppu > 0 ? 1.0f / ppu : 0.0f;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      Vector3Int cell{x, y, 0};
      int index = map->TileIndex(cell);
      if (index < 0) continue;
      const Sprite* sprite = SpriteOf(*map, index);
      if (!sprite) continue;
      float u0 = sprite->u0(), v0 = sprite->v0(), u1 = sprite->u1(), v1 = sprite->v1();
      uint8_t flips = map->TileFlips(cell);
      // Bit 1 mirrors horizontally and bit 2 vertically by swapping texture edges; a value of 3
      // does both.
      if (flips & 1) std::swap(u0, u1);
      if (flips & 2) std::swap(v0, v1);
      context.DrawTextureRect(sprite->texture(), {static_cast<float>(x), static_cast<float>(y), 1 + pad, 1 + pad},
                              u0, v0, u1, v1, map->color);
    }
  context.ResetModel();
}

}  // namespace tb
