#include "app/arena_scene.h"

#include <algorithm>
#include <string>

#include "match/arena_catalog.h"
#include "match/arena_overlay.h"
#include "match/map.h"
#include "match/map_manager.h"
#include "match/sky_background.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/template.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"

namespace tb {
namespace {

// Moves the camera with the arrow keys, kept inside the arena's camera limits like the
// match camera keeps it.
class ArenaViewer final : public Component {
 public:
  void LateUpdate() override {
    Camera* camera = GetComponent<Camera>();
    // Found, not required: the scene builder places the camera before the arena has awoken.
    const Map* map = Map::instance();
    if (!camera || !map || !map->minTf || !map->maxTf) return;
    Vector3 p = transform().position();
    const float speed = 12;
    p.x += Input::GetAxisRaw("Horizontal") * speed * Time::DeltaTime();
    p.y += Input::GetAxisRaw("Vertical") * speed * Time::DeltaTime();
    Vector2 lo = map->minTf->transform().position().xy(), hi = map->maxTf->transform().position().xy();
    float halfW = camera->viewWidth() / 2, halfH = camera->viewHeight() / 2;
    p.x = hi.x - lo.x > 2 * halfW ? std::clamp(p.x, lo.x + halfW, hi.x - halfW) : (lo.x + hi.x) / 2;
    p.y = hi.y - lo.y > 2 * halfH ? std::clamp(p.y, lo.y + halfH, hi.y - halfH) : (lo.y + hi.y) / 2;
    transform().SetPosition(p);
  }
};

}  // namespace

void RegisterArenaScene(Engine& engine, int arena) {
  engine.scenes().Register("arena", [arena](Engine& e) { BuildArenaScene(e, arena); });
}

void BuildArenaScene(Engine& engine, int arena) {
  if (!ArenaCatalog::tutorial() && ArenaCatalog::arenas().empty()) ArenaCatalog::Load();
  const Template* chosen = arena == 0 ? ArenaCatalog::tutorial() : nullptr;
  if (arena > 0) {
    auto it = ArenaCatalog::arenas().find(arena);
    if (it != ArenaCatalog::arenas().end()) chosen = it->second;
  }
  // A number that is not in the catalog, or a negative one, ends up here and falls back to the
  // tutorial, then to the first arena.
  if (!chosen) {
    Log::Error("Arena scene: no arena " + std::to_string(arena) + " (0 is the tutorial, 1 to " +
               std::to_string(ArenaCatalog::arenas().size()) + " the others)");
    chosen = ArenaCatalog::tutorial();
    if (!chosen && !ArenaCatalog::arenas().empty()) chosen = ArenaCatalog::arenas().begin()->second;
  }

  GameObject& cameraObject = engine.CreateObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  auto& camera = cameraObject.AddComponent<Camera>();
  // The tutorial's close view, the other arenas' usual one.
  camera.orthographicSize = arena == 0 ? 5.5f : 7.0f;

  GameObject& skyObject = engine.CreateObject("Sky");
  auto& sky = skyObject.AddComponent<SkyBackground>();
  engine.Construct([&] {
    auto& manager = engine.CreateObject("MapManager").AddComponent<MapManager>();
    manager.realMap = false;  // the arena is ours to choose here
    manager.bgImg = &sky;
    manager.skySps = ArenaCatalog::skies();
  });

  if (!chosen) return;
  GameObject& root = chosen->Instantiate();
  engine.CreateObject("Arena Overlay").AddComponent<ArenaOverlay>();
  // Start over the middle of the spawn area, a little above the ground.
  Vector3 start{0, 0, 0};
  if (const Map* map = root.GetComponent<Map>(); map && !map->maxPos.empty()) {
    // Takes the first column at key 0 or above. Keys -6, -2, 3 give 3; with only -6 and -2 the
    // search hits the end and steps back to -2, which needs the map to be non-empty.
    auto mid = map->maxPos.lower_bound(0);
    if (mid == map->maxPos.end()) --mid;
    start = {mid->second.x, mid->second.y + 3, 0};
  }
  cameraObject.transform().SetPosition(start);
  // Runs once by hand so that the start position is already within the limits.
  cameraObject.AddComponent<ArenaViewer>().LateUpdate();
}

}  // namespace tb
