#pragma once
// CameraController: moves the match's main camera. It follows the player's fighter; after
// the player's death it follows the surviving bot nearest to the body until a respawn. A
// player who fell into a hole is held, then lifted off the top before the camera moves on.
// The view never leaves the arena's camera limits except behind the HUD: where a limit would
// put the subject under a control, the view looks past that limit just far enough to keep
// the subject and the tile it stands on clear (HudCover). It can be frozen (mPause).

#include <span>

#include "common/event_dispatcher.h"
#include "common/scene_context.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace tb {

class Camera;
class MatchFighter;
class Map;

// The screen edge a piece of the HUD stands against: the camera keeps its subject on the
// other side of it, by looking past the arena's limit on that edge.
enum class CoverEdge : uint8_t { Bottom, Top, Left, Right };

struct CoverRect {
  Rect area;  // viewport fractions, 0..1 from the lower left
  CoverEdge edge;
};

// What of the view the HUD covers now (the scene's HudCover, found through SceneContext).
class HudCover {
 public:
  virtual std::span<const CoverRect> CoveredRects() = 0;

 protected:
  ~HudCover() = default;
};

class CameraController final : public Component {
 public:
  // The scene's CameraController (SceneContext), null when the scene has none.
  static CameraController* instance() { return SceneContext::Find<CameraController>(); }

  float width = 0, height = 0;  // the view in world units
  Vector3 target{10000, 10000, 0};  // no target seen yet
  Ref<MatchFighter> follower;
  bool followPlayer = true;
  bool mPause = false;

  // A short shake of the view (a skill's blow), scaled by the player's screen-shake setting
  // (none at 0).
  static inline bool shakeEnabled = true;
  void Shake(float amplitude, float seconds);
  Vector3 shakeOffset() const { return shakeOffset_; }

  void PauseMove(bool pause) { mPause = pause; }
  void EntityDiedEvent(MatchFighter* dead);
  // Stops following the player and turns to the bot nearest to where it died.
  void FollowOthersAfter(const MatchFighter& dead);
  // A new fighter of the player's is in the arena: follow it again. Wins over every turn
  // to the bots that a death before it scheduled (the lift of a body out of a hole).
  void FollowRespawnedPlayer();
  // Puts the view where following would take it, at once: the scene calls it once its
  // fighters stand, so the first frames do not slide in from where the camera was made.
  void Settle();
  int respawnCount() const { return respawns_; }

  // What the camera keeps clear of the HUD around a fighter standing at (0, 0): its body
  // and the tile under its feet.
  static constexpr Rect kSubjectClearance{-0.7f, -1.0f, 1.4f, 3.4f};
  // Over this distance (world units) beside a piece of the HUD the push grows from nothing,
  // so the view glides rather than jumps as the subject walks toward a control.
  static constexpr float kCoverRamp = 2.0f;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void PickFollower(const MatchFighter& dead);
  // Works out `target` (the subject, inside the arena's limits); false with no subject yet.
  bool AimAtSubject();
  void RefreshViewSize();
  // Moves the clamped `target` past the limits, toward `centred` (the subject in the middle
  // of the view), until the subject is clear of what the HUD covers.
  void KeepClearOfHud(Vector2 subject, Vector2 centred, float lowestView);
  // The lowest world y the arena draws (its deepest visible tile row).
  float DrawnBottom(Map& map);
  Camera* camera_ = nullptr;
  Ref<Map> bottomOf_;
  float drawnBottom_ = 0;
  EventListeners events_;
  int respawns_ = 0;
  // The shake moves the view on top of following and is taken off again before the next move.
  Vector3 shakeOffset_{};
  float shakeAmplitude_ = 0, shakeLeft_ = 0, shakeSeconds_ = 0, shakePhase_ = 0;  // a lift that started before a respawn must not turn the camera away
};

}  // namespace tb
