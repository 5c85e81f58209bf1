#pragma once
// UI_Util: picture transparency for the HUD, the skill buttons and the movement arrows,
// which set it every frame: a value already in place is left alone.

namespace tb {

class Graphic;

class UI_Util {
 public:
  // Keeps the picture's colour and sets its alpha, unless it already has that alpha. A null
  // picture is ignored.
  static void SetAlpha(Graphic* picture, float a);
};

}  // namespace tb
