/*
 * Holds the output size and full-screen flag as process-wide state.
 */
#include "platform/render/screen.h"

namespace tb {
namespace {
int screenWidth = 1280;
int screenHeight = 720;
bool isFullScreen = false;
std::function<bool(bool)>& Handler() {
  static std::function<bool(bool)> handler;
  return handler;
}
}  // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }
// A zero or negative size is ignored, so the last usable one stays.
void Screen::SetSize(int width, int height) {
  if (width > 0 && height > 0) {
    screenWidth = width;
    screenHeight = height;
  }
}
bool Screen::fullScreen() { return isFullScreen; }
void Screen::SetFullScreen(bool fullScreen) {
  if (Handler()) {
    // The flag changes only if the handler reports success; a refused switch leaves it as it was.
    if (Handler()(fullScreen)) isFullScreen = fullScreen;
  } else {
    isFullScreen = fullScreen;
  }
}
void Screen::SetFullScreenHandler(std::function<bool(bool)> handler) { Handler() = std::move(handler); }

}  // namespace tb
