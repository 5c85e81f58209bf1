/*
 * Converts colours to bytes, allocates pixel storage, reads a PNG's declared size without decoding
 * it, and draws a small check pattern.
 */
#include "platform/render/bitmap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>

namespace tb {

Color32 Color32::From(Color c) {
  // Clamping first keeps the result within a byte: 1.2 gives 255, and 0.5 gives 127.5, rounded to
  // 128.
  auto b = [](float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

Bitmap::Bitmap(int width, int height, Color32 fill)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * height_, fill) {}

bool Bitmap::ReadPngHeader(const std::string& path, uint32_t& width, uint32_t& height) {
  // Signature (8 bytes), then the IHDR chunk: length, "IHDR", width, height.
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::array<unsigned char, 24> head{};
  std::ifstream in(path, std::ios::binary);
  // A file shorter than 24 bytes fails here, leaving width and height untouched.
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
  if (std::memcmp(head.data(), kSignature, 8) != 0 || std::memcmp(head.data() + 12, "IHDR", 4) != 0) return false;
  auto big32 = [](const unsigned char* p) {
    // Most significant byte first: 0, 0, 1, 224 gives 256 + 224 = 480.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
  };
  width = big32(head.data() + 16);
  height = big32(head.data() + 20);
  return true;
}

Bitmap Bitmap::Placeholder() {
  constexpr int kSide = 8;
  Bitmap b(kSide, kSide);
  // Halving the coordinates makes 2x2 squares: (0,0) is black, (2,0) magenta.
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      b.Set(x, y, ((x / 2 + y / 2) % 2) ? Color32{255, 0, 255, 255} : Color32{0, 0, 0, 255});
  return b;
}

}  // namespace tb
