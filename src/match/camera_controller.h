#pragma once
// CameraController: moves the match's main camera. It follows the player's fighter; after
// the player's death it follows the surviving bot nearest to the body until a respawn. A
// player who fell into a hole is held, then lifted off the top before the camera moves on.
// The view never leaves the arena's camera limits, and it can be frozen (mPause).


#include "common/event_dispatcher.h"
#include "common/scene_context.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tb {

class Camera;
class MatchFighter;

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
  Camera* camera_ = nullptr;
  EventListeners events_;
  int respawns_ = 0;
  // The shake moves the view on top of following and is taken off again before the next move.
  Vector3 shakeOffset_{};
  float shakeAmplitude_ = 0, shakeLeft_ = 0, shakeSeconds_ = 0, shakePhase_ = 0;  // a lift that started before a respawn must not turn the camera away
};

}  // namespace tb
