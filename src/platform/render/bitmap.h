#pragma once
// Bitmap: pixels in memory, 8-bit RGBA in byte order R, G, B, A, rows top to bottom. What
// PNG files load into and what screenshots read back; textures are made from bitmaps.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace tb {

struct Color32 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr bool operator==(const Color32&) const = default;
  static Color32 From(Color c);
};

class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height, Color32 fill = {0, 0, 0, 0});

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  Color32 At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  void Set(int x, int y, Color32 c) { pixels_[static_cast<size_t>(y) * width_ + x] = c; }
  Color32* data() { return pixels_.data(); }
  const Color32* data() const { return pixels_.data(); }

  // The largest side a picture read from a file may have: four times the largest the game
  // ships (a 480x270 sky), so a damaged header cannot make a huge bitmap (16 MiB at most).
  static constexpr int kMaxFileSide = 2048;

  // PNG (or anything SDL_image reads) from a file path; nullopt and `error` when unreadable
  // or larger than kMaxFileSide (a PNG is refused by its header, before decoding).
  static std::optional<Bitmap> LoadFile(const std::string& path, std::string* error = nullptr);
  // Width and height as a PNG file's header declares them, unchecked; false when the file is
  // not a PNG or cannot be read.
  static bool ReadPngHeader(const std::string& path, uint32_t& width, uint32_t& height);
  // What stands in for a picture that cannot be decoded: small and plainly wrong (a magenta
  // and black check), never a bitmap of the size a damaged file claims.
  static Bitmap Placeholder();
  // Writes a PNG; false and `error` when it cannot.
  bool SavePng(const std::string& path, std::string* error = nullptr) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<Color32> pixels_;
};

}  // namespace tb
