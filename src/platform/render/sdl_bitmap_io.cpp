// Bitmap's PNG files, read and written through SDL_image.

#include "platform/render/bitmap.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace tb {

std::optional<Bitmap> Bitmap::LoadFile(const std::string& path, std::string* error) {
  auto tooLarge = [&](uint32_t w, uint32_t h) {
    if (w <= kMaxFileSide && h <= kMaxFileSide) return false;
    if (error)
      *error = "declares " + std::to_string(w) + "x" + std::to_string(h) + " pixels, more than the " +
               std::to_string(kMaxFileSide) + "x" + std::to_string(kMaxFileSide) + " a picture may have";
    return true;
  };
  // A PNG's header is checked before the decoder allocates what it declares.
  uint32_t declaredW = 0, declaredH = 0;
  if (ReadPngHeader(path, declaredW, declaredH) && tooLarge(declaredW, declaredH)) return std::nullopt;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    if (error) *error = IMG_GetError();
    return std::nullopt;
  }
  if (tooLarge(static_cast<uint32_t>(loaded->w), static_cast<uint32_t>(loaded->h))) {
    SDL_FreeSurface(loaded);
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
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(pixels_.data()), width_, height_, 32,
                                                      width_ * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    if (error) *error = SDL_GetError();
    return false;
  }
  // IMG_SavePNG closes the file itself and drops what the close says, so a full disk (or
  // /dev/full) would pass as written: the close is ours and checked.
  SDL_RWops* out = SDL_RWFromFile(path.c_str(), "wb");
  if (!out) {
    SDL_FreeSurface(s);
    if (error) *error = SDL_GetError();
    return false;
  }
  const bool encoded = IMG_SavePNG_RW(s, out, 0) == 0;
  std::string why = encoded ? "" : IMG_GetError();
  SDL_FreeSurface(s);
  const bool closed = SDL_RWclose(out) == 0;
  if (encoded && !closed) why = std::string("the file could not be finished: ") + SDL_GetError();
  if (!encoded || !closed) {
    // No half picture left under the name (a device such as /dev/full is left alone).
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
    if (error) *error = why;
    return false;
  }
  return true;
}

}  // namespace tb
