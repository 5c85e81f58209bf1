#pragma once
// HitEffect: the spark burst where a blow lands. Pooled; it plays once each time it is
// taken from the pool and reports when it has stopped, so its spawner can hand it back.

#include "platform/core/time.h"
#include "platform/render/drawable.h"

namespace tb {

class HitEffect final : public Drawable {
 public:
  float duration = 0.35f;
  float radius = 0.9f;
  Color color = Color::FromRgb(0xFFE066);

  bool isPlaying() const { return elapsed_ < duration; }
  // Starts again from the first frame.
  void Play();

  void OnEnable() override { Play(); }
  void Update() override { elapsed_ += Time::DeltaTime(); }
  void Draw(DrawContext& context) override;

 private:
  float elapsed_ = 0;
  float angle_ = 0;  // a random turn per burst, so repeated hits do not look stamped
};

}  // namespace tb
