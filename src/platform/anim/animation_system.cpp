/*
 * Keeps a flat list of player pointers and advances the registered ones in order of registration.
 * Each player stores its own index in the list, so removal needs no search: it nulls the entry,
 * and OnAnimate closes such holes once its loop is over.
 */
#include "platform/anim/animation_system.h"

#include "platform/anim/skeleton_player.h"
#include "platform/core/time.h"

namespace tb {

AnimationSystem& AnimationSystem::Of(Engine& engine) {
  if (auto* s = engine.GetSystem<AnimationSystem>()) return *s;
  return engine.AddSystem<AnimationSystem>();
}

void AnimationSystem::Register(SkeletonPlayer& player) {
  if (player.systemIndex_ >= 0) return;
  player.systemIndex_ = static_cast<int>(players_.size());
  players_.push_back(&player);
  ++live_;
}

void AnimationSystem::Unregister(SkeletonPlayer& player) {
  int i = player.systemIndex_;
  if (i < 0 || i >= static_cast<int>(players_.size()) || players_[static_cast<size_t>(i)] != &player) return;
  players_[static_cast<size_t>(i)] = nullptr;
  player.systemIndex_ = -1;
  --live_;
  holes_ = true;
}

void AnimationSystem::OnAnimate(float delta) {
  const float unscaled = Time::UnscaledDeltaTime();
  const size_t n = players_.size();  // players added by callbacks wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    SkeletonPlayer* p = players_[i];
    if (p) p->Advance(p->unscaledTime ? unscaled : delta);
  }
  if (!holes_) return;
  // Closes the gaps in order: [A, null, C] becomes [A, C] and C's index drops from 2 to 1, which
  // Unregister relies on to find it.
  size_t out = 0;
  for (SkeletonPlayer* p : players_) {
    if (!p) continue;
    p->systemIndex_ = static_cast<int>(out);
    players_[out++] = p;
  }
  players_.resize(out);
  holes_ = false;
}

}  // namespace tb
