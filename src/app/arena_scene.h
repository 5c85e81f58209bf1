#pragma once
// "--scene arena": one arena with its sky, to look at. --arena N picks it (0 the tutorial,
// 1..N the others in the order of maps/arenas.json). The arrow keys (or A/D, W/S) move the
// camera within the arena's camera limits, F3 shows the debug overlay (colliders, tags,
// spawn columns).

namespace tb {

class Engine;

// Registers the scene "arena" showing arena `arena`.
void RegisterArenaScene(Engine& engine, int arena);
void BuildArenaScene(Engine& engine, int arena);

}  // namespace tb
