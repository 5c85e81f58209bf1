#pragma once
// Recording and playing matches (match/replay.h holds the file).
//
// ReplayRecorder hears every game-scene build and the player's requests: from the build of a
// match's scene to the moment the match is reported it keeps each frame's time and requests,
// and then writes the match to the data folder's replays/ (the last twenty kept) or to the
// --record file. ReplayPlayback plays one file: it puts back what the match started from
// whenever the game scene is built, runs the engine one recorded frame at a time, and makes
// the recorded requests at their points; live presses do not reach the match. In a window it
// has its own small bar (pause, x2, restart, quit). Nothing it plays is saved: the profile is
// one in memory, refilled from the file at each start.

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "match/replay.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace tb {

struct MatchOutcome;
class Text;

// The version of the game a replay is recorded by; another version's replays are refused
// (its matches may play differently).
extern const char* const kGameVersion;
// Empty when this build plays `replay`; else why not, in one sentence.
std::string ReplayVersionProblem(const Replay& replay);

// The match's id for a replay: the moment it is saved, to the millisecond (so names sort as
// the matches were played), and a count when that name is taken.
std::string NewReplayId(const std::filesystem::path& folder);

// What the recorded match starts from, read from the live game (the game scene calls it as it
// builds, once the match's streams are seeded).
ReplaySetup CaptureReplaySetup(Engine& engine);
// Puts it back: a fresh profile in memory filled from the file, the run's counters, the
// tuning, the random streams, the step phase.
void ApplyReplaySetup(Engine& engine, const ReplaySetup& setup);

class ReplayRecorder final : public EngineSystem {
 public:
  // `dataFolder`: keep the replays in its replays/ (empty: not there). `file`: write the
  // first reported match there instead (--record).
  ReplayRecorder(std::filesystem::path dataFolder, std::filesystem::path file,
                 std::string gameVersion = kGameVersion);
  ~ReplayRecorder() override;

  // The game scene is being built: a match starts.
  void MatchBuilt(Engine& engine);
  // The match is reported: writes it and returns its id (empty when nothing was written).
  std::string MatchReported(const std::string& outcomeLine);

  void OnFrameBegin() override;
  // Past the frame's updates: a request from here on is a late one, whether or not the
  // player's fighter took its step (it may be dead). The device the HUD showed this frame is
  // noted when it changed.
  void OnAnimate(float) override;
  int order() const override { return -1000; }

  bool recording() const { return recording_; }
  const Replay& current() const { return replay_; }

 private:
  void OnRequest(RequestPoint point, PlayerRequest request, float value);
  std::filesystem::path dataFolder_;
  std::filesystem::path file_;
  std::string gameVersion_;
  bool fileWritten_ = false;
  bool recording_ = false;
  uint32_t matches_ = 0;
  ReplayFrame frame_;  // this frame's time, taken as it begins
  Replay replay_;
  ReplayDevice device_ = ReplayDevice::Same;  // the last one noted
  // The profile as the recording knows it: a wardrobe change keeps what differs from it.
  std::map<std::string, ReplayProfileEntry, std::less<>> profile_;
};

// How a replay went, kept past the engine that played it.
struct ReplayVerdict {
  std::string line;      // the replayed match: line, empty when it was not reported
  std::string recorded;  // the line of the recorded run (empty: not known)
  bool ranOut = false;   // it was reported with frames left, or the frames ran out first
  int missed = 0;        // recorded requests it could not make where they were made
  // Empty when the replay reproduced its match; else what went wrong.
  std::string Problem() const;
};

class ReplayPlayback final : public EngineSystem {
 public:
  ReplayPlayback(Replay replay, bool windowed, ReplayVerdict* verdict = nullptr);
  ~ReplayPlayback() override;

  // The main loop's frame: one recorded frame (two at x2), or while paused or over only
  // input and drawing.
  void Step(Engine& engine);

  // The game scene is being built: the recorded start is put back.
  void MatchBuilt(Engine& engine);
  // The replayed match was reported with this line.
  void Reported(const std::string& line);

  void TogglePause() { paused_ = !paused_; }
  void ToggleSpeed() { speed_ = speed_ == 1 ? 2 : 1; }
  void Restart() { restartAsked_ = true; }

  bool paused() const { return paused_; }
  int speed() const { return speed_; }
  bool over() const { return over_; }
  size_t frame() const { return frame_; }
  const Replay& replay() const { return replay_; }
  // The replayed line, empty until the match is reported.
  const std::string& reportedLine() const { return reported_; }
  // Recorded requests the replay could not make where they were made (a match that went
  // another way).
  int missed() const { return missed_; }
  // Frames were left when it was reported, or none were left before it was: the match
  // went another way than the recorded one.
  bool ranOut() const { return ranOut_; }

  void OnFrameBegin() override;
  void OnFrameEnd() override;
  int order() const override { return -1000; }

 private:
  void MakeRequests(RequestPoint point);
  void Make(const ReplayRequest& request);
  // Puts a wardrobe change into the profile and announces it as the wardrobe did.
  void ApplyLook(const ReplayLook& look);
  void BuildBar(Engine& engine);
  void RefreshBar();

  Replay replay_;
  bool windowed_;
  ReplayVerdict* verdict_;
  size_t frame_ = 0;
  bool inReplayFrame_ = false;
  bool paused_ = false, over_ = false, restartAsked_ = false, ranOut_ = false;
  int speed_ = 1;
  int missed_ = 0;
  uint64_t made_ = 0;        // the current frame's requests already made, by index
  double elapsed_ = 0, total_ = 0;  // game seconds played so far, and in all
  std::string reported_;
  Ref<Text> status_, pauseLabel_, speedLabel_;
};

}  // namespace tb
