#pragma once
// ArenaOverlay: the debug view of the arena, switched on and off with F3. Draws every
// collider's outline (coloured by tag, triggers faint), the tag of each tagged collider, the
// running arena's spawn columns, its spawn limits and its camera limits.

#include <vector>

#include "platform/render/drawable.h"

namespace tb {

class Collider2D;

class ArenaOverlay final : public Drawable {
 public:
  ArenaOverlay();
  bool visible = false;

  void Update() override;
  void Draw(DrawContext& context) override;

 private:
  std::vector<Collider2D*> colliders_;
};

}  // namespace tb
