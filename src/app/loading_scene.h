#pragma once
// The loading scene, the first of a normal start: the game's name on its sky, the bar with
// its dots (Spash) and the run's long-lived services. It loads the menu.

#include <functional>

namespace tb {

class Engine;

inline constexpr const char* kLoadingScene = "loading";

// `startupProgress`: how far the start-up has read the game's data (empty: all read).
void RegisterLoadingScene(Engine& engine, std::function<float()> startupProgress = {});
void BuildLoadingScene(Engine& engine, const std::function<float()>& startupProgress);

}  // namespace tb
