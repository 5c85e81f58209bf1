#pragma once
// FighterLook: how a fighter's colour shows on screen. One tint per colour, shared by the
// plates, the avatar board, the off-screen arrows and the winner's title, so a colour reads
// the same everywhere; and one mark per colour (circle, star, triangle, diamond) beside it,
// so fighters differ also to a player who cannot tell the colours apart.

#include "common/enums.h"
#include "platform/core/math.h"

namespace tb {

class Sprite;

namespace FighterLook {

// The colour's tint; a light grey for None.
Color Tint(SkinColor color);
// The colour's mark picture (white, tinted by its widget); null for None.
const Sprite* Mark(SkinColor color);

// The marks are on unless the player switched them off.
bool MarksShown();
void SetMarksShown(bool shown);

}  // namespace FighterLook
}  // namespace tb
