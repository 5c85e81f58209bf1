// The practice scene runs headless: the player and three dummies on an arena, blows land, and
// whoever falls comes back.

#include <gtest/gtest.h>

#include <cmath>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "app/practice_scene.h"
#include "fighters/player.h"
#include "fighters/training_dummy.h"
#include "match/game_manager.h"
#include "match/map.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "match/camera_controller.h"
#include "platform/core/time.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/render/headless_render_backend.h"
#include "platform/render/render_system.h"
#include "platform/render/sdl_render_backend.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "progression/game_data.h"
#include "progression/player_data.h"
#include "progression/string_define.h"
#include "progression/weapon_stat.h"
#include "platform/storage/player_prefs.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/ui_system.h"
#include "common/config.h"
#include "screens/pause_panel.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

TEST(PracticeScene, PlayerAndDummiesSparAndFallenOnesReturn) {
  Resources::SetRoot(test::AssetDir());
  PlayerPrefs::OpenInMemory();
  Config::Reset();
  LogCapture log;
  Engine engine;
  RegisterPracticeScene(engine);
  engine.scenes().LoadScene("practice");
  engine.RunFrames(90, 0.02f);
  ASSERT_NE(Map::instance(), nullptr);
  ASSERT_NE(Player::instance(), nullptr);
  ASSERT_NE(GameManager::instance(), nullptr);
  EXPECT_EQ(GameManager::instance()->gameState, GameState::Playing);
  std::vector<TrainingDummy*> dummies;
  engine.FindObjectsOfType<TrainingDummy>(dummies);
  EXPECT_EQ(dummies.size(), 3u);
  EXPECT_TRUE(Player::instance()->IsOnGround());
  // Nobody starts on top of anyone else: each has room for its plate.
  std::vector<Character*> all(dummies.begin(), dummies.end());
  all.push_back(Player::instance());
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j)
      EXPECT_GE(std::abs(all[i]->transform().position().x - all[j]->transform().position().x), 2.0f)
          << i << " " << j;

  // Knock one dummy out: the match goes on and a new one comes.
  TrainingDummy* first = dummies[0];
  first->AddHp(true, -first->currentHp, false);
  EXPECT_EQ(GameManager::instance()->gameState, GameState::Playing);
  engine.RunFrames(300, 0.02f);
  dummies.clear();
  engine.FindObjectsOfType<TrainingDummy>(dummies);
  int alive = 0;
  for (auto* d : dummies) alive += d->IsLive();
  EXPECT_EQ(alive, 3);

  // The player falls too, and is back a moment later.
  Player::instance()->AddHp(true, -Player::instance()->currentHp, false);
  EXPECT_EQ(Player::instance(), nullptr);
  engine.RunFrames(200, 0.02f);
  ASSERT_NE(Player::instance(), nullptr);
  EXPECT_TRUE(Player::instance()->IsLive());
  EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Exception), 0);
  for (const auto& l : log.lines())
    if (l.level > LogLevel::Info) ADD_FAILURE() << l.text;
}

void RunSeconds(Engine& engine, float seconds) {
  engine.RunFrames(static_cast<int>(seconds / 0.02f + 0.5f), 0.02f);
}

// Practice on an in-memory profile with keys the test presses.
class PracticeWithKeys : public ::testing::Test {
 protected:
  // Before the engine exists: the assets, a fresh profile and the run's settings.
  struct Ground {
    Ground() {
      Resources::SetRoot(test::AssetDir());
      PlayerPrefs::OpenInMemory();
      Config::Reset();
    }
  } ground;
  LogCapture log;
  Engine engine;
  InputSystem& input = engine.AddSystem<InputSystem>();

  PracticeWithKeys() {
    RegisterPracticeScene(engine);
    engine.scenes().LoadScene("practice");
  }
};

// The first minute of a new player: a fall into a hole, the respawn while the body still
// hangs there, a walk back left. The camera must be on the new fighter, not on a dummy.
TEST_F(PracticeWithKeys, AfterAFallAndARespawnTheCameraFollowsThePlayerAgain) {
  // Timed so that practice (which brings fallen fighters back every 2 s) respawns the player
  // while the body still hangs in the hole.
  RunSeconds(engine, 3.3f);
  Player* first = Player::instance();
  ASSERT_NE(first, nullptr);
  // Arenas keep their holes away from the spawns: put the player right over the nearest one.
  Vector3 at = first->transform().position();
  float holeX = Mathf::kInfinity;
  std::vector<RaycastHit2D> hits;
  for (float dx = 0; dx < 60 && holeX == Mathf::kInfinity; dx += 0.25f)
    for (float x : {at.x + dx, at.x - dx}) {
      // Down through markers and fighters: a hole is where the die layer comes before ground.
      Physics2D::RaycastAll({x, at.y + 3}, {0, -1}, 40, Physics2D::kAllLayers, hits);
      bool ground = false;
      for (const RaycastHit2D& hit : hits) {
        const GameObject& o = hit.collider->gameObject();
        if (o.CompareTag("Ground") || o.CompareTag("Wall")) ground = true;
        if (!ground && o.CompareTag("Die")) holeX = x;
      }
      if (holeX != Mathf::kInfinity) break;
    }
  ASSERT_NE(holeX, Mathf::kInfinity) << "the practice arena has no hole";
  // Cells are one unit wide on whole units: the middle of the hole's cell.
  first->transform().SetPosition({std::floor(holeX) + 0.5f, at.y + 0.5f, at.z});
  Physics2D::SyncTransforms();
  double fellAt = -1, backAt = -1;
  for (int i = 0; i < 225; ++i) {  // 4.5 s: the fall, the respawn, the lift of the body
    engine.RunFrames(1, 0.02f);
    if (fellAt < 0 && Player::instance() != first) fellAt = Time::GameTime();
    if (backAt < 0 && fellAt >= 0 && Player::instance()) backAt = Time::GameTime();
  }
  ASSERT_GT(fellAt, 0) << "the player should have fallen into the hole";
  ASSERT_GT(backAt, 0);
  ASSERT_LT(backAt - fellAt, 1.0) << "the respawn should come before the body is lifted";
  // Walk away from the hole, as the player who fell would.
  input.InjectKey(KeyCode::A, true);
  RunSeconds(engine, 2.0f);
  input.InjectKey(KeyCode::A, false);
  RunSeconds(engine, 0.5f);

  Player* again = Player::instance();
  ASSERT_NE(again, nullptr);
  ASSERT_NE(CameraController::instance(), nullptr);
  EXPECT_TRUE(CameraController::instance()->followPlayer);
  float camX = Camera::main()->transform().position().x;
  float x = again->transform().position().x;
  EXPECT_LT(std::abs(camX - x), CameraController::instance()->width / 2 - 1) << "the player is off screen";
}

// A busy bout: blows, throws and every weapon of the rack. The pools were made big enough
// beforehand, so none has to grow (each growth is an error line).
TEST_F(PracticeWithKeys, ABusyBoutNeverGrowsThePools) {
  RunSeconds(engine, 1.5f);
  auto tap = [&](KeyCode key) {
    input.InjectKey(key, true);
    engine.RunFrames(2, 0.02f);
    input.InjectKey(key, false);
    engine.RunFrames(2, 0.02f);
  };
  for (int round = 0; round < 40; ++round) {
    KeyCode walk = round % 8 < 4 ? KeyCode::D : KeyCode::A;
    input.InjectKey(walk, true);
    RunSeconds(engine, 0.15f);
    input.InjectKey(walk, false);
    for (int i = 0; i < 4; ++i) tap(KeyCode::J);
    tap(KeyCode::Q);
    tap(KeyCode::K);
    RunSeconds(engine, 0.3f);
  }
  EXPECT_EQ(log.CountContaining("ObjectPool"), 0);
  EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Exception), 0);
}

// Q hands the next weapon of the rack: its name shows for a moment, then goes.
TEST_F(PracticeWithKeys, ANewWeaponIsNamedBriefly) {
  RunSeconds(engine, 1.5f);
  EXPECT_EQ(engine.Find("Weapon"), nullptr) << "the starting weapon is not announced";
  ASSERT_NE(Player::instance(), nullptr);
  for (int press = 0; press < 2; ++press) {
    ItemType before = Player::instance()->hasItemType;
    input.InjectKey(KeyCode::Q, true);
    engine.RunFrames(2, 0.02f);
    input.InjectKey(KeyCode::Q, false);
    engine.RunFrames(2, 0.02f);
    ASSERT_NE(Player::instance()->hasItemType, before);
    GameObject* shown = engine.Find("Weapon");
    ASSERT_NE(shown, nullptr) << "press " << press;
    const WeaponStat* w = GameData::instance->GetWeapon(Player::instance()->hasItemType);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(shown->GetComponent<Text>()->text, w->name);
  }
  RunSeconds(engine, 2.5f);
  EXPECT_EQ(engine.Find("Weapon"), nullptr);
}

TEST_F(PracticeWithKeys, EscPausesTheRoundWithNothingToGiveUp) {
  RunSeconds(engine, 1.0f);
  auto* pause = engine.FindObjectOfType<PausePanel>();
  ASSERT_NE(pause, nullptr);
  auto tap = [&] {
    input.InjectKey(KeyCode::Escape, true);
    engine.RunFrames(1, 0.02f);
    input.InjectKey(KeyCode::Escape, false);
    engine.RunFrames(1, 0.02f);
  };
  tap();
  ASSERT_TRUE(pause->paused());
  EXPECT_EQ(Time::TimeScale(), 0);
  EXPECT_FALSE(pause->giveUpBtn->gameObject().activeSelf());
  pause->GiveUp();  // not offered: nothing happens
  EXPECT_TRUE(pause->paused());
  tap();
  EXPECT_FALSE(pause->paused());
  EXPECT_EQ(Time::TimeScale(), 1);
}

// Every row of the saved profile, as text.
std::string DumpProfile(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return "cannot open";
  }
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT key, value FROM prefs ORDER BY key", -1, &st, nullptr);
  while (st && sqlite3_step(st) == SQLITE_ROW) {
    out += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    out += "=";
    const unsigned char* v = sqlite3_column_text(st, 1);
    out += v ? reinterpret_cast<const char*>(v) : "null";
    out += "\n";
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

TEST(PracticeScene, KillsInPracticeLeaveTheSavedProfileAsItWas) {
  Resources::SetRoot(test::AssetDir());
  test::TempDir dir;
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  Config::Reset();
  PlayerData::instance().SetRankPoint(300);
  PlayerPrefs::SetInt(StringDefine::COIN, 120);
  PlayerPrefs::SetInt(StringDefine::PLAYED_MATCH_AMOUNT, 4);
  const std::filesystem::path file = PlayerPrefs::path();
  std::string before;
  {
    LogCapture log;
    Engine engine;
    RegisterPracticeScene(engine);
    engine.scenes().LoadScene("practice");
    RunSeconds(engine, 1.5f);
    ASSERT_NE(Player::instance(), nullptr);
    // Taken once the run has started: a fresh profile gets its first-run defaults then.
    before = DumpProfile(file);
    ASSERT_NE(before.find("PlayerData_RankPoint=300"), std::string::npos) << before;
    for (int round = 0; round < 2; ++round) {
      std::vector<TrainingDummy*> dummies;
      engine.FindObjectsOfType<TrainingDummy>(dummies);
      int killed = 0;
      for (TrainingDummy* d : dummies) {
        if (!d->IsLive()) continue;
        d->attackedByChar = Player::instance();  // the player's blow stunned it last
        d->AddHp(true, -d->currentHp, false);
        ++killed;
      }
      EXPECT_GT(killed, 0);
      RunSeconds(engine, 7.0f);  // the dummies come back
    }
  }
  PlayerPrefs::Close();
  EXPECT_EQ(DumpProfile(file), before);
}

struct FighterState {
  float x, y;
  int hp;
  CharacterState state;
  bool operator==(const FighterState&) const = default;
};

struct PracticeRun {
  std::vector<FighterState> fighters;
  RenderStats lastFrame;
};

// Practice with the player running to and fro and striking, drawn (software, offscreen) or
// not drawn at all, as a headless run does.
PracticeRun PlayPractice(bool drawing, int frames) {
  Resources::SetRoot(test::AssetDir());
  PlayerPrefs::OpenInMemory();
  Config::Reset();
  LogCapture quiet;
  EngineDef def;
  def.seed = 11;
  Engine engine(std::move(def));
  auto& input = engine.AddSystem<InputSystem>();
  engine.AddSystem<UiSystem>();
  engine.AddSystem<TweenSystem>();
  std::unique_ptr<RenderBackend> backend;
  if (drawing) backend = SdlRenderBackend::Offscreen(1280, 720);
  else backend = std::make_unique<HeadlessRenderBackend>(1280, 720);
  EXPECT_NE(backend, nullptr);
  if (!backend) return {};
  auto& render = engine.AddSystem<RenderSystem>(std::move(backend));
  render.SetDrawing(drawing);
  RegisterPracticeScene(engine);
  engine.scenes().LoadScene("practice");
  for (int i = 0; i < frames; ++i) {
    if (i % 150 == 60) input.InjectKey(KeyCode::D, (i / 150) % 2 == 0);
    if (i % 150 == 120) input.InjectKey(KeyCode::A, (i / 150) % 2 == 1);
    if (i % 40 == 0) input.InjectKey(KeyCode::J, true);
    if (i % 40 == 5) input.InjectKey(KeyCode::J, false);
    engine.Frame(1.0f / 60);
  }
  PracticeRun run;
  if (GameManager::instance())
    for (MatchFighter* f : GameManager::instance()->characters) {
      const auto* c = static_cast<const Character*>(f);  // practice fighters are all Characters
      Vector3 p = c->transform().position();
      run.fighters.push_back({p.x, p.y, c->currentHp, c->characterState});
    }
  run.lastFrame = render.backend().stats();  // what the backend was handed in the last frame
  return run;
}

TEST(PracticeScene, NotDrawingBuildsNothingAndPlaysTheSameMatch) {
  PracticeRun drawn = PlayPractice(true, 600);
  PracticeRun headless = PlayPractice(false, 600);
  EXPECT_GT(drawn.lastFrame.triangles, 0);
  EXPECT_GT(drawn.lastFrame.quads, 0);
  EXPECT_EQ(headless.lastFrame.triangles + headless.lastFrame.quads + headless.lastFrame.meshes +
                headless.lastFrame.texts,
            0);
  ASSERT_EQ(drawn.fighters.size(), 4u);
  // The run is a real fight: somebody was hurt.
  int hurt = 0;
  for (const auto& f : drawn.fighters) hurt += f.hp < 40 || f.state == CharacterState::Attacked;
  for (size_t i = 0; i < std::min(drawn.fighters.size(), headless.fighters.size()); ++i)
    EXPECT_TRUE(drawn.fighters[i] == headless.fighters[i])
        << i << ": " << drawn.fighters[i].x << "," << drawn.fighters[i].y << " hp " << drawn.fighters[i].hp << " vs "
        << headless.fighters[i].x << "," << headless.fighters[i].y << " hp " << headless.fighters[i].hp;
  EXPECT_GT(hurt, 0);
}

}  // namespace
}  // namespace tb
