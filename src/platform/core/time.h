#pragma once
// Time: the clock the game reads. Game time is scaled by timeScale and stands still at 0;
// unscaled time and the wall clock go on. Inside FixedUpdate, DeltaTime() is the fixed step.
// The engine writes these values; game code only reads them (and sets the time scale).

#include <cstdint>

#include "platform/core/date_time.h"

namespace tb {

// What the engine writes each frame.
struct TimeState {
  float delta = 0;
  float unscaledDelta = 0;
  float fixedDelta = 0.02f;
  float timeScale = 1;
  double time = 0;
  double unscaledTime = 0;
  int64_t frame = 0;
  bool inFixed = false;
  const WallClock* clock = nullptr;
};

class Time {
 public:
  static float DeltaTime() { return s_.delta; }
  static float UnscaledDeltaTime() { return s_.unscaledDelta; }
  static float FixedDeltaTime() { return s_.fixedDelta; }
  static float TimeScale() { return s_.timeScale; }
  static void SetTimeScale(float scale) { s_.timeScale = scale < 0 ? 0 : scale; }
  // Seconds of game time since the engine started.
  static double GameTime() { return s_.time; }
  static double UnscaledTime() { return s_.unscaledTime; }
  static int64_t FrameCount() { return s_.frame; }
  static bool InFixedStep() { return s_.inFixed; }

  // The wall clock behind DateTime::Now(); a system clock unless the engine set another.
  static const WallClock& Clock();

 private:
  friend class Engine;
  static TimeState s_;
};

}  // namespace tb
