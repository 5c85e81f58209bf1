#pragma once
// The game window: landscape, resizable, high-DPI aware, full screen on request (the
// desktop's resolution, no mode change). Starts SDL's video subsystem and stops it again.

#include <memory>
#include <string>

struct SDL_Window;

namespace tb {

struct WindowDef {
  std::string title = "Tilebrawl";
  int width = 1280, height = 720;
  bool fullScreen = false;
  bool resizable = true;
  bool highDpi = true;
};

class SdlWindow {
 public:
  // Null and `error` when SDL video or the window cannot be started.
  static std::unique_ptr<SdlWindow> Create(const WindowDef& def, std::string* error = nullptr);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  SDL_Window* sdl() const { return window_; }
  uint32_t id() const;
  bool fullScreen() const;
  // Full screen at the desktop's resolution; back to the window's earlier place and size.
  bool SetFullScreen(bool fullScreen);
  // Sleeps until an event is waiting (it stays queued for the next poll) or `seconds` have
  // passed; true when an event came.
  static bool WaitForEvent(double seconds);
  // The window's size when not full screen (kept for later while it is), no larger than the
  // desktop's usable area.
  void SetWindowedSize(int width, int height);
  // The window's size now (screen units, as SetWindowedSize takes it).
  void GetSize(int& width, int& height) const;
  // The display's refresh rate in Hz, 60 when it does not say.
  int refreshRate() const;

 private:
  SdlWindow() = default;
  void Restore();
  SDL_Window* window_ = nullptr;
  bool fullScreen_ = false;
  struct {
    int x = 0, y = 0, w = 0, h = 0;
  } windowed_;
};

// The window the player is using (it has the keyboard), for handing the screen to another
// program and taking it back. Null without one; the calls below do nothing on null.
SDL_Window* FocusedWindow();
struct WindowLook {
  int width = 0, height = 0;
  bool fullScreen = false;
};
WindowLook LookOf(SDL_Window* window);
void HideWindow(SDL_Window* window);
void ShowAndRaiseWindow(SDL_Window* window);

}  // namespace tb
