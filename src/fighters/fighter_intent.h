#pragma once
// FighterIntent: what a fighter's controller asks of it for one physics step. The player's
// controller fills it from buttons, joystick or keyboard; a bot's from its rules; tests from
// their script. Character::Drive turns it, with the fighter's state, into movement.

#include "common/enums.h"

namespace tb {

struct FighterIntent {
  // Horizontal intent: -1 left, 1 right, 0 stand (a bot may pass a smaller factor).
  float moveX = 0;
  // Start a jump. The first from the ground is a normal jump; a later one is the second
  // jump (a high kick for the player). Refused after two jumps in the air.
  bool jump = false;
  // Start an attack (Character::Attack), when the fighter is free to act.
  bool attack = false;
  // Throw the held weapon, when on the ground and free to act.
  bool throwWeapon = false;
  // Fire this special skill; None asks for nothing.
  CharacterSkill skill = CharacterSkill::None;
};

}  // namespace tb
