#include "platform/core/frame_pacing.h"

#include <algorithm>

namespace tb {

bool FramePacing::Idle(const FrameWaitInput& in) {
  return in.idleFrameSeconds > kFrameSeconds && in.sinceInputSeconds >= kIdleAfterSeconds;
}

double FramePacing::FrameWait(const FrameWaitInput& in) {
  const double slot = Idle(in) ? in.idleFrameSeconds : kFrameSeconds;
  return in.spentSeconds < slot ? slot - in.spentSeconds : 0;
}

double FramePacing::IdleFrameSeconds() {
  double pace = 0;
  for (const IdlePacing* p : IdlePacing::enabled_) {
    if (!p->allow) return 0;
    pace = pace == 0 ? p->frameSeconds : std::min(pace, p->frameSeconds);
  }
  return pace;
}

void IdlePacing::OnEnable() {
  if (std::find(enabled_.begin(), enabled_.end(), this) == enabled_.end()) enabled_.push_back(this);
}

void IdlePacing::OnDisable() { std::erase(enabled_, this); }

void IdlePacing::OnDestroy() { std::erase(enabled_, this); }

}  // namespace tb
