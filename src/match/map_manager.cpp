/*
 * Draws the sky and then, for a real match, the arena, as the scene awakes. Both draws repeat
 * until they differ from the last choice, which Config carries from one scene to the next.
 * Problems are logged, and a bad arena key falls back to the first usable entry.
 */
#include "match/map_manager.h"

#include <string>

#include "common/config.h"
#include "common/match_random.h"
#include "match/map.h"
#include "match/sky_background.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/template.h"
#include "platform/storage/player_prefs.h"
#include "progression/profile_values.h"
#include "progression/string_define.h"

namespace tb {

void MapManager::Awake() {
  ChooseSky();
  if (!realMap) return;
  ChooseArena();
}

void MapManager::ChooseSky() {
  if (skySps.empty()) {
    Log::Error("MapManager: no sky pictures to choose from");
    return;
  }
  const int n = static_cast<int>(skySps.size());
  // Range leaves out its upper bound, so this gives 0 to n - 1. The n > 1 test below keeps a
  // single picture from redrawing for ever.
  int index = MatchRandom::Setup().Range(0, n);
  while (index == Config::lastBg && n > 1) index = MatchRandom::Setup().Range(0, n);
  Config::lastBg = index;
  if (SkyBackground* sky = bgImg.Get()) sky->sprite = skySps[index];
}

void MapManager::ChooseArena() {
  std::vector<Map*> live;
  engine().FindObjectsOfType<Map>(live);
  // Arenas already in the scene are switched off before the new one is made, so this loop cannot
  // catch it.
  for (Map* m : live) m->gameObject().SetActive(false);

  if (ProfileValues::Get(StringDefine::PLAYED_MATCH_AMOUNT) == 1) {
    if (const Template* tutorial = Template::Find("Map/MapTut")) {
      arena_ = &tutorial->Instantiate();
      return;
    }
    Log::Error("MapManager: the tutorial arena \"Map/MapTut\" is missing; using another arena");
  }
  const int n = static_cast<int>(maps.size());
  if (n == 0) {
    Log::Error("MapManager: no arenas to choose from");
    return;
  }
  int key = MatchRandom::Setup().Range(1, n + 1);
  while (key == Config::lastMap && n > 1) key = MatchRandom::Setup().Range(1, n + 1);
  // With keys 1, 2 and 5, n is 3 and a draw of 3 finds nothing; the fallback then takes key 1 if
  // it has a template, even if that was the last arena.
  auto it = maps.find(key);
  if (it == maps.end() || !it->second) {
    // Keys must run 1..N; rather than no arena, take the first one there is.
    Log::Error("MapManager: no arena under key " + std::to_string(key) + " (keys must run 1 to " + std::to_string(n) + ")");
    it = maps.begin();
    while (it != maps.end() && !it->second) ++it;
    if (it == maps.end()) return;
    key = it->first;
  }
  // Stores the key really used, after any fallback; the tutorial returns earlier and leaves it
  // unchanged.
  Config::lastMap = key;
  arena_ = &it->second->Instantiate();
}

}  // namespace tb
