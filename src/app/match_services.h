#pragma once
// The run-long services every scene with fighters needs (event bus, catalogues, object pool,
// sound, and the ad, analytics and tuning services), made when no earlier scene made them;
// they survive later scene loads.

namespace tb {

class Engine;
class GameObject;
class MapManager;

void EnsureMatchServices(Engine& engine);

// What every scene with fighters on an arena is built on: the run-long services, the camera,
// the sky and the map manager (which picks and makes the arena). The scene adds the match
// controller, then the camera controller, in that order.
struct ArenaShell {
  GameObject& camera;
  MapManager& maps;
};
ArenaShell BuildArenaShell(Engine& engine);

}  // namespace tb
