/*
 * Computes how long to wait before the next frame from the time already spent and the time since
 * input. The idle pace is merged from one shared list, which components join when enabled and
 * leave when disabled or destroyed.
 */
#include "platform/core/frame_pacing.h"

#include <algorithm>

namespace tb {

bool FramePacing::Idle(const FrameWaitInput& in) {
  return in.idleFrameSeconds > in.frameSeconds && in.sinceInputSeconds >= in.idleAfterSeconds;
}

double FramePacing::FrameWait(const FrameWaitInput& in) {
  const double slot = Idle(in) ? in.idleFrameSeconds : in.frameSeconds;
  return in.spentSeconds < slot ? slot - in.spentSeconds : 0;
}

void FramePacing::IdlePace(FrameWaitInput& out) {
  out.idleFrameSeconds = 0;
  out.idleAfterSeconds = 0;
  for (const IdlePacing* p : IdlePacing::enabled_) {
    if (!p->allow) {
      out.idleFrameSeconds = 0;
      return;
    }
    // 0 here means no pace taken yet; a plain minimum would stay at 0.
    out.idleFrameSeconds = out.idleFrameSeconds == 0 ? p->frameSeconds : std::min(out.idleFrameSeconds, p->frameSeconds);
    out.idleAfterSeconds = std::max(out.idleAfterSeconds, p->afterSeconds);
  }
}

void IdlePacing::OnEnable() {
  if (std::find(enabled_.begin(), enabled_.end(), this) == enabled_.end()) enabled_.push_back(this);
}

void IdlePacing::OnDisable() { std::erase(enabled_, this); }

void IdlePacing::OnDestroy() { std::erase(enabled_, this); }

}  // namespace tb
