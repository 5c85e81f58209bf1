#pragma once
// Components that live for the whole run (the sound service, the ad facade, analytics, ...)
// keep the first of their kind: a scene that makes one again gets a copy that destroys itself.

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"

namespace tb {

// Called from `self`'s Awake with its kind's static instance. Returns false for a copy, which
// is being destroyed and should do nothing more; the one kept leaves its parent and survives
// scene loads.
template <class T>
bool KeepFirstForRun(T& self, T*& instance) {
  if (instance && instance != &self) {
    self.engine().Destroy(self.gameObject());
    return false;
  }
  instance = &self;
  self.transform().SetParent(nullptr);
  self.engine().DontDestroyOnLoad(self.gameObject());
  return true;
}

}  // namespace tb
