#include "app/match_services.h"

#include "app/service_startup.h"
#include "common/enums.h"
#include "common/event_dispatcher.h"
#include "common/object_pool.h"
#include "fighters/fighter_prefabs.h"
#include "match/arena_catalog.h"
#include "sound/audio_manager.h"
#include "match/item.h"
#include "match/map_manager.h"
#include "match/sky_background.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "progression/catalogue_loader.h"
#include "progression/game_data.h"
#include "progression/item_util.h"
#include "screens/menu_screens.h"

namespace tb {

void EnsureMatchServices(Engine& engine) {
  if (!EventDispatcher::Instance) engine.CreateObject("EventDispatcher").AddComponent<EventDispatcher>();
  if (!GameData::instance) engine.CreateObject("GameData").AddComponent<GameData>();
  if (!ObjectPool::Instance) {
    auto& pool = engine.CreateObject("ObjectPool").AddComponent<ObjectPool>();
    pool.hitEffectPf = &FighterPrefabs::HitSpark();
    pool.hpViewPf = &FighterPrefabs::HpNumber();
    pool.bulletWeaponPf = &FighterPrefabs::ThrownWeapon();
    // Enough of each for four fighters at full tilt, so play never has to make more.
    pool.prefAmounts = {{&FighterPrefabs::HitSpark(), 16}, {&FighterPrefabs::HpNumber(), 16},
                        {&FighterPrefabs::Bullet(), 12}, {&FighterPrefabs::ThrownWeapon(), 6}};
    // A thrown weapon lands as a pickup of its kind, and pickups stay until picked up; the
    // rain of apples and coins stops at ten lying about, which may all be of one kind.
    for (ItemType kind : EnumValues<ItemType>())
      if (const Template* pickup = Item::TemplateFor(kind))
        pool.prefAmounts.push_back({pickup, ItemUtil::IsHealthItem(kind) || kind == ItemType::Coin ? 10 : 4});
    // The menu's flag list: one entry per flag picture (the flag table may not be filled yet).
    const auto flags = CatalogueLoader::ListFiles(CatalogueLoader::kFlagFolder, ".png").size();
    pool.prefAmounts.push_back({&FlagItemTemplate(), static_cast<int>(flags)});
  }
  if (!AudioManager::instance) {
    auto& audio = engine.CreateObject("AudioManager").AddComponent<AudioManager>();
    audio.sounds = AudioManager::LoadSoundTable();
  }
  EnsureLongLivedServices(engine);
}

ArenaShell BuildArenaShell(Engine& engine) {
  if (!ArenaCatalog::tutorial() && ArenaCatalog::arenas().empty()) ArenaCatalog::Load();
  EnsureMatchServices(engine);

  GameObject& cameraObject = engine.CreateObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.transform().SetPosition({0, 3, -10});
  cameraObject.AddComponent<Camera>().orthographicSize = 7.0f;

  auto& sky = engine.CreateObject("Sky").AddComponent<SkyBackground>();
  auto& manager = engine.CreateObject("MapManager").AddComponent<MapManager>();
  manager.bgImg = &sky;
  manager.skySps = ArenaCatalog::skies();
  manager.maps = ArenaCatalog::arenas();
  return {cameraObject, manager};
}

}  // namespace tb
