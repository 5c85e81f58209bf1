#pragma once
// How DrawContext::DrawText sets a text: font, size in the units of the current transform
// (canvas units for widgets, world units in the world), colour, alignment in its box, and an
// outline or drop shadow that keeps it readable on busy backgrounds.

#include <string_view>

#include "platform/core/math.h"

namespace tb {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

namespace Fonts {
inline constexpr std::string_view kBold = "fonts/Lato-Bold.ttf";
inline constexpr std::string_view kRegular = "fonts/Lato-Regular.ttf";
}  // namespace Fonts

struct TextStyle {
  std::string_view font = Fonts::kBold;
  float size = 32;
  Color color = Color::White();
  TextAnchor anchor = TextAnchor::MiddleCenter;
  bool wrap = false;  // wrap lines at the box's width
  float outlineWidth = 0;
  Color outlineColor = Color::Black();
  Vector2 shadowOffset{0, 0};  // zero: no shadow
  Color shadowColor{0, 0, 0, 0.5f};
  // Changes often (the clock, counters, damage numbers): set from glyphs made once per
  // font, size and outline, so a new value allocates nothing.
  bool changing = false;
};

}  // namespace tb
