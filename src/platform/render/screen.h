#pragma once
// Screen: the size of what is drawn, in output pixels (high-DPI aware), and full screen.
// The renderer writes the size every frame; headless runs keep the size they were given
// (1280x720 unless set). Screen points used by Camera and Input are in these pixels with
// the origin at the lower-left corner, y up.

#include <functional>

namespace tb {

class Screen {
 public:
  static int width();
  static int height();
  static float aspect() { return height() > 0 ? float(width()) / float(height()) : 1.0f; }
  static void SetSize(int width, int height);

  static bool fullScreen();
  // Asks the window to switch; a headless run just records it.
  static void SetFullScreen(bool fullScreen);
  // The window's switch (set by whoever owns the window; empty to detach).
  static void SetFullScreenHandler(std::function<bool(bool)> handler);
};

}  // namespace tb
