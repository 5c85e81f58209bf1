#pragma once
// The match HUD over a practice-style fight: the player's fighter against three training
// dummies on an arena, started by the HUD's curtain and banner and timed by its clock. The
// fight is a real match: it ends on the clock or when one fighter is left, and the next one
// starts a moment later by loading the scene again.

namespace tb {

class Engine;

inline constexpr const char* kGameHudScene = "game-hud";

void RegisterGameHudScene(Engine& engine);
void BuildGameHudScene(Engine& engine);

}  // namespace tb
