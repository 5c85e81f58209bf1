// The controller making a match: the player and three bots on the arena's spawn columns,
// their colours, names and flags, whom the bots hunt at each bot level and after deaths, and
// what it does when the arena or the pools are too small.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "bots/enemy.h"
#include "fighters/fight_fixture.h"
#include "fighters/fighter_template.h"
#include "match/map.h"
#include "progression/player_data.h"

namespace tb::test {
namespace {

const Template& FlowPlayerPf() {
  static const Template t("Test/FlowPlayer", [](GameObject& root) { BuildFighter<Player>(root); });
  return t;
}

const Template& FlowEnemyPf() {
  static const Template t("Test/FlowEnemy", Enemy::BuildTemplate);
  return t;
}

// Runs test code in the middle of a frame, as a scene object would.
class FlowHook final : public Component {
 public:
  std::function<void()> onUpdate;
  void Update() override {
    if (onUpdate) onUpdate();
  }
};

// Bot level -> the rank points that give it.
int RankPointsFor(int level) {
  static const int rp[] = {0, 0, 100, 400, 700, 850, 950, 1500};
  return rp[level];
}

// A generated match on flat ground: spawn columns at `columns` (cell x, top at y = 0), the
// player's rank points giving bot level `level`, and the controller making the fighters.
struct GeneratedMatch {
  explicit GeneratedMatch(std::vector<int> columns = {-6, -2, 2, 6, 10}, int level = 1,
                          std::function<void()> beforeStart = {}) {
    f.AddGround(-40, 40);
    PlayerData::instance().SetRankPoint(RankPointsFor(level));
    f.engine.Construct([&] {
      map = &f.engine.CreateObject("Arena").AddComponent<Map>();
      map->maxPos.clear();
      for (int x : columns) map->maxPos[x] = {float(x), -1};
      if (beforeStart) beforeStart();
      game = &f.engine.CreateObject("GameManager").AddComponent<GameManager>();
      game->fakeDamage = false;
      game->playerPf = &FlowPlayerPf();
      game->enemyPf = &FlowEnemyPf();
      for (SkinColor c : {SkinColor::Blue, SkinColor::Purple, SkinColor::Red, SkinColor::Yellow})
        game->characterInfoes.push_back({c, std::string(EnumName(c)) + "Default", 0});
      hook = &f.engine.CreateObject("Hook").AddComponent<FlowHook>();
    });
    f.Step(1);
  }
  std::vector<Enemy*> Bots() {
    std::vector<Enemy*> out;
    for (MatchFighter* c : game->characters)
      if (auto* e = dynamic_cast<Enemy*>(c)) out.push_back(e);
    return out;
  }
  void Start() {
    EventDispatcher::Instance->PostEvent<EventID::StartGame>(nullptr);
    f.Step(1);
  }
  // One frame in which `who` die one after the other.
  void KillInOneFrame(std::vector<Character*> who) {
    hook->onUpdate = [who] {
      for (Character* c : who) c->AddHp(true, -c->currentHp - 1, true);
    };
    f.Step(1);
    hook->onUpdate = nullptr;
  }
  // Each bot's (findPlayer, attackBot), in list order.
  std::vector<std::pair<bool, bool>> Focus() {
    std::vector<std::pair<bool, bool>> out;
    for (Enemy* e : Bots()) out.emplace_back(e->findPlayer, e->attackBot);
    return out;
  }

  FightFixture f;
  Map* map = nullptr;
  GameManager* game = nullptr;
  FlowHook* hook = nullptr;
};

TEST(MatchFlowTest, MakesThePlayerAndThreeDistinctBotsOnSpawnColumns) {
  GeneratedMatch m;
  GameManager& game = *m.game;
  ASSERT_EQ(game.characters.size(), 4u);
  Player* player = Player::instance();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(*game.characters.begin(), player);  // the player comes first
  EXPECT_EQ(game.gameState, GameState::None);   // standing until the start signal

  // The player stands on a middle column (|x| <= 4), everyone on a column of their own,
  // lifted two units; the taken columns are gone from the arena.
  std::set<int> used;
  for (MatchFighter* c : game.characters) {
    Vector3 at = c->transform().position();
    int x = int(std::lround(at.x));
    EXPECT_NEAR(at.x, float(x), 1e-3f);
    used.insert(x);
  }
  EXPECT_LE(std::abs(std::lround(player->transform().position().x)), 4);
  EXPECT_EQ(used.size(), 4u);
  EXPECT_EQ(m.map->maxPos.size(), 1u);
  for (int x : used) EXPECT_FALSE(m.map->maxPos.contains(x)) << x;

  // Bots: the three colours the player does not wear, distinct names from the pool (not
  // the player's), distinct flags; every colour has its avatar.
  std::set<SkinColor> colours{player->FighterColor()};
  std::set<std::string> names;
  std::set<const Sprite*> flags;
  std::vector<Enemy*> bots = m.Bots();
  ASSERT_EQ(bots.size(), 3u);
  for (Enemy* e : bots) {
    EXPECT_EQ(e->entityType(), EntityType::Enemy);
    colours.insert(e->FighterColor());
    EXPECT_TRUE(Config::CharNames.contains(e->playerName)) << e->playerName;
    EXPECT_NE(e->playerName, player->playerName);
    names.insert(e->playerName);
  }
  EXPECT_EQ(colours.size(), 4u);
  EXPECT_FALSE(colours.contains(SkinColor::None));
  EXPECT_EQ(names.size(), 3u);
  EXPECT_EQ(game.skinAvatarSprites.size(), 4u);
  // The last bot keeps its plain colour.
  EXPECT_EQ(bots[2]->skinName, std::string(EnumName(bots[2]->FighterColor())));

  m.Start();
  EXPECT_EQ(game.gameState, GameState::Playing);
  EXPECT_TRUE(game.IsPlaying());
}

TEST(MatchFlowTest, TheBotLevelDecidesWhoHuntsThePlayer) {
  using F = std::vector<std::pair<bool, bool>>;  // per bot: (findPlayer, attackBot)
  const F noneHunt = {{false, true}, {false, true}, {false, true}};
  const F firstHunts = {{true, true}, {false, true}, {false, true}};
  const F twoHunt = {{true, true}, {true, true}, {false, true}};
  const F allHunt = {{true, false}, {true, false}, {true, false}};
  const F expected[] = {{}, noneHunt, noneHunt, firstHunts, twoHunt, twoHunt, allHunt, allHunt};
  for (int level = 1; level <= 7; ++level) {
    SCOPED_TRACE(level);
    GeneratedMatch m({-6, -2, 2, 6, 10}, level);
    std::vector<Enemy*> bots = m.Bots();
    ASSERT_EQ(bots.size(), 3u);
    EXPECT_EQ(bots[0]->levelBot, level);
    EXPECT_EQ(m.Focus(), expected[level]);
    for (Enemy* e : bots) {
      EXPECT_TRUE(e->attackPlayer);
      // Told afresh whom to hunt, it forgets whom it had in view and in reach.
      EXPECT_EQ(e->targetInView.Get(), nullptr);
      EXPECT_EQ(e->targetAttack.Get(), nullptr);
    }
  }
}

TEST(MatchFlowTest, FocusFollowsDeathsAndRespawns) {
  GeneratedMatch m({-6, -2, 2, 6, 10, 14}, 3);
  m.Start();
  std::vector<Enemy*> bots = m.Bots();
  ASSERT_EQ(bots.size(), 3u);
  ASSERT_TRUE(bots[0]->findPlayer);

  // The hunter dies: the next bot in the list takes over.
  m.KillInOneFrame({bots[0]});
  EXPECT_EQ(m.Focus(), (std::vector<std::pair<bool, bool>>{{true, true}, {false, true}}));

  // The player dies with two bots left: the match goes on and nobody is reassigned.
  bots[2]->FocusPlayer(true, false);  // a mark the focus assignment would overwrite
  m.KillInOneFrame({Player::instance()});
  EXPECT_EQ(m.game->gameState, GameState::Playing);
  EXPECT_TRUE(m.game->PlayerDied());
  EXPECT_EQ(Player::instance(), nullptr);
  EXPECT_EQ(m.Focus(), (std::vector<std::pair<bool, bool>>{{true, true}, {true, false}}));

  // A respawn: a fresh player on a free column, and the bots are told again.
  auto [at, fighter] = m.game->GenPlayer(true);
  ASSERT_NE(fighter, nullptr);
  EXPECT_EQ(Player::instance(), fighter);
  EXPECT_FALSE(m.game->PlayerDied());
  EXPECT_EQ(m.game->characters.size(), 3u);
  EXPECT_EQ(fighter->transform().position().y, at.y + 2);
  EXPECT_EQ(m.Focus(), (std::vector<std::pair<bool, bool>>{{true, true}, {false, true}}));
}

TEST(MatchFlowTest, HowAGeneratedMatchEnds) {
  struct Case {
    const char* name;
    std::vector<std::vector<int>> frames;  // who dies in each frame: 0 the player, k bot k
    GameState state;
    bool playerDied;
    size_t left;
  } cases[] = {
      {"player dead, then two bots in one frame", {{0}, {1, 2}}, GameState::End, true, 1},
      {"player dies facing the last bot", {{1}, {2}, {0}}, GameState::End, false, 1},
      {"two bots, then the player and the last bot in one frame", {{1}, {2}, {0, 3}}, GameState::End, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GeneratedMatch m;
    m.Start();
    std::vector<Character*> who{Player::instance()};
    for (Enemy* e : m.Bots()) who.push_back(e);
    for (const auto& frame : c.frames) {
      std::vector<Character*> dying;
      for (int i : frame) dying.push_back(who[size_t(i)]);
      m.KillInOneFrame(dying);
    }
    EXPECT_EQ(m.game->gameState, c.state);
    EXPECT_EQ(m.game->PlayerDied(), c.playerDied);
    EXPECT_EQ(m.game->characters.size(), c.left);
    EXPECT_TRUE(m.game->fakeDamage);
  }
}

TEST(MatchFlowTest, SmallArenasAndPoolsStillMakeEveryone) {
  struct Case {
    const char* name;
    std::vector<int> columns;
    std::map<std::string, std::string> names;  // empty: the catalogue's pool
    bool noFlags;
    bool playerAnywhere;  // no middle column: the player may stand on any
  } cases[] = {
      {"no middle column", {-20, -12, 12, 20}, {}, false, true},
      {"two columns for four fighters", {-12, 12}, {}, false, true},
      {"a single column", {3}, {}, false, false},
      {"two names and no flags", {-6, -2, 2, 6}, {{"Ann", "Ann"}, {"Bo", "Bo"}}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GeneratedMatch m(c.columns, 1, [&] {
      if (!c.names.empty()) Config::CharNames = c.names;
      if (c.noFlags) Config::NameFlagSprirePair.clear();
    });
    ASSERT_EQ(m.game->characters.size(), 4u);
    EXPECT_TRUE(m.map->maxPos.empty() || c.columns.size() > 4);
    // Every fighter stands on one of the arena's columns; when there are fewer columns than
    // fighters, a reused one is never the one the player was just put on if another exists.
    std::set<int> allowed(c.columns.begin(), c.columns.end());
    for (MatchFighter* f : m.game->characters)
      EXPECT_TRUE(allowed.contains(int(std::lround(f->transform().position().x))));
    if (!c.playerAnywhere) {
      EXPECT_LE(std::abs(std::lround(Player::instance()->transform().position().x)), 4);
    }
    std::vector<Enemy*> bots = m.Bots();
    ASSERT_EQ(bots.size(), 3u);
    if (c.columns.size() == 2) {
      Vector3 p = Player::instance()->transform().position();
      EXPECT_NE(std::lround(bots[0]->transform().position().x), std::lround(p.x));
    }
    for (Enemy* e : bots) {
      EXPECT_FALSE(e->playerName.empty());
      if (!c.names.empty()) {
        EXPECT_TRUE(c.names.contains(e->playerName)) << e->playerName;
      }
    }
  }
}

}  // namespace
}  // namespace tb::test
