// The yardstick for a software match frame: plain SDL drawing a match-like picture into a
// 1280x720 surface with its software renderer, nothing cached beyond what SDL keeps (a
// stretched sky, arena tiles, alpha sprites, fighters as small meshes, cached labels).
// Somewhat heavier than a real match frame. Timed from outside beside the game:
//   raw_sdl_frame FRAMES
#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

SDL_Texture* Picture(SDL_Renderer* r, int w, int h, bool alpha, Uint8 base) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  auto* p = static_cast<Uint32*>(s->pixels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Uint8 a = alpha ? static_cast<Uint8>(std::hypot(x - w / 2.0, y - h / 2.0) < w / 2.0 ? 255 : 0) : 255;
      p[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, static_cast<Uint8>(base + y * 60 / h), static_cast<Uint8>(120 + x * 80 / w), 200, a);
    }
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
  SDL_SetTextureBlendMode(t, alpha ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_FreeSurface(s);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 600;
  const char* font = argc > 2 ? argv[2] : TILEBRAWL_ASSET_DIR "/fonts/Lato-Bold.ttf";
  if (SDL_Init(0) != 0 || TTF_Init() != 0) return 1;
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  if (!r) return 1;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_Texture* sky = Picture(r, 640, 360, false, 60);
  SDL_Texture* tile = Picture(r, 48, 48, false, 100);
  SDL_Texture* ball = Picture(r, 64, 64, true, 160);
  TTF_Font* ttf = TTF_OpenFont(font, 28);
  if (!ttf) return 1;
  std::vector<SDL_Texture*> labels;
  std::vector<SDL_Rect> labelSizes;
  const char* words[] = {"0:45", "Level 3", "Blue", "Purple", "Red", "Yellow", "120", "+25", "x2", "Kame"};
  for (int i = 0; i < 20; ++i) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(ttf, words[i % 10], SDL_Color{255, 255, 255, 255});
    labels.push_back(SDL_CreateTextureFromSurface(r, s));
    labelSizes.push_back({0, 0, s->w, s->h});
    SDL_FreeSurface(s);
  }
  for (int f = 0; f < frames; ++f) {
    SDL_SetRenderDrawColor(r, 90, 160, 230, 255);
    SDL_RenderClear(r);
    // The sky, a little larger than the screen and drifting with the camera.
    const SDL_Rect skyAt{-8 + f % 8, -6, 1296, 732};
    SDL_RenderCopy(r, sky, nullptr, &skyAt);
    // 120 arena tiles.
    for (int i = 0; i < 120; ++i) {
      const SDL_Rect at{(i % 30) * 44, 520 + (i / 30) * 44, 44, 44};
      SDL_RenderCopy(r, tile, nullptr, &at);
    }
    // 60 alpha sprites (pickups, effects), a third of them turned.
    for (int i = 0; i < 60; ++i) {
      const SDL_Rect at{(i * 97 + f * 3) % 1216, (i * 53) % 400 + 60, 64, 64};
      if (i % 3 == 0)
        SDL_RenderCopyEx(r, ball, nullptr, &at, (f + i) * 7.0, nullptr, SDL_FLIP_NONE);
      else
        SDL_RenderCopy(r, ball, nullptr, &at);
    }
    // Four fighters: 12 limbs of two triangles each.
    for (int k = 0; k < 4; ++k) {
      SDL_Vertex v[48];
      int idx[72];
      for (int l = 0; l < 12; ++l) {
        const float cx = 200.0f + k * 260 + (f % 60), cy = 420.0f - l * 8;
        const float a = (f + l * 30) * 0.05f, dx = std::cos(a) * 40, dy = std::sin(a) * 40;
        const SDL_Color col{static_cast<Uint8>(60 * k), 80, 200, 255};
        v[l * 4 + 0] = {{cx - 6, cy}, col, {0, 0}};
        v[l * 4 + 1] = {{cx + 6, cy}, col, {0, 0}};
        v[l * 4 + 2] = {{cx + dx + 6, cy + dy}, col, {0, 0}};
        v[l * 4 + 3] = {{cx + dx - 6, cy + dy}, col, {0, 0}};
        const int q[6] = {0, 1, 2, 0, 2, 3};
        for (int j = 0; j < 6; ++j) idx[l * 6 + j] = l * 4 + q[j];
      }
      SDL_RenderGeometry(r, nullptr, v, 48, idx, 72);
    }
    for (size_t i = 0; i < labels.size(); ++i) {
      SDL_Rect at = labelSizes[i];
      at.x = 40 + static_cast<int>(i % 5) * 240;
      at.y = 20 + static_cast<int>(i / 5) * 40;
      SDL_RenderCopy(r, labels[i], nullptr, &at);
    }
    SDL_RenderPresent(r);
  }
  std::printf("raw_sdl_frame: frames=%d\n", frames);
  return 0;
}
