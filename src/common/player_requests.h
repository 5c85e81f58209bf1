#pragma once
// PlayerRequests: the one seam between the person at the controls and the match. Every
// request the player makes (after the key map: "move left", not "the A key"), from the HUD's
// buttons, the stick, the keys or the pad, and the screens' choices that decide a match
// (give up, what a rewarded advertisement paid for, "Next") passes here. A recorder hears each one
// with the frame point it came at; while a replay is in control, live requests are dropped
// and the replay makes the recorded ones at the same points.

#include <cstdint>
#include <functional>

namespace tb {

enum class PlayerRequest : uint8_t {
  MoveLeft = 1,
  MoveRight,
  MoveRelease,
  Jump,
  AttackDown,
  AttackUp,
  Throw,
  Skill,        // value: the CharacterSkill
  Axis,         // value: the keyboard or pad axis as the fighter read it
  GiveUp,
  AdPaid,    // value: the match's rewarded advertisement, by number, paid
  AdFailed,  // value: that advertisement could not be shown
  AdClosed,  // the rewarded advertisement on screen closed without paying
  NextMatch,
  Wardrobe,  // value: what the wardrobe changed mid-match (ReplayLook), the outfit already saved
};
inline constexpr int kLastPlayerRequest = static_cast<int>(PlayerRequest::Wardrobe);

// What a Wardrobe request announces: a pick of a colour or set, a hat or a weapon, or a
// purchase (the purse and the unlock, nothing announced).
enum class ReplayLookKind : uint8_t { Skin = 1, Hat, Weapon, Purchase };

// Where in the frame a request was made; a replay makes it at the same place.
enum class RequestPoint : uint8_t {
  FrameBegin = 0,  // before the fixed steps: presses on the widgets, advertisement callbacks
  Keys = 1,        // where the fighter reads its attack, throw and skill keys (after the steps)
  Motion = 2,      // where the fighter reads its axis and the jump key
  Late = 3,        // after the fighter's frame step (animation events, tweens)
};
inline constexpr int kLastRequestPoint = static_cast<int>(RequestPoint::Late);

class PlayerRequests {
 public:
  using Listener = std::function<void(RequestPoint, PlayerRequest, float value)>;

  // The recorder; empty: nobody listens.
  static void SetRecorder(Listener listener);
  // While on, live requests are dropped: a replay makes them.
  static void SetReplaying(bool on);
  static bool replaying();

  // A request from the controls or a screen. False when it must be dropped (a replay is in
  // control and this is not one of its own); otherwise the recorder has heard it.
  static bool Live(PlayerRequest request, float value = 0);
  // The replay making a recorded request: Live() lets it through while `body` runs.
  static void Replay(const std::function<void()>& body);

  // The fighter marks where its own frame step reads the controls; outside, a request is
  // a FrameBegin one until the fighter's step has run this frame, then a Late one.
  static void SetPoint(RequestPoint point);
  static void FighterStepDone();
  static void NewFrame();

  // The fighter's step has come to `point`: a replay makes its requests of that point now.
  using PointHook = std::function<void(RequestPoint)>;
  static void SetReplayHook(PointHook hook);
  static void Reached(RequestPoint point);

  // The axis as the fighter reads it: live, a change is a request; in a replay, the
  // replayed value.
  static float Axis(float live);
  static void SetReplayedAxis(float value);
  // The number of the match's next rewarded advertisement (from 0).
  static int NextAdNumber();
  // A new match: the axis starts at rest, the advertisements are counted afresh.
  static void NewMatch();
};

// Sets the point for the scope, then the fighter's step is at the next one.
class RequestPointScope {
 public:
  explicit RequestPointScope(RequestPoint point) { PlayerRequests::SetPoint(point); }
  ~RequestPointScope() { PlayerRequests::SetPoint(RequestPoint::FrameBegin); }
};

}  // namespace tb
