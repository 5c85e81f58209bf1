// The match controller with real fighters and no HUD: how a match is decided (deaths,
// several in one frame, give-up, time-up) and what its outcome says, the clock (its length
// over scene starts, its pauses, its last ticks), the nearest fighter on the facing side, and
// fighters whose objects are destroyed while a frame runs.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fighters/fight_fixture.h"
#include "match/camera_controller.h"
#include "match/game_manager.h"
#include "common/config.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/storage/player_prefs.h"
#include "progression/string_define.h"
#include "platform/render/camera.h"
#include "progression/skin_data.h"

namespace tb::test {
namespace {

// Runs a piece of test code in its own Update, i.e. in the middle of a frame, as a scene
// object would.
class FrameHook final : public Component {
 public:
  std::function<void()> onUpdate;
  void Update() override {
    if (onUpdate) onUpdate();
  }
};

// Counts the match ends the controller announces and keeps the outcome it posted.
class EndListener final : public Component {
 public:
  int wins = 0, byTime = 0, decided = 0;
  MatchOutcome outcome;
  void Won() { ++wins; }
  void ByTime() { ++byTime; }
  void Decided(const MatchOutcome& o) {
    ++decided;
    outcome = o;
  }
};

// The player at the origin and `bots` bots beside it on flat ground, the match running.
struct MatchRig {
  explicit MatchRig(int bots, const std::vector<Vector2>& at = {}) {
    f.AddGround(-40, 40);
    fighters.push_back(&f.AddPlayer({0, 0.05f}));
    for (int i = 0; i < bots; ++i) {
      Vector2 p = i < static_cast<int>(at.size()) ? at[size_t(i)] : Vector2{3.0f * float(i + 1), 0.05f};
      fighters.push_back(&f.AddBot(p));
    }
    f.StartMatch();
    listener = &f.engine.CreateObject("EndListener").AddComponent<EndListener>();
    EventDispatcher::Instance->RegisterListener(Handler<EventID::EndGameByWin>::Bind(listener, &EndListener::Won));
    EventDispatcher::Instance->RegisterListener(Handler<EventID::EndGameByEndTime>::Bind(listener, &EndListener::ByTime));
    EventDispatcher::Instance->RegisterListener(Handler<EventID::MatchDecided>::Bind(listener, &EndListener::Decided));
    hook = &f.engine.CreateObject("FrameHook").AddComponent<FrameHook>();
  }
  GameManager& game() { return *f.game; }
  // Runs one frame in which `who` (0 the player, k the k-th bot) die one after the other.
  // A fall into the die layer kills also once the match is decided.
  void KillInOneFrame(const std::vector<int>& who) {
    hook->onUpdate = [this, who] {
      for (int i : who) fighters[size_t(i)]->AddHp(true, -fighters[size_t(i)]->currentHp - 1, true);
    };
    f.Step(1);
    hook->onUpdate = nullptr;
  }
  // One frame in which `who` fall into the die layer (it kills also once the match is decided).
  void FallInOneFrame(const std::vector<int>& who) {
    hook->onUpdate = [this, who] {
      for (int i : who) fighters[size_t(i)]->Die(true, true);
    };
    f.Step(1);
    hook->onUpdate = nullptr;
  }
  std::vector<MatchFighter*> Left() {
    std::vector<MatchFighter*> out;
    for (MatchFighter* c : game().characters) out.push_back(c);
    return out;
  }

  FightFixture f;
  std::vector<Character*> fighters;  // [0] the player, then the bots
  EndListener* listener = nullptr;
  FrameHook* hook = nullptr;
};

enum class MatchAct { Kill, GiveUp, TimeUp, Fall };
struct MatchStep {
  MatchAct act;
  std::vector<int> who = {};  // Kill: who dies in this one frame (0 the player, k bot k)
};

struct Ending {
  const char* name;
  int bots;
  std::vector<MatchStep> steps;
  GameState state;
  std::vector<int> left;  // the fighters still in the match, in order (one left: the winner)
  int wins;               // EndGameByWin announcements
  bool playerDied;        // PlayerDied(): dead while the match went on
  bool playerInSlot;      // the player's fighter still reachable as the player
  MatchEnding ending;     // as the outcome tells it
  int winner;             // the outcome's winner (0 the player, k bot k), -1 nobody
  int leftAtDecision;
};

TEST(GameManagerTest, MatchEndings) {
  using enum MatchAct;
  constexpr MatchEnding kNone = MatchEnding::None, kLast = MatchEnding::LastStanding,
                        kTime = MatchEnding::TimeUp, kGaveUp = MatchEnding::GaveUp;
  const Ending endings[] = {
      {"the last survivor wins", 2, {{Kill, {1}}, {Kill, {2}}}, GameState::End, {0}, 1, false, true, kLast, 0, 1},
      {"one of two bots down: the match goes on", 2, {{Kill, {1}}}, GameState::Playing, {0, 2}, 0, false, true, kNone,
       -1, 0},
      {"two bots in one frame", 2, {{Kill, {1, 2}}}, GameState::End, {0}, 1, false, true, kLast, 0, 1},
      {"player dead, then two of three bots in one frame", 3, {{Kill, {0}}, {Kill, {1, 2}}}, GameState::End, {3}, 1,
       true, false, kLast, 3, 1},
      {"player dead with two bots left", 2, {{Kill, {0}}}, GameState::Playing, {1, 2}, 0, true, false, kNone, -1, 0},
      {"player and a bot in one frame, one bot left", 2, {{Kill, {0, 1}}}, GameState::End, {2}, 1, true, false, kLast,
       2, 1},
      {"player dies facing the last bot", 1, {{Kill, {0}}}, GameState::End, {1}, 1, false, false, kLast, 1, 1},
      {"a death after the end only leaves the list", 2, {{Kill, {1}}, {Kill, {2}}, {Kill, {0}}}, GameState::End, {}, 1,
       false, true, kLast, 0, 1},
      // The die layer still kills once the match is decided; the win stays the winner's.
      {"the winner falls into a hole on the end screen", 2, {{Kill, {1}}, {Kill, {2}}, {Fall, {0}}}, GameState::End,
       {}, 1, false, true, kLast, 0, 1},
      {"a bot's win survives its fall", 1, {{Kill, {0}}, {Fall, {1}}}, GameState::End, {}, 1, false, false, kLast, 1,
       1},
      {"give-up after the player's death", 2, {{Kill, {0}}, {GiveUp}}, GameState::End, {1, 2}, 1, true, false,
       kGaveUp, -1, 2},
      {"time up: nobody wins", 2, {{TimeUp}}, GameState::End, {0, 1, 2}, 0, false, true, kTime, -1, 3},
      {"time up, then a death", 2, {{TimeUp}, {Kill, {1}}}, GameState::End, {0, 2}, 0, false, true, kTime, -1, 3},
      {"time up after a win changes nothing", 2, {{Kill, {1, 2}}, {TimeUp}}, GameState::End, {0}, 1, false, true,
       kLast, 0, 1},
  };
  for (const Ending& e : endings) {
    SCOPED_TRACE(e.name);
    MatchRig rig(e.bots);
    ASSERT_EQ(rig.game().characters.size(), size_t(e.bots + 1));
    ASSERT_EQ(rig.game().gameState, GameState::Playing);
    for (const MatchStep& s : e.steps) {
      if (s.act == Kill) rig.KillInOneFrame(s.who);
      if (s.act == GiveUp) rig.game().GiveUp();
      if (s.act == TimeUp) rig.game().EndMatch(MatchEnding::TimeUp);
      if (s.act == Fall) rig.FallInOneFrame(s.who);
    }
    std::vector<MatchFighter*> left;
    for (int i : e.left) left.push_back(rig.fighters[size_t(i)]);
    EXPECT_EQ(rig.Left(), left);
    EXPECT_EQ(rig.game().gameState, e.state);
    EXPECT_EQ(rig.listener->wins, e.wins);
    EXPECT_EQ(rig.game().PlayerDied(), e.playerDied);
    EXPECT_EQ(Player::instance() != nullptr, e.playerInSlot);
    // Once decided nobody is hurt any more, and the fighters keep moving on the end screen.
    EXPECT_EQ(rig.game().fakeDamage, e.state == GameState::End);
    EXPECT_TRUE(rig.game().IsPlaying());
    // One answer, posted once, taken at the moment of the decision.
    const MatchOutcome& o = rig.game().outcome();
    EXPECT_EQ(o.ending, e.ending);
    EXPECT_EQ(rig.listener->decided, e.ending == kNone ? 0 : 1);
    EXPECT_EQ(rig.listener->byTime, e.ending == kTime ? 1 : 0);
    EXPECT_EQ(o.left, e.leftAtDecision);
    const Character* winner = e.winner < 0 ? nullptr : rig.fighters[size_t(e.winner)];
    EXPECT_EQ(o.winner, winner ? winner->skinColor : "");
    EXPECT_EQ(o.winnerName, winner ? winner->playerName : "");
    EXPECT_EQ(o.playerWon, e.winner == 0);
    if (e.ending != kNone) {
      EXPECT_EQ(rig.listener->outcome.winner, o.winner);
      EXPECT_EQ(rig.listener->outcome.left, o.left);
      EXPECT_EQ(rig.listener->outcome.playerWon, o.playerWon);
    }
  }
}

TEST(GameManagerTest, TheEndRewardFollowsTheOutcome) {
  struct Case {
    const char* name;
    bool playerWon;
    int ticksLeft;
    int coins;
  } cases[] = {
      {"a win with 23.4 s left pays each started second", true, 234, 240},
      {"a win with 0.1 s left pays one second", true, 1, 10},
      {"a win on the last tick pays nothing", true, 0, 0},
      {"a loss pays 50 whatever the clock", false, 234, 50},
      {"a draw by time pays 50", false, 0, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MatchOutcome o;
    o.playerWon = c.playerWon;
    o.ticksLeft = c.ticksLeft;
    EXPECT_EQ(MatchEndReward(o), c.coins);
  }
}

// The clock runs from the start signal; these matches start it as the HUD would.
struct ClockRig : MatchRig {
  explicit ClockRig(int bots) : MatchRig(bots) {
    EventDispatcher::Instance->PostEvent<EventID::StartGame>(nullptr);
    f.Step(1);
  }
};

TEST(GameManagerTest, FirstTwoGameScenesLast45SecondsAndLaterOnes30) {
  FightFixture f;
  GameManager* game = nullptr;
  f.engine.scenes().Register("Game", [&](Engine& engine) {
    game = &engine.CreateObject("GameManager").AddComponent<GameManager>();
  });
  const int expected[] = {450, 450, 300, 300};
  for (int start = 1; start <= 4; ++start) {
    f.engine.scenes().LoadScene("Game");
    f.Step(2);
    ASSERT_EQ(GameManager::instance(), game);
    EXPECT_EQ(game->GetGameTime(), expected[start - 1]) << "start " << start;
    EXPECT_EQ(game->matchTicks, expected[start - 1]);
    EXPECT_EQ(PlayerPrefs::GetInt(StringDefine::LAST_PLAY_TURN, 0), start);
  }
}

TEST(GameManagerTest, ClockStandsStillWhileAnAdOrASkillPausesTheMatch) {
  ClockRig rig(2);
  GameManager& game = rig.game();
  ASSERT_TRUE(game.clockRunning());
  bool* flags[] = {&Config::PauseGame, &Config::PauseBySkill};
  for (bool* pause : flags) {
    const int before = game.GetGameTime();
    *pause = true;
    rig.f.StepSeconds(3);
    EXPECT_EQ(game.GetGameTime(), before);
    EXPECT_TRUE(game.clockRunning());
    *pause = false;
    rig.f.StepSeconds(1);
    EXPECT_EQ(game.GetGameTime(), before - 10);
  }
}

TEST(GameManagerTest, TheClockEndsTheMatchAtZeroWithEveryoneStanding) {
  ClockRig rig(2);
  GameManager& game = rig.game();
  auto& audio = dynamic_cast<HeadlessAudioBackend&>(AudioSystem::Of(rig.f.engine).backend());
  ASSERT_GT(game.GetGameTime(), 445);
  rig.f.StepSeconds(5);
  // A 45 s match: the length from the start signal, the clock at zero.
  std::vector<int> soundedAt;
  int plays = audio.playsStarted();
  while (game.clockRunning() && soundedAt.size() < 20) {
    rig.f.Step();
    if (audio.playsStarted() != plays) soundedAt.push_back(game.GetGameTime());
    plays = audio.playsStarted();
  }
  EXPECT_EQ(soundedAt, (std::vector<int>{100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 0}));
  EXPECT_EQ(game.gameState, GameState::End);
  EXPECT_EQ(rig.listener->byTime, 1);
  EXPECT_EQ(rig.listener->wins, 0);
  EXPECT_EQ(rig.listener->decided, 1);
  const MatchOutcome& o = game.outcome();
  EXPECT_EQ(o.ending, MatchEnding::TimeUp);
  EXPECT_EQ(o.left, 3);
  EXPECT_TRUE(o.winner.empty());
  EXPECT_EQ(o.ticksLeft, 0);
  EXPECT_EQ(o.matchTicks, 450);
  EXPECT_NEAR(o.seconds, 45.0f, 0.05f);
  rig.f.StepSeconds(2);
  EXPECT_EQ(rig.listener->decided, 1);
  EXPECT_EQ(game.GetGameTime(), 0);
}

TEST(GameManagerTest, AWinStopsTheClockAndKeepsWhatItShowed) {
  ClockRig rig(2);
  GameManager& game = rig.game();
  rig.f.StepSeconds(2.5f);
  rig.KillInOneFrame({1, 2});
  const int stoppedAt = game.GetGameTime();
  EXPECT_FALSE(game.clockRunning());
  rig.f.StepSeconds(2);
  EXPECT_EQ(game.GetGameTime(), stoppedAt);
  EXPECT_EQ(game.outcome().ticksLeft, stoppedAt);
  EXPECT_TRUE(game.outcome().playerWon);
  EXPECT_EQ(MatchEndReward(game.outcome()), 10 * ((stoppedAt + 9) / 10));
}

TEST(GameManagerTest, TheRespawnIsOfferedOnlyWhileMoreThan20SecondsAreLeftAndTwoStand) {
  ClockRig rig(2);
  GameManager& game = rig.game();
  rig.KillInOneFrame({0});
  ASSERT_TRUE(game.PlayerDied());
  struct Case {
    int ticks;
    bool offered;
  } cases[] = {{250, true}, {201, true}, {200, false}, {10, false}};
  for (const Case& c : cases) {
    game.gameTime = c.ticks;
    EXPECT_EQ(game.RespawnOffered(), c.offered) << c.ticks;
  }
  // With one bot down only one stands beside the dead player: the match is over.
  game.gameTime = 300;
  rig.KillInOneFrame({1});
  EXPECT_FALSE(game.RespawnOffered());
}

TEST(GameManagerTest, NearestCharLooksOnlyStrictlyToTheFacingSide) {
  // The asker stands at the origin; the others at `at`, in list order.
  struct Case {
    const char* name;
    bool faceRight;
    std::vector<Vector2> at;
    int expected;  // index into `at`, -1 for none
  } cases[] = {
      {"the nearer one behind does not count", true, {{-1, 0}, {5, 0}, {3, 0}}, 2},
      {"facing away from everyone: none, however close", true, {{-0.5f, 0}, {-3, 0}, {-8, 1}}, -1},
      {"facing left mirrors it", false, {{1, 0}, {-4, 0}, {-2, 0}}, 2},
      {"straight above is on neither side", true, {{0, 2}}, -1},
      {"straight above is on neither side, facing left", false, {{0, 2}}, -1},
      {"the distance is planar", true, {{2, 5}, {3, 0}}, 1},
      {"equal distances: the earlier one", true, {{3, 4}, {5, 0}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MatchRig rig(int(c.at.size()));
    Character& asker = *rig.fighters[0];
    asker.transform().SetPosition({0, 0, 0});
    for (size_t i = 0; i < c.at.size(); ++i) rig.fighters[i + 1]->transform().SetPosition({c.at[i].x, c.at[i].y, 0});
    MatchFighter* expected = c.expected < 0 ? nullptr : rig.fighters[size_t(c.expected) + 1];
    EXPECT_EQ(rig.game().NearestChar(&asker, c.faceRight), expected);
  }
}

// The colour the match reads off a fighter: a plain colour, or the family of a skin set.
TEST(GameManagerTest, AFightersColourIsItsSkinsFamily) {
  MatchRig rig(1);
  const SkinData* set = SkinData::Random(SkinColor::Purple);
  ASSERT_NE(set, nullptr);
  struct Case {
    std::string skin;
    SkinColor color;
  } cases[] = {{"Yellow", SkinColor::Yellow}, {set->name, SkinColor::Purple}, {"NoSuchSkin", SkinColor::None}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skin);
    MatchFighter& bot = *rig.fighters[1];
    bot.InitInfo(c.skin, "Bot", true, nullptr);
    EXPECT_EQ(bot.FighterColor(), c.color);
  }
}

TEST(GameManagerTest, AFighterDestroyedMidFrameIsOutOfReachAtOnceAndAfter) {
  MatchRig rig(3, {{2, 0.05f}, {6, 0.05f}, {-5, 0.05f}});
  Character& player = *rig.fighters[0];
  Character& nearBot = *rig.fighters[1];
  Character& farBot = *rig.fighters[2];
  GameManager& game = rig.game();
  FightFixture& f = rig.f;
  f.engine.Construct([&] {
    GameObject& camObj = f.engine.CreateObject("Main Camera");
    camObj.SetTag("MainCamera");
    camObj.transform().SetPosition({0, 2, -10});
    camObj.AddComponent<Camera>().SetAspect(2.0f);
    camObj.AddComponent<CameraController>();
  });
  f.Step(30);
  CameraController& cam = *CameraController::instance();

  // What the match sees, read later in the same frame the object was destroyed in.
  struct Seen {
    MatchFighter* nearestRight = nullptr;
    size_t count = 0;
    bool listed = false;
    Player* player = nullptr;
  };
  auto look = [&](const MatchFighter* gone) {
    Seen s;
    s.nearestRight = game.NearestChar(&player, true);
    s.count = game.characters.size();
    s.listed = game.characters.contains(gone);
    s.player = Player::instance();
    return s;
  };

  // A scene object destroys the nearest bot; later in the frame nobody reaches it.
  Seen during;
  Ref<GameObject> nearObject(nearBot.gameObject());
  rig.hook->onUpdate = [&] {
    f.engine.Destroy(nearBot.gameObject());
    during = look(&nearBot);
  };
  f.Step(1);
  rig.hook->onUpdate = nullptr;
  EXPECT_EQ(during.nearestRight, &farBot);
  EXPECT_EQ(during.count, 3u);
  EXPECT_FALSE(during.listed);
  ASSERT_FALSE(nearObject);  // gone at the end of that frame

  // The frames after: the player's own step, a skill freeze and the queries walk the list.
  f.Step(2);
  EXPECT_EQ(game.NearestChar(&player, true), &farBot);
  EXPECT_EQ(game.characters.size(), 3u);
  game.SlowMotionActionCharacters(&player, true);
  EXPECT_EQ(farBot.rb2D()->gravityScale(), 0.0f);
  game.SlowMotionActionCharacters(&player, false);
  EXPECT_EQ(farBot.rb2D()->gravityScale(), 10.0f);
  EXPECT_TRUE(game.GamePlayingAndTwoCharLive());

  // The player's own object goes the same way: moved off and destroyed in one Update, it is
  // no longer the player nor followed by the camera in that frame's LateUpdate.
  Vector3 heading = cam.target;
  Ref<GameObject> playerObject(player.gameObject());
  rig.hook->onUpdate = [&] {
    player.transform().SetPosition({20, 0.05f, 0});
    f.engine.Destroy(player.gameObject());
    during = look(&player);
    during.nearestRight = game.NearestChar(&farBot, true);
  };
  f.Step(1);
  rig.hook->onUpdate = nullptr;
  EXPECT_EQ(during.player, nullptr);
  EXPECT_FALSE(during.listed);
  EXPECT_EQ(during.nearestRight, nullptr);  // only the player, going away, is right of it
  EXPECT_EQ(cam.target, heading);
  ASSERT_FALSE(playerObject);
  f.Step(2);
  EXPECT_EQ(Player::instance(), nullptr);
  EXPECT_EQ(cam.target, heading);
  EXPECT_EQ(game.characters.size(), 2u);
  EXPECT_EQ(game.gameState, GameState::Playing);  // a removed object is not a death
}

}  // namespace
}  // namespace tb::test
