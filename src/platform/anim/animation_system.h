#pragma once
// AnimationSystem: the engine system that advances every live skeleton in OnAnimate (after
// the routines, before tweens), so completion and event callbacks fire there. Components
// register their player while enabled; the system is added to the engine on first use.

#include <vector>

#include "platform/core/engine.h"

namespace tb {

class SkeletonPlayer;

class AnimationSystem final : public EngineSystem {
 public:
  // The engine's animation system, added when missing.
  static AnimationSystem& Of(Engine& engine);

  void OnAnimate(float delta) override;

  // A player registered twice stays once; unregistering one that is not registered does
  // nothing. Safe from inside callbacks: a player added during OnAnimate starts moving the
  // next frame, one removed is skipped at once.
  void Register(SkeletonPlayer& player);
  void Unregister(SkeletonPlayer& player);
  int playerCount() const { return live_; }

 private:
  std::vector<SkeletonPlayer*> players_;
  int live_ = 0;
  bool holes_ = false;
};

}  // namespace tb
