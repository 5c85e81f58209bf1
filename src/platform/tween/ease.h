#pragma once
// Easing curves: map a tween's progress 0..1 to how far its value has gone. Every curve
// starts at 0 and ends at 1; back and elastic overshoot in between.

namespace tb {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  OutBounce,
};

float EaseValue(Ease ease, float t);

}  // namespace tb
