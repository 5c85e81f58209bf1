#pragma once
// Tool scenes that play a real match up to one of its screens, to look at it or take its
// picture (--screenshot): "end-win" (the player wins at once), "end-loss" (a bot wins),
// "respawn" (the player falls with the respawn on offer) and "chest" (a win with nine chest
// points saved, then the chest opened by an advertisement that always pays). They change the
// profile in --data-dir like a real match; use a folder of their own.

namespace tb {

class Engine;

void RegisterScreensPreviewScenes(Engine& engine, int arena);

}  // namespace tb
