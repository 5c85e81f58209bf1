// A match the autopilot plays is recorded, then played back from the recording in fresh
// engines: every fighter stands where it stood at every physics step, and the match ends with
// the same line. A recording that no longer fits the match is caught, not played as if it did.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/game_scene.h"
#include "app/headless_game_systems.h"
#include "app/replay_session.h"
#include "common/config.h"
#include "common/event_dispatcher.h"
#include "common/player_requests.h"
#include "fighters/player.h"
#include "hud/hud_layout.h"
#include "match/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/input/input_system.h"
#include "platform/storage/player_prefs.h"
#include "progression/player_data.h"
#include "progression/string_define.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

// Every fighter's position after every physics step, in the controller's order.
class PositionProbe final : public EngineSystem {
 public:
  std::vector<std::vector<Vector3>> steps;
  void OnFixedStep(float) override {
    GameManager* gm = GameManager::instance();
    if (!gm) return;
    std::vector<Vector3>& at = steps.emplace_back();
    for (MatchFighter* f : gm->characters) at.push_back(f->transform().position());
  }
  int order() const override { return 10000; }
};

struct Played {
  std::string line;
  std::vector<std::vector<Vector3>> steps;
  Replay replay;  // what the recorder kept
  ReplayVerdict verdict;
};

void FreshRun() {
  Resources::SetRoot(test::AssetDir());
  PlayerPrefs::OpenInMemory();
  Config::Reset();
  PlayerData::ResetInstance();
  PlayerData::SetBotLevelOverride(0);
  CharacterData::CharacterWin.clear();
}

// Called between frames with the number of frames run so far.
using FrameHook = std::function<void(Engine&, int)>;

// The autopilot plays the run's first match; the recorder keeps it in `folder`.
Played Record(uint64_t seed, int botLevel, const std::filesystem::path& folder,
              PilotInput pilot = PilotInput::Touch, const FrameHook& between = {}) {
  FreshRun();
  PlayerData::SetBotLevelOverride(botLevel);
  LogCapture quiet;
  EngineDef def;
  def.seed = seed;
  Engine engine(std::move(def));
  test::AddHeadlessGameSystems(engine);
  auto& probe = engine.AddSystem<PositionProbe>();
  auto& recorder = engine.AddSystem<ReplayRecorder>(folder, std::filesystem::path());
  Played run;
  GameSceneOptions options;
  options.autopilot = true;
  options.pilot = pilot;
  options.onResult = [&](const MatchOutcome& r) {
    if (run.line.empty()) {
      run.line = MatchOutcomeLine(r);
      run.replay = recorder.current();
      run.steps = probe.steps;
      engine.RequestQuit();
    }
  };
  RegisterGameScene(engine, options);
  engine.scenes().LoadScene(kGameScene);
  for (int i = 0; i < 20000 && !engine.quitRequested(); ++i) {
    if (between) between(engine, i);
    engine.Frame(1.0f / 60);
  }
  PlayerData::SetBotLevelOverride(0);
  return run;
}

// Plays `replay` from a fresh start, as --headless --replay does; with `restartAt`, starts
// it over once that many frames in, as the bar's Restart does.
Played Play(Replay replay, int restartAt = -1, const FrameHook& between = {}) {
  FreshRun();
  LogCapture quiet;
  Engine engine;
  test::AddHeadlessGameSystems(engine);
  auto& probe = engine.AddSystem<PositionProbe>();
  Played run;
  auto& playback = engine.AddSystem<ReplayPlayback>(std::move(replay), false, &run.verdict);
  GameSceneOptions options;
  options.onResult = [&](const MatchOutcome& r) {
    run.line = MatchOutcomeLine(r);
    playback.Reported(run.line);
  };
  RegisterGameScene(engine, options);
  engine.scenes().LoadScene(kGameScene);
  for (int i = 0; i < 20000 && !engine.quitRequested(); ++i) {
    if (i == restartAt) {
      playback.Restart();
      probe.steps.clear();
    }
    if (between) between(engine, i);
    playback.Step(engine);
  }
  run.steps = probe.steps;
  engine.RemoveSystem(playback);  // its verdict is written as it goes
  PlayerData::SetBotLevelOverride(0);
  return run;
}

void ExpectSameSteps(const Played& a, const Played& b, const char* what) {
  ASSERT_EQ(a.steps.size(), b.steps.size()) << what;
  for (size_t s = 0; s < a.steps.size(); ++s) {
    ASSERT_EQ(a.steps[s].size(), b.steps[s].size()) << what << ", step " << s;
    for (size_t f = 0; f < a.steps[s].size(); ++f)
      ASSERT_TRUE(a.steps[s][f].x == b.steps[s][f].x && a.steps[s][f].y == b.steps[s][f].y)
          << what << ": fighter " << f << " at step " << s;
  }
}

TEST(ReplaySession, ARecordedMatchPlaysTheSameEveryTime) {
  test::TempDir dir;
  const Played recorded = Record(3, 0, dir.path());
  ASSERT_FALSE(recorded.line.empty()) << "the match was not decided";
  ASSERT_GT(recorded.steps.size(), 500u);
  ASSERT_GT(recorded.replay.requests.size(), 10u) << "the autopilot's presses were not heard";
  // The file went to the data folder's replays/, under the id the outcome carries.
  const auto kept = ListReplays(dir.path());
  ASSERT_EQ(kept.size(), 1u);
  Replay fromFile;
  std::string why;
  ASSERT_TRUE(ReadReplayFile(kept[0].file, fromFile, why)) << why;
  EXPECT_EQ(fromFile.outcomeLine, recorded.line);

  const Played first = Play(fromFile);
  const Played second = Play(fromFile);
  EXPECT_EQ(first.line, recorded.line);
  EXPECT_EQ(second.line, recorded.line);
  EXPECT_TRUE(first.verdict.Problem().empty()) << first.verdict.Problem();
  // The steps until the match was reported, as recorded.
  Played upToReport = first;
  upToReport.steps.resize(std::min(first.steps.size(), recorded.steps.size()));
  ExpectSameSteps(recorded, upToReport, "recorded and replayed");
  ExpectSameSteps(first, second, "two replays");
  // Started over halfway, it plays the same match again from its start.
  const Played again = Play(fromFile, static_cast<int>(fromFile.frames.size() / 2));
  EXPECT_EQ(again.line, recorded.line);
  ExpectSameSteps(first, again, "a replay started over");
}

// A recording whose start no longer fits (here: the bots' stream of another match) plays
// another match, and the verdict says so instead of passing it off as the recorded one.
TEST(ReplaySession, AReplayThatGoesAnotherWayIsCaught) {
  test::TempDir dir;
  Played recorded = Record(7, 0, dir.path());
  ASSERT_FALSE(recorded.line.empty());
  Replay changed = recorded.replay;
  for (uint32_t& w : changed.setup.streams.bots) w ^= 0x9e3779b9u;
  for (uint32_t& w : changed.setup.shared) w ^= 0x7f4a7c15u;
  const Played replayed = Play(changed);
  EXPECT_FALSE(replayed.verdict.Problem().empty()) << replayed.line;
}

// A replay shows the controls of the device the player had, whatever the viewer presses;
// a recording that does not know it (an older file) shows none.
TEST(ReplaySession, AReplayShowsTheControlsThePlayerHad) {
  test::TempDir dir;
  const Played recorded = Record(5, 0, dir.path(), PilotInput::Keys);
  ASSERT_FALSE(recorded.line.empty());
  // Noted on the first frame, then where the pilot's first key took over.
  ASSERT_NE(recorded.replay.frames.front().device, ReplayDevice::Same);
  size_t keysFrom = 0;
  while (keysFrom < recorded.replay.frames.size() && recorded.replay.frames[keysFrom].device != ReplayDevice::Keys) ++keysFrom;
  ASSERT_LT(keysFrom, 300u);
  struct Case {
    const char* what;
    bool knowsDevice;
    HudMode mode;
    bool hidden;
  } cases[] = {{"a recording that knows the keys", true, HudMode::Keys, false},
               {"an older recording", false, HudMode::Keys, true}};
  for (const Case& c : cases) {
    Replay replay = recorded.replay;
    if (!c.knowsDevice) {
      replay.knowsDevice = false;
      for (ReplayFrame& f : replay.frames) f.device = ReplayDevice::Same;
    }
    int looked = 0;
    Play(std::move(replay), -1, [&](Engine& engine, int frame) {
      if (frame < 300 || frame % 100 != 0) return;
      // The viewer's hand on the mouse changes nothing.
      if (auto* input = engine.GetSystem<InputSystem>()) {
        input->InjectPointer(InputEvent::Type::PointerDown, 0, {640, 200});
        input->InjectPointer(InputEvent::Type::PointerUp, 0, {640, 200});
      }
      const HudLayout* hud = engine.FindObjectOfType<HudLayout>();
      if (!hud) return;
      ++looked;
      EXPECT_EQ(hud->mode(), c.mode) << c.what << ", frame " << frame;
      EXPECT_EQ(hud->controlsHidden(), c.hidden) << c.what << ", frame " << frame;
    });
    EXPECT_GT(looked, 0) << c.what;
  }
}

// A colour picked in the wardrobe mid-match is in the recording, and the replay wears it
// from the same moment on.
TEST(ReplaySession, AWardrobeChangeMidMatchIsReplayedWhereItWasMade) {
  test::TempDir dir;
  constexpr int kPickAt = 400;
  std::string before, picked;
  const Played recorded = Record(3, 0, dir.path(), PilotInput::Touch, [&](Engine&, int frame) {
    Player* p = Player::instance();
    if (frame != kPickAt || !p) return;
    // As the wardrobe does it: saved, heard by the recorder, announced.
    before = std::string(EnumName(p->FighterColor()));
    picked = before == "Blue" ? "Yellow" : "Blue";
    PlayerPrefs::SetString(StringDefine::CURRENT_SKIN, picked);
    ASSERT_TRUE(PlayerRequests::Live(PlayerRequest::Wardrobe, static_cast<float>(ReplayLookKind::Skin)));
    EventDispatcherExtension::PostEvent<EventID::SkinPicked>(*p, std::string());
  });
  ASSERT_FALSE(recorded.line.empty());
  ASSERT_FALSE(picked.empty()) << "the match ended before the pick";
  ASSERT_EQ(recorded.replay.looks.size(), 1u);
  bool keptTheColour = false;
  for (const ReplayProfileEntry& e : recorded.replay.looks[0].values)
    keptTheColour = keptTheColour || (e.key == StringDefine::CURRENT_SKIN && e.text == picked);
  EXPECT_TRUE(keptTheColour);

  // Through the file, as a kept replay is played.
  const auto kept = ListReplays(dir.path());
  ASSERT_EQ(kept.size(), 1u);
  Replay fromFile;
  std::string why;
  ASSERT_TRUE(ReadReplayFile(kept[0].file, fromFile, why)) << why;
  std::string early, late;
  const Played replayed = Play(fromFile, -1, [&](Engine&, int frame) {
    Player* p = Player::instance();
    if (!p) return;
    if (frame == kPickAt - 50) early = std::string(EnumName(p->FighterColor()));
    if (frame == kPickAt + 50) late = std::string(EnumName(p->FighterColor()));
  });
  EXPECT_EQ(early, before);
  EXPECT_EQ(late, picked);
  EXPECT_EQ(replayed.line, recorded.line);
  EXPECT_TRUE(replayed.verdict.Problem().empty()) << replayed.verdict.Problem();
}

}  // namespace
}  // namespace tb
