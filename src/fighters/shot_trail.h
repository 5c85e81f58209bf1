#pragma once
// ShotTrail: what makes a gun's shot visible at a glance. A flash at the muzzle when the
// bullet leaves it, and a bright tracer behind the bullet while it flies. Lives on the bullet
// template beside its Bullet and reads it; Fire starts it again for each shot.

#include "platform/core/math.h"
#include "platform/render/drawable.h"

namespace tb {

class Bullet;

class ShotTrail final : public Drawable {
 public:
  static constexpr float kFlashSeconds = 0.09f;
  static constexpr float kTracerLength = 2.2f;

  Bullet* bullet = nullptr;

  // A new shot from where the bullet stands now, flying along `direction` (unit).
  void Fire(Vector2 direction);

  void Update() override;
  void Draw(DrawContext& context) override;

 private:
  Vector2 muzzle_{};
  Vector2 direction_{1, 0};
  float elapsed_ = 1e9f;
};

}  // namespace tb
