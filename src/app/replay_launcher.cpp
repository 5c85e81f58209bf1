/*
 * Runs the game's own program as a child process with a replay file on its command line, hides the
 * focused window while the child lives, and polls for its end on every update to bring that window
 * back. The pid and the window are stored only once the spawn has succeeded, so a failed launch
 * leaves the menu on screen. Destroying the component ends the child before the window is shown
 * again.
 */
#include "app/replay_launcher.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/render/sdl_window.h"

extern char** environ;

namespace tb {

bool ReplayLauncher::Launch(const std::filesystem::path& replayFile) {
  if (watching()) return false;
  SDL_Window* window = FocusedWindow();
  if (!window) {
    Log::Error("replay: no window to watch it in");
    return false;
  }
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    Log::Error("replay: cannot find the game's own program: " + error.message());
    return false;
  }
  const WindowLook look = LookOf(window);
  // Arguments go straight to the program, never through a shell: the path stays a path.
  std::vector<std::string> args = {self.string(), "--replay", replayFile.string(),
                                   "--assets", Resources::Root().string(),
                                   "--size", std::to_string(look.width) + "x" + std::to_string(look.height)};
  if (look.fullScreen) args.push_back("--fullscreen");
  // These pointers borrow the strings' own buffers, so args must not change after this;
  // posix_spawn needs the closing null.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (int failed = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ); failed != 0) {
    Log::Error(std::string("replay: cannot start the replay player: ") + std::strerror(failed));
    return false;
  }
  child_ = pid;
  window_ = window;
  HideWindow(window_);
  return true;
}

void ReplayLauncher::Update() {
  if (!watching()) return;
  int status = 0;
  pid_t done = waitpid(child_, &status, WNOHANG);
  if (done == 0) return;
  // An error from waitpid (-1) logs nothing but still reaches Return, so the window can't stay
  // hidden.
  if (done == child_ && WIFEXITED(status) && WEXITSTATUS(status) != 0)
    Log::Error("replay: the replay player stopped with status " + std::to_string(WEXITSTATUS(status)));
  Return();
}

void ReplayLauncher::Return() {
  child_ = -1;
  if (!window_) return;
  ShowAndRaiseWindow(window_);
  window_ = nullptr;
}

void ReplayLauncher::OnDestroy() {
  // The menu going away (the game closing) takes the replay window with it.
  if (watching()) {
    kill(child_, SIGTERM);
    // Waits for the child to be gone, which also reaps it.
    waitpid(child_, nullptr, 0);
  }
  Return();
}

}  // namespace tb
