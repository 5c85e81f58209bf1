/*
 * Estimates a text block's size from its code points, without a font, so that layout can run where
 * nothing is drawn.
 */
#include "platform/render/headless_render_backend.h"

#include <algorithm>
#include <cmath>

namespace tb {

TextHandle HeadlessRenderBackend::PrepareText(const TextRequest& r) {
  // Count code points per line (UTF-8 continuation bytes do not start a glyph).
  int lines = 1, longest = 0, current = 0;
  for (unsigned char ch : r.text) {
    if (ch == '\n') {
      longest = std::max(longest, current);
      current = 0;
      ++lines;
    } else if ((ch & 0xC0) != 0x80) {
      ++current;
    }
  }
  longest = std::max(longest, current);
  int advance = std::max(1, static_cast<int>(std::lround(r.pixelSize * 0.55)));
  int width = longest * advance + 2 * r.outline;
  if (r.wrapWidth > 0 && width > r.wrapWidth) {
    // With pixelSize 20, 30 glyphs and wrapWidth 100, advance is 11 and perLine is 9, giving 4
    // lines, width 99 and height 96.
    int perLine = std::max(1, r.wrapWidth / advance);
    lines += (longest - 1) / perLine;
    width = std::min(width, perLine * advance);
  }
  int height = static_cast<int>(std::lround(lines * r.pixelSize * 1.2)) + 2 * r.outline;
  // The key is nonzero so the handle tests true.
  return {1, width, height};
}

}  // namespace tb
