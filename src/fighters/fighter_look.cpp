/*
 * Maps each fighter colour to a fixed tint and a mark picture, and holds the one switch that says
 * whether marks are wanted.
 */
#include "fighters/fighter_look.h"

#include "platform/render/sprite.h"

namespace tb::FighterLook {
namespace {

// One value for the whole program; Mark does not consult it, so callers ask MarksShown themselves.
bool marksShown = true;

}  // namespace

Color Tint(SkinColor color) {
  switch (color) {
    case SkinColor::Red: return Color::FromRgb(0xE53935);
    case SkinColor::Yellow: return Color::FromRgb(0xFBC02D);
    case SkinColor::Blue: return Color::FromRgb(0x1E88E5);
    case SkinColor::Purple: return Color::FromRgb(0x8E24AA);
    case SkinColor::None: break;
  }
  // None ends up here, and so would a value outside the enum.
  return Color::FromRgb(0xCBD5E1);
}

const Sprite* Mark(SkinColor color) {
  switch (color) {
    case SkinColor::Red: return Sprites::Load("sprites/hud/mark_red.png");
    case SkinColor::Yellow: return Sprites::Load("sprites/hud/mark_yellow.png");
    case SkinColor::Blue: return Sprites::Load("sprites/hud/mark_blue.png");
    case SkinColor::Purple: return Sprites::Load("sprites/hud/mark_purple.png");
    case SkinColor::None: break;
  }
  // Callers must be ready for null, since a colourless fighter has no picture.
  return nullptr;
}

bool MarksShown() { return marksShown; }
void SetMarksShown(bool shown) { marksShown = shown; }

}  // namespace tb::FighterLook
