#pragma once
// Helpers that build common widgets in code (scene builders, tools, tests). Each makes an
// object under `parent` with a RectTransform anchored (and pivoted) at `anchor` of the
// parent, at `position` from that point, of `size` canvas units.

#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace tb {

class Engine;
class Transform;
class Canvas;
class RectTransform;
class Image;
class Text;
class Button;
class Slider;
class InputField;
class Joystick;
class Sprite;

namespace Ui {

inline constexpr Vector2 kCenter{0.5f, 0.5f};
inline constexpr Vector2 kTopLeft{0, 1};
inline constexpr Vector2 kTopRight{1, 1};
inline constexpr Vector2 kBottomLeft{0, 0};
inline constexpr Vector2 kBottomRight{1, 0};
inline constexpr Vector2 kTop{0.5f, 1};
inline constexpr Vector2 kBottom{0.5f, 0};
inline constexpr Vector2 kLeft{0, 0.5f};
inline constexpr Vector2 kRight{1, 0.5f};

Canvas& CreateCanvas(Engine& engine, std::string name, int sortingOrder = 0);
RectTransform& CreateRect(Transform& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size);
Image& CreateImage(Transform& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size,
                   Color color = Color::White(), const Sprite* sprite = nullptr);
Text& CreateText(Transform& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size,
                 std::string_view text, float fontSize = 32, Color color = Color::White());
// An empty label as the match draws its numbers and names: a dark outline and a drop shadow,
// readable over any arena's sky.
Text& CreateOutlinedText(Transform& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size,
                         float fontSize, Color color = Color::White());
// A rounded button with a centred, outlined label (its child "Label").
Button& CreateButton(Transform& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size,
                     std::string_view label, Color color = Color::FromRgb(0x2F80ED));
// A bar with a "Fill" and a round "Handle" (hidden when showHandle is false).
Slider& CreateSlider(Transform& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size,
                     bool showHandle = true);
InputField& CreateInputField(Transform& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size,
                             std::string_view placeholder);
// A touch area with a ring background and a knob.
Joystick& CreateJoystick(Transform& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 areaSize,
                         float radius);

}  // namespace Ui
}  // namespace tb
