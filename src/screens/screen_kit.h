#pragma once
// The widgets every screen is made of, in one look: outlined labels, icons,
// wide rounded buttons, framed panels, dimmed touch blockers, fighter and hat pictures.

#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace tb {

class Button;
class Image;
class InputBlocker;
class RectTransform;
class SkeletonGraphic;
class Text;
class Transform;

namespace ScreenKit {

inline const Color kInk{0.04f, 0.06f, 0.12f, 0.92f};
inline const Color kGold = Color::FromRgb(0xFFE066);
inline const Color kGreen = Color::FromRgb(0x16A34A);
inline const Color kBlue = Color::FromRgb(0x2563EB);
inline const Color kSlate = Color::FromRgb(0x64748B);
inline const Color kPanel{0.09f, 0.12f, 0.22f, 0.94f};
inline const Color kSoft{0.86f, 0.9f, 1, 1};

Text& Label(Transform& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size,
            std::string_view text, float fontSize, Color color = Color::White());
// A picture that takes no touches; no sprite leaves it blank.
Image& Icon(Transform& parent, std::string name, Vector2 position, float size, const char* sprite);
// A rounded button of `color`; its label and icons are children the caller adds.
Button& ActionButton(Transform& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size,
                     Color color);
// A rounded panel of `inside` with a light rim; it lets touches through.
Image& Panel(Transform& parent, std::string name, Vector2 position, Vector2 size, Color inside = kPanel);
// A dimmed layer over the whole parent that takes every touch under it.
InputBlocker& Blocker(Transform& parent, std::string name, float alpha);
// A fighter picture standing on the widget's pivot, `units` canvas units per skeleton unit.
SkeletonGraphic& FighterPicture(Transform& parent, std::string name, Vector2 position, float units);
// A hat picture for a fighter picture of the same parent and scale (it rides "hat_tip").
SkeletonGraphic& HatPicture(Transform& parent, std::string name, float units);
// One hat icon per hat id (child index = id), each hidden.
void HatChildren(RectTransform& list, float size);
// Lets a key or pad button ("Submit", "Cancel") press `button`.
void BindKey(Button& button, const char* inputButton);
// The click every button of the screens makes.
void ClickSound();

}  // namespace ScreenKit
}  // namespace tb
