#include "platform/render/sdl_window.h"

#include <SDL.h>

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
  if (def.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  w->window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width,
                                def.height, flags);
  if (!w->window_) {
    if (error) *error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // Smaller than this the interface stops being readable.
  SDL_SetWindowMinimumSize(w->window_, 640, 360);
  return w;
}

SdlWindow::~SdlWindow() {
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint32_t SdlWindow::id() const { return SDL_GetWindowID(window_); }

bool SdlWindow::fullScreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

bool SdlWindow::SetFullScreen(bool fullScreen) {
  if (SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Error(std::string("Window: full screen switch failed: ") + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace tb
