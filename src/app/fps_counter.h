#pragma once
// FpsCounter: the frames drawn per second at the bottom middle of every scene, while the
// player's settings ask for it. It counts real (unscaled) frame time, so a paused match still
// shows how fast the game draws.

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace tb {

class GameObject;
class Text;

class FpsCounter final : public EngineSystem {
 public:
  explicit FpsCounter(Engine& engine) : engine_(engine) {}
  void SetShown(bool shown);
  bool shown() const { return shown_; }
  // The last figure shown (0 before the first half second).
  int fps() const { return fps_; }

  void OnFrameEnd() override;

 private:
  Engine& engine_;
  bool shown_ = false;
  Ref<GameObject> object_;
  Text* text_ = nullptr;
  int frames_ = 0;
  double since_ = 0;
  int fps_ = 0;
};

}  // namespace tb
