#pragma once
// "--scene menu": the main menu over an arena where bots spar (they cannot hurt each other,
// and one that falls out comes back), with the player's fighter, name and flag, the
// wardrobe, upgrade and spin buttons, the online reward and "Play", which loads the game
// scene.

namespace tb {

class Engine;
struct MenuScreens;

inline constexpr const char* kMenuScene = "menu";

void RegisterMenuScene(Engine& engine);
MenuScreens BuildMenuScene(Engine& engine);

}  // namespace tb
