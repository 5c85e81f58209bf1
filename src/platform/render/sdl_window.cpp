#include "platform/render/sdl_window.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/log.h"

namespace tb {

std::unique_ptr<SdlWindow> SdlWindow::Create(const WindowDef& def, std::string* error) {
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  Uint32 flags = SDL_WINDOW_SHOWN;
  if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (def.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  // Full screen from the start: made borderless over the whole display (see SetFullScreen),
  // leaving the window's own size for when the player switches back.
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, width = def.width, height = def.height;
  SDL_Rect bounds;
  // As SetWindowedSize: no larger than the desktop leaves room for.
  if (SDL_GetDisplayUsableBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0) {
    width = std::min(width, bounds.w);
    height = std::min(height, bounds.h);
  }
  const int windowedWidth = width, windowedHeight = height;
  if (def.fullScreen && SDL_GetDisplayBounds(0, &bounds) == 0) {
    x = bounds.x;
    y = bounds.y;
    width = bounds.w;
    height = bounds.h;
    flags |= SDL_WINDOW_BORDERLESS;
  }
  w->windowed_ = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowedWidth, windowedHeight};
  w->window_ = SDL_CreateWindow(def.title.c_str(), x, y, width, height, flags);
  if (!w->window_) {
    if (error) *error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // Smaller than this the interface stops being readable.
  SDL_SetWindowMinimumSize(w->window_, 640, 360);
  if (def.fullScreen) {
    if (SDL_SetWindowFullscreen(w->window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0)
      w->fullScreen_ = true;
    else
      Log::Error(std::string("Window: full screen switch failed: ") + SDL_GetError());
  }
  return w;
}

SdlWindow::~SdlWindow() {
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint32_t SdlWindow::id() const { return SDL_GetWindowID(window_); }

bool SdlWindow::fullScreen() const { return fullScreen_; }

bool SdlWindow::SetFullScreen(bool on) {
  if (on == fullScreen_) return true;
  if (on) {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    // Cover the display ourselves first: without a window manager (or with one that ignores
    // the request) the desktop full-screen switch alone leaves the window at its old size
    // while SDL reports the desktop's, and the picture is drawn for a size it does not have.
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) == 0) {
      SDL_SetWindowBordered(window_, SDL_FALSE);
      SDL_SetWindowPosition(window_, bounds.x, bounds.y);
      SDL_SetWindowSize(window_, bounds.w, bounds.h);
    }
  }
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Error(std::string("Window: full screen switch failed: ") + SDL_GetError());
    if (on) Restore();
    return false;
  }
  if (!on) Restore();
  fullScreen_ = on;
  return true;
}

void SdlWindow::SetWindowedSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  // No larger than the desktop leaves room for: a window past the screen's edge hides the game.
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &usable) == 0 && usable.w > 0 &&
      usable.h > 0) {
    width = std::min(width, usable.w);
    height = std::min(height, usable.h);
  }
  if (fullScreen_) {
    windowed_.w = width;
    windowed_.h = height;
    return;
  }
  SDL_SetWindowSize(window_, width, height);
  // Kept whole on the desktop.
  int x = 0, y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &usable) == 0 &&
      (x + width > usable.x + usable.w || y + height > usable.y + usable.h))
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void SdlWindow::GetSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

int SdlWindow::refreshRate() const {
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60;
}

void SdlWindow::Restore() {
  SDL_SetWindowBordered(window_, SDL_TRUE);
  if (windowed_.w > 0 && windowed_.h > 0) {
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
}

SDL_Window* FocusedWindow() { return SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetKeyboardFocus() : nullptr; }

WindowLook LookOf(SDL_Window* window) {
  WindowLook look;
  if (!window) return look;
  SDL_GetWindowSize(window, &look.width, &look.height);
  look.fullScreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  return look;
}

void HideWindow(SDL_Window* window) {
  if (window) SDL_HideWindow(window);
}

void ShowAndRaiseWindow(SDL_Window* window) {
  if (!window) return;
  SDL_ShowWindow(window);
  SDL_RaiseWindow(window);
}

bool SdlWindow::WaitForEvent(double seconds) {
  const int ms = static_cast<int>(std::clamp(seconds, 0.0, 1.0) * 1000.0 + 0.5);
  if (ms <= 0) return false;
  // A null event leaves what arrived in the queue for the input source's poll.
  return SDL_WaitEventTimeout(nullptr, ms) == 1;
}

}  // namespace tb
