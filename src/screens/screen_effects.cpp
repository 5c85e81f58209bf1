/*
 * Each motion is worked out anew every frame from elapsed time; the turn and the breathing count
 * unscaled time, while the burst counts the scaled frame time.
 */
#include "screens/screen_effects.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/graphic.h"

namespace tb {

void Spinner::Update() {
  transform().SetLocalRotation(std::fmod(transform().localRotation() + degreesPerSecond * Time::UnscaledDeltaTime(), 360.0f));
}

void BurstOnShow::OnEnable() {
  t_ = 0;
  transform().SetLocalScale({from, from, 1});
  if (graphic) graphic->SetAlpha(1);
}

void BurstOnShow::Update() {
  t_ += Time::DeltaTime();
  const float k = std::min(1.0f, t_ / seconds);
  // Ease-out: halfway, k = 0.5 gives 1 - 0.25 = 0.75, so the default scale is already 0.5 + 1.3 *
  // 0.75 = 1.475.
  const float s = from + (to - from) * (1 - (1 - k) * (1 - k));
  transform().SetLocalScale({s, s, 1});
  if (graphic) graphic->SetAlpha(1 - k);
  if (k >= 1) gameObject().SetActive(false);
}

void Breathe::Update() {
  t_ += Time::UnscaledDeltaTime();
  const float wave = 0.5f + 0.5f * std::cos(t_ / period * 2 * 3.14159265f);
  if (graphic) graphic->SetAlpha(low + (1 - low) * wave);
}

}  // namespace tb
