#pragma once
// Watching a kept replay from the menu. A replay plays on a profile of its own, so the game
// starts itself again as a replay player (`--replay FILE`) in a window the size of ours; the
// menu's window steps aside until that one closes, then comes back as it was.

#include <sys/types.h>

#include <filesystem>

#include "platform/core/component.h"

struct SDL_Window;

namespace tb {

class ReplayLauncher final : public Component {
 public:
  // False (and one log line) when no window is up to hand over, a replay already plays, or
  // the player cannot be started.
  bool Launch(const std::filesystem::path& replayFile);
  bool watching() const { return child_ > 0; }

  void Update() override;
  void OnDestroy() override;

 private:
  void Return();
  pid_t child_ = -1;
  SDL_Window* window_ = nullptr;
};

}  // namespace tb
