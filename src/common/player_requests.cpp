/*
 * Gates the player's requests through one shared state. Live drops or passes a request and tells
 * the recorder, while the fighter's step sets the point that stamps it and, through Reached, runs
 * the replay's hook. NewFrame has to clear the step mark each frame, or early requests would be
 * stamped Late.
 */
#include "common/player_requests.h"

#include <utility>

namespace tb {
namespace {

struct RequestState {
  PlayerRequests::Listener recorder;
  bool replaying = false;
  // A depth, not a flag, so a Replay ending inside another does not close the gate early.
  int replayDepth = 0;
  bool inPoint = false;
  RequestPoint point = RequestPoint::FrameBegin;
  bool stepDone = false;
  PlayerRequests::PointHook hook;
  float lastAxis = 0;
  float replayedAxis = 0;
  int ads = 0;
};

RequestState& Requests() {
  static RequestState s;
  return s;
}

}  // namespace

void PlayerRequests::SetRecorder(Listener listener) { Requests().recorder = std::move(listener); }
void PlayerRequests::SetReplaying(bool on) { Requests().replaying = on; }
bool PlayerRequests::replaying() { return Requests().replaying; }

bool PlayerRequests::Live(PlayerRequest request, float value) {
  RequestState& s = Requests();
  if (s.replaying && s.replayDepth == 0) return false;
  if (s.recorder && s.replayDepth == 0) {
    const RequestPoint at = s.inPoint ? s.point : s.stepDone ? RequestPoint::Late : RequestPoint::FrameBegin;
    s.recorder(at, request, value);
  }
  return true;
}

void PlayerRequests::Replay(const std::function<void()>& body) {
  ++Requests().replayDepth;
  body();
  --Requests().replayDepth;
}

void PlayerRequests::SetPoint(RequestPoint point) {
  // FrameBegin doubles as leaving a point; Live then goes by stepDone.
  Requests().inPoint = point != RequestPoint::FrameBegin;
  Requests().point = point;
}

void PlayerRequests::FighterStepDone() { Requests().stepDone = true; }

void PlayerRequests::SetReplayHook(PointHook hook) { Requests().hook = std::move(hook); }

void PlayerRequests::Reached(RequestPoint point) {
  if (Requests().replaying && Requests().hook) Requests().hook(point);
}

float PlayerRequests::Axis(float live) {
  RequestState& s = Requests();
  if (s.replaying) return s.replayedAxis;
  // Only changes count: live reads of 0, 1, 1, 0 after a new match make two requests.
  if (live != s.lastAxis) {
    s.lastAxis = live;
    Live(PlayerRequest::Axis, live);
  }
  return live;
}

void PlayerRequests::SetReplayedAxis(float value) { Requests().replayedAxis = value; }

int PlayerRequests::NextAdNumber() { return Requests().ads++; }

void PlayerRequests::NewMatch() {
  // An axis still held at 1 then differs from 0, so its first live read announces it again.
  Requests().lastAxis = 0;
  Requests().replayedAxis = 0;
  Requests().ads = 0;
}
void PlayerRequests::NewFrame() { Requests().stepDone = false; }

}  // namespace tb
