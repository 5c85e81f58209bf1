// Choosing the arena and the sky: the tutorial first, never the same twice in a row when
// there is a choice, and a menu that only sets the sky.

#include <set>

#include "arena_fixture.h"
#include "common/config.h"
#include "match/map_manager.h"
#include "match/sky_background.h"
#include "platform/render/bitmap.h"
#include "platform/render/sprite.h"
#include "platform/storage/player_prefs.h"
#include "progression/string_define.h"

namespace tb::test {
namespace {

// Runs the arena and sky choice against an in-memory preference store and a freshly reset Config.
// Each test sets the played-match count and the last choice, then calls LoadScene, which builds a
// sky and a manager from the fixture's templates and returns the arena made, or null for a menu.
// EndScene removes those objects so the next load starts clean, while Config and the preferences
// carry over, and that carry-over is what the no-repeat tests rely on.
class MapManagerTest : public ArenaTest {
 protected:
  void SetUp() override {
    PlayerPrefs::OpenInMemory();
    Config::Reset();
    const std::vector<AsciiLayer> layers = {{"Ground", {"########"}, {}}, {"Jump", {"........"}, {}}};
    tutorial = &MakeArena(layers, {}, 0, "Map/MapTut");
    // The names must differ, because KeyOf tells arenas apart by name alone.
    for (int i = 1; i <= 3; ++i) arenas[i] = &MakeArena(layers, {}, 0, "Map/A" + std::to_string(i));
    for (int i = 0; i < 3; ++i)
      skies.push_back(Sprites::Create("test/sky" + std::to_string(i), Bitmap(2, 2, {10, 20, 30, 255})));
  }
  void TearDown() override { PlayerPrefs::Close(); }

  // One game-scene load: a manager made with these values; returns the arena it made.
  GameObject* LoadScene(std::map<int, const Template*> maps, bool realMap = true) {
    GameObject* arena = nullptr;
    engine.Construct([&] {
      GameObject& skyObject = engine.CreateObject("Sky");
      sky = &skyObject.AddComponent<SkyBackground>();
      GameObject& o = engine.CreateObject("MapManager");
      manager = &o.AddComponent<MapManager>();
      manager->bgImg = sky;
      manager->skySps = skies;
      manager->realMap = realMap;
      // The manager's fields are all filled inside the Construct callback, and its arena is read
      // only after Construct returns.
      manager->maps = std::move(maps);
    });
    arena = manager->arena();
    return arena;
  }
  // Accepts the null arena of a menu load. Check sky and manager before calling this, since both
  // point at destroyed objects afterwards.
  void EndScene(GameObject* arena) {
    if (arena) engine.Destroy(*arena);
    engine.Destroy(manager->gameObject());
    engine.Destroy(sky->gameObject());
    engine.Frame(0);
  }
  // Gives -1 for null and for the tutorial, which is not in the map.
  int KeyOf(const GameObject* arena) const {
    for (const auto& [k, t] : arenas)
      if (arena && arena->name() == t->name()) return k;
    return -1;
  }

  const Template* tutorial = nullptr;
  std::map<int, const Template*> arenas;
  std::vector<const Sprite*> skies;
  MapManager* manager = nullptr;
  SkyBackground* sky = nullptr;
};

TEST_F(MapManagerTest, FirstMatchUsesTheTutorialWhateverTheLastArenaWas) {
  for (int last : {0, 1, 3}) {
    for (bool stored : {false, true}) {
      SCOPED_TRACE("lastMap " + std::to_string(last) + (stored ? ", count stored" : ", no count yet"));
      Config::lastMap = last;
      if (stored) PlayerPrefs::SetInt(StringDefine::PLAYED_MATCH_AMOUNT, 1);
      GameObject* arena = LoadScene(arenas);
      ASSERT_NE(arena, nullptr);
      EXPECT_EQ(arena->name(), "Map/MapTut");
      EXPECT_EQ(Map::instance(), arena->GetComponent<Map>());
      // The tutorial is not recorded as the last arena, so the earlier value survives.
      EXPECT_EQ(Config::lastMap, last);
      EndScene(arena);
    }
  }
}

TEST_F(MapManagerTest, LaterMatchesNeverRepeatTheLastArena) {
  // A count of 1 still gives the tutorial, so 2 is the lowest count that reaches the ordinary
  // arenas.
  PlayerPrefs::SetInt(StringDefine::PLAYED_MATCH_AMOUNT, 2);
  Config::lastMap = 2;
  int previous = 2;
  std::set<int> seen;
  // With 2 as the last arena, the first load must give 1 or 3; the many loads let every key turn
  // up.
  for (int match = 0; match < 60; ++match) {
    GameObject* arena = LoadScene(arenas);
    int key = KeyOf(arena);
    ASSERT_GE(key, 1);
    EXPECT_NE(key, previous) << "match " << match;
    EXPECT_EQ(Config::lastMap, key);
    seen.insert(key);
    previous = key;
    EndScene(arena);
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

TEST_F(MapManagerTest, WithOneArenaEveryMatchUsesIt) {
  PlayerPrefs::SetInt(StringDefine::PLAYED_MATCH_AMOUNT, 5);
  for (int match = 0; match < 3; ++match) {
    // From the second load on, lastMap already equals the only key, so the no-repeat rule has to
    // give way.
    GameObject* arena = LoadScene({{1, arenas[1]}});
    EXPECT_EQ(KeyOf(arena), 1);
    EXPECT_EQ(Config::lastMap, 1);
    EndScene(arena);
  }
}

TEST_F(MapManagerTest, SkyNeverRepeatsWhenThereIsAChoiceAndIsShown) {
  int previous = Config::lastBg;
  for (int i = 0; i < 30; ++i) {
    GameObject* arena = LoadScene(arenas, /*realMap=*/false);
    EXPECT_EQ(arena, nullptr);  // a menu's manager makes no arena
    // Guards the use of lastBg as an index into skies below.
    ASSERT_GE(Config::lastBg, 0);
    EXPECT_NE(Config::lastBg, previous);
    EXPECT_EQ(sky->sprite, skies[Config::lastBg]);
    previous = Config::lastBg;
    EndScene(arena);
  }
  // lastBg may still be 1 or 2 here, beyond the shortened list; the next load must bring it to 0.
  skies.resize(1);
  for (int i = 0; i < 3; ++i) {
    EndScene(LoadScene(arenas, false));
    EXPECT_EQ(Config::lastBg, 0);
  }
}

TEST_F(MapManagerTest, ArenasAlreadyInTheSceneAreSwitchedOff) {
  PlayerPrefs::SetInt(StringDefine::PLAYED_MATCH_AMOUNT, 3);
  // Placed before the manager exists, so the load has to switch it off and leave Map::instance()
  // on the new arena.
  GameObject& old = arenas[1]->Instantiate();
  GameObject* arena = LoadScene(arenas);
  ASSERT_NE(arena, nullptr);
  EXPECT_FALSE(old.activeSelf());
  EXPECT_TRUE(arena->activeInHierarchy());
  EXPECT_EQ(Map::instance(), arena->GetComponent<Map>());
}

}  // namespace
}  // namespace tb::test
