#pragma once
// SkeletonPlayer: a skeleton with its animation state and playback rate, the part the world
// and interface components share. The AnimationSystem advances every registered player once
// a frame; tests and tools can call Advance themselves.

#include <string_view>

#include "platform/anim/animation_state.h"
#include "platform/anim/skeleton.h"

namespace tb {

class SkeletonPlayer {
 public:
  explicit SkeletonPlayer(const SkeletonData& data) : skeleton(data), state(data) {}
  SkeletonPlayer(const SkeletonPlayer&) = delete;
  SkeletonPlayer& operator=(const SkeletonPlayer&) = delete;

  Skeleton skeleton;
  AnimationState state;
  // Playback rate: the frame's delta is multiplied by it (0.25 slows to a quarter, 0 holds).
  float timeScale = 1;
  // Advance by the unscaled frame time (interface pictures that move while the game is
  // paused) instead of game time.
  bool unscaledTime = false;

  // Advances the state by delta × timeScale (callbacks fire here), poses the skeleton and
  // updates its bone transforms.
  void Advance(float delta) {
    float d = delta * timeScale;
    state.Update(d > 0 ? d : 0);
    Pose();
  }
  // Poses the skeleton from the state as it is now, without advancing.
  void Pose() {
    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();
  }

 private:
  friend class AnimationSystem;
  int systemIndex_ = -1;  // place in the system's list, -1 when not registered
};

}  // namespace tb
