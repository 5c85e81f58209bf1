#pragma once
// The match HUD's layout at the 1280x720 reference: the curtain, the start banner, the clock
// at the top, the four colours' avatars with their win counts, and the on-screen controls
// (the move joystick with its two arrows bottom left; attack, jump and throw bottom right;
// the keys are the player's fighter's own). Call it while the scene is being built, then
// set the panel fields of the returned HUD before construction ends (the HUD reads them
// when it awakes).

namespace tb {

class Engine;
class GameUI;

GameUI& BuildGameHud(Engine& engine);

}  // namespace tb
