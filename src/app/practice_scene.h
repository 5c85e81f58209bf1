#pragma once
// The practice scene: the player's fighter against training dummies on an arena, with the
// keyboard (or a gamepad). It shows the fighters as they play until the match flow exists.

namespace tb {

class Engine;

void RegisterPracticeScene(Engine& engine);
void BuildPracticeScene(Engine& engine);

}  // namespace tb
