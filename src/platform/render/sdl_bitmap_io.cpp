// Bitmap's PNG files, read and written through SDL_image.

#include "platform/render/bitmap.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace tb {

// Decodes with SDL_image, converts to RGBA byte order and copies into a new Bitmap. Failure gives
// nullopt, with the message in error when that is not null.
std::optional<Bitmap> Bitmap::LoadFile(const std::string& path, std::string* error) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    if (error) *error = IMG_GetError();
    return std::nullopt;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    if (error) *error = SDL_GetError();
    return std::nullopt;
  }
  Bitmap bmp(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  // Copied row by row because the surface's pitch may include padding, while the bitmap's rows are
  // packed at four bytes per pixel.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(bmp.pixels_.data() + static_cast<size_t>(y) * bmp.width_,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(bmp.width_) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return bmp;
}

bool Bitmap::SavePng(const std::string& path, std::string* error) const {
  if (empty()) {
    if (error) *error = "empty bitmap";
    return false;
  }
  // The surface borrows the bitmap's memory instead of copying it, so freeing it leaves the pixels
  // alone. The cast is there because SDL takes a non-const pointer.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(pixels_.data()), width_, height_, 32,
                                                      width_ * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    if (error) *error = SDL_GetError();
    return false;
  }
  int rc = IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) {
    if (error) *error = IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace tb
