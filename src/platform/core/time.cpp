/*
 * Holds the shared time state and falls back to a system clock while no other is set.
 */
#include "platform/core/time.h"

namespace tb {

TimeState Time::s_{};

const WallClock& Time::Clock() {
  static const SystemClock system;
  return s_.clock ? *s_.clock : system;
}

}  // namespace tb
