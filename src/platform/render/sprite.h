#pragma once
// Sprite: a named picture — a region of a texture with its size in pixels, a pivot and a
// pixels-per-unit scale (100 pixels make one world unit unless the sprite says otherwise).
//
// Sprites::Load("sprites/items/apple.png") reads a picture under the assets folder once per
// process and hands out the same sprite afterwards. A missing or unreadable file gives null
// and one error line (also on later calls, no further lines); a PNG is read to its header
// only and decoded when first drawn (a body that then fails to decode draws a small
// placeholder, with one error line; a header above Bitmap::kMaxFileSide is refused). Works headless: the pixels are kept in memory and uploaded by a
// renderer when one draws them.
//
// An optional side file next to the picture ("apple.sprite.json") sets
//   { "pixelsPerUnit": 100, "pivot": [0.5, 0.5], "border": [l, b, r, t] }
// (pivot 0..1 from the lower-left corner; border in pixels, for nine-slice drawing).

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/render/bitmap.h"

namespace tb {

class Texture;

struct SpriteDef {
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;
  // Left, bottom, right, top insets in pixels that do not stretch (nine-slice).
  float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
  // Region of the texture in pixels (top-left origin); empty means the whole texture.
  RectInt rect{};
};

class Sprite {
 public:
  Sprite(std::string name, const Texture& texture, const SpriteDef& def);

  const std::string& name() const { return name_; }
  const Texture& texture() const { return *texture_; }
  // Region of the texture in pixels, top-left origin.
  const RectInt& rect() const { return rect_; }
  int width() const { return rect_.w; }
  int height() const { return rect_.h; }
  Vector2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // Size in world units.
  Vector2 size() const { return {rect_.w / pixelsPerUnit_, rect_.h / pixelsPerUnit_}; }
  float borderLeft() const { return border_[0]; }
  float borderBottom() const { return border_[1]; }
  float borderRight() const { return border_[2]; }
  float borderTop() const { return border_[3]; }
  bool hasBorder() const { return border_[0] > 0 || border_[1] > 0 || border_[2] > 0 || border_[3] > 0; }
  // Texture coordinates of the region: u0, v0 at the top-left, u1, v1 at the bottom-right.
  float u0() const;
  float v0() const;
  float u1() const;
  float v1() const;

 private:
  std::string name_;
  const Texture* texture_;
  RectInt rect_;
  Vector2 pivot_;
  float pixelsPerUnit_;
  float border_[4];
};

class Sprites {
 public:
  // Path under the assets folder. Null (and one error line per path) when missing.
  static const Sprite* Load(std::string_view path);
  // A sprite made from pixels in memory (generated art, tests), registered under `name`.
  // A name already in use keeps its first sprite, which is returned.
  static const Sprite* Create(std::string_view name, Bitmap pixels, const SpriteDef& def = {});
  // A sprite cut from the texture of an existing sprite (an atlas region).
  static const Sprite* CreateRegion(std::string_view name, const Sprite& atlas, const SpriteDef& def);
  // Already loaded or created, or null; never reads a file.
  static const Sprite* Find(std::string_view name);
  // A plain white 4x4 picture: untextured fills that still need a sprite.
  static const Sprite& White();
  // Forgets every sprite (tests). Pointers handed out before become invalid.
  static void Clear();
};

}  // namespace tb
