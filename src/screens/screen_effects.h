#pragma once
// Small motions of the screens' pictures: a glow that turns, a burst that flies out and
// fades each time it is shown, a line that breathes so the eye finds it.

#include "platform/core/component.h"

namespace tb {

class Graphic;

// Turns its object at a steady rate while it is shown (real time: it turns over a pause).
class Spinner final : public Component {
 public:
  float degreesPerSecond = 25;
  void Update() override;
};

// Each time it is shown: grows from `from` to `to` times its size and fades out, then hides.
class BurstOnShow final : public Component {
 public:
  float seconds = 0.7f;
  float from = 0.5f, to = 1.8f;
  Graphic* graphic = nullptr;
  void OnEnable() override;
  void Update() override;

 private:
  float t_ = 0;
};

// Breathes the graphic's alpha between `low` and 1.
class Breathe final : public Component {
 public:
  float period = 1.4f;
  float low = 0.45f;
  Graphic* graphic = nullptr;
  void Update() override;

 private:
  float t_ = 0;
};

}  // namespace tb
