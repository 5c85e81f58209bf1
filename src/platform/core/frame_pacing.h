#pragma once
// FramePacing: how long the main loop waits before it starts the next frame. A screen that
// may slow down when left alone (the menu, a paused match) holds an enabled IdlePacing;
// once nobody has pressed, moved or touched anything for a moment, such a screen is drawn a
// few times a second instead of sixty. The loop then sleeps until the next frame is due or
// an input event arrives, so the first press after a pause in play is answered at once.

#include <vector>

#include "platform/core/component.h"

namespace tb {

namespace FramePacing {
inline constexpr double kFrameSeconds = 1.0 / 60;  // the pace while playing (without vsync)
}  // namespace FramePacing

struct FrameWaitInput {
  double frameSeconds = FramePacing::kFrameSeconds;  // the pace while in use (a frame cap)
  double spentSeconds = 0;       // what the frame just made took
  double sinceInputSeconds = 0;  // since the last input event
  double idleFrameSeconds = 0;   // the pace of the screen on show when left alone; 0: none
  double idleAfterSeconds = 2;   // no input this long: left alone
};

namespace FramePacing {
// The pace is slowed only while it is idle: no input for idleAfterSeconds on a screen that
// allows it.
bool Idle(const FrameWaitInput& in);
// Seconds to wait before the next frame; 0 starts it at once.
double FrameWait(const FrameWaitInput& in);
// The idle pace the enabled IdlePacing components allow and how soon it sets in (the
// quickest and the latest of them); a pace of 0 when none allows it or one keeps the full pace.
void IdlePace(FrameWaitInput& out);
}  // namespace FramePacing

// On an object of a screen that may be drawn slowly when left alone, counted while enabled;
// with `allow` false it keeps the full pace instead while enabled (a wheel that turns by
// itself on a screen that may otherwise slow down).
class IdlePacing final : public Component {
 public:
  static constexpr double kDefaultFrameSeconds = 0.125;
  static constexpr double kDefaultAfterSeconds = 2;
  bool allow = true;
  double frameSeconds = kDefaultFrameSeconds;  // the pace when left alone
  double afterSeconds = kDefaultAfterSeconds;  // no input this long is left alone
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend void FramePacing::IdlePace(FrameWaitInput& out);
  static inline std::vector<IdlePacing*> enabled_;
};

}  // namespace tb
