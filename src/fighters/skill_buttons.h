#pragma once
// SkillButtons: the scene's skill buttons as the player's fighter sees them. While a scene
// shows them (the match HUD), a skill key presses its button, which spends the stock and
// waits the cool-down like a touch; without them (practice) the key acts at once.

#include "common/enums.h"

namespace tb {

class SkillButtons {
 public:
  virtual void PressSkill(CharacterSkill skill) = 0;

 protected:
  ~SkillButtons() = default;
};

}  // namespace tb
