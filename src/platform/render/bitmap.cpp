/*
 * Converts float colours to bytes and builds filled pixel buffers.
 */
#include "platform/render/bitmap.h"

#include <algorithm>
#include <cmath>

namespace tb {

Color32 Color32::From(Color c) {
  // Clamping first keeps the cast in range: 1.2 gives 255, 0.5 gives 128.
  auto b = [](float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

Bitmap::Bitmap(int width, int height, Color32 fill)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * height_, fill) {}

}  // namespace tb
