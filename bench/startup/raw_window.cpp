// The start-up anchor: the least a windowed SDL program with text can do before its first
// frame (window, renderer, one font, one line of text, present). scripts/startup_bench.sh
// times it beside the game from exec to the first drawn frame. The renderer follows the
// game's rule (software where there is no graphics device), so the two draw the same way.

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <string>

namespace {

bool HasGpuDevice() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string font = argc > 1 ? argv[1] : TILEBRAWL_ASSET_DIR "/fonts/Lato-Bold.ttf";
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("raw", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                        SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (!window) return 1;
  Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
  if (!HasGpuDevice()) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    flags = SDL_RENDERER_SOFTWARE;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
  if (!renderer || TTF_Init() != 0) return 1;
  TTF_Font* ttf = TTF_OpenFont(font.c_str(), 32);
  if (!ttf) return 1;
  SDL_Surface* text = TTF_RenderUTF8_Blended(ttf, "Tilebrawl", SDL_Color{255, 255, 255, 255});
  SDL_Texture* label = SDL_CreateTextureFromSurface(renderer, text);
  const SDL_Rect at{40, 40, text->w, text->h};
  for (bool quit = false; !quit;) {
    for (SDL_Event e; SDL_PollEvent(&e);) quit |= e.type == SDL_QUIT;
    SDL_SetRenderDrawColor(renderer, 90, 160, 230, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, label, nullptr, &at);
    SDL_RenderPresent(renderer);
    SDL_Delay(16);
  }
  return 0;
}
