#include "match/camera_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "common/event_dispatcher.h"
#include "match/map.h"
#include "match/match_fighter.h"
#include "platform/core/engine.h"
#include "platform/core/ref_list.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/camera.h"
#include "platform/storage/player_prefs.h"
#include "platform/storage/settings.h"
#include "platform/tween/tween.h"
#include "progression/profile_values.h"
#include "progression/string_define.h"

namespace tb {

void CameraController::Awake() {
  SceneContext::Set(this);
  followPlayer = true;
  camera_ = GetComponent<Camera>();
  if (!camera_) camera_ = Camera::main();
  if (!camera_) return;
  // The tutorial match looks closer.
  if (ProfileValues::Get(StringDefine::PLAYED_MATCH_AMOUNT) == 1) camera_->orthographicSize = 5.5f;
  RefreshViewSize();
}

void CameraController::RefreshViewSize() {
  height = camera_->orthographicSize * 2;
  width = height * camera_->aspect();
}

void CameraController::OnDestroy() {
  SceneContext::Clear(this);
}

void CameraController::OnEnable() { events_.Listen<EventID::CharacterDied>(this, &CameraController::EntityDiedEvent); }

void CameraController::OnDisable() { events_.RemoveAll(); }

void CameraController::LateUpdate() {
  if (!camera_) return;
  Transform& cam = camera_->transform();
  cam.SetPosition(cam.position() - shakeOffset_);
  shakeOffset_ = {};
  if (!mPause && AimAtSubject()) {
    float f = std::min(1.0f, std::max(0.0f, Time::DeltaTime() * 10));
    cam.SetPosition(Vector3::LerpUnclamped(cam.position(), target, f));
  }
  if (shakeLeft_ > 0) {
    shakeLeft_ -= Time::DeltaTime();
    shakePhase_ += Time::DeltaTime();
    const float k = std::max(0.0f, shakeLeft_) / shakeSeconds_;  // dies away
    const float a = shakeAmplitude_ * k * k;
    shakeOffset_ = {a * std::sin(shakePhase_ * 71), a * 0.7f * std::sin(shakePhase_ * 53 + 1.3f), 0};
    cam.SetPosition(cam.position() + shakeOffset_);
  }
}

void CameraController::Shake(float amplitude, float seconds) {
  const SettingsStore* settings = SettingsStore::Current();
  amplitude *= settings ? settings->player().screenShake : 1.0f;
  if (!shakeEnabled || seconds <= 0 || amplitude <= 0) return;
  // A stronger or longer shake takes over; a weaker one during it changes nothing.
  if (shakeLeft_ > 0 && shakeAmplitude_ * shakeLeft_ / shakeSeconds_ >= amplitude) return;
  shakeAmplitude_ = amplitude;
  shakeSeconds_ = shakeLeft_ = seconds;
  shakePhase_ = 0;
}

void CameraController::Settle() {
  if (!camera_ || !AimAtSubject()) return;
  camera_->transform().SetPosition(target);
}

bool CameraController::AimAtSubject() {
  // The window can change shape (full screen, a resize): the limits use this frame's view.
  RefreshViewSize();
  Transform& cam = camera_->transform();
  const MatchFighter* subject = nullptr;
  MatchFighter* player = MatchFighter::PlayerFighter();
  if (player && followPlayer)
    subject = player;
  else if (MatchFighter* f = Reachable(follower))
    subject = f;
  if (subject) {
    Vector3 s = subject->transform().position();
    target = {s.x, s.y + 3, cam.position().z};
  }
  if (target == Vector3{10000, 10000, 0}) return false;

  if (Map* map = Map::instance()) {
    GameObject* lo = map->minTf.Get();
    GameObject* hi = map->maxTf.Get();
    if (lo && hi) {
      Vector3 min = lo->transform().position();
      Vector3 max = hi->transform().position();
      // Clamp with max before min, so an arena narrower than the view keeps to its left edge.
      target.x = std::max(std::min(target.x, max.x - width / 2), min.x + width / 2);
      float y = std::max(std::min(target.y - 2, max.y - height / 2), min.y + height / 2);
      target.y = y;
    }
  }
  return true;
}

namespace {
// A player who fell into a hole hangs for a second, then rises off the top of the view.
Routine LiftOffScreen(Ref<CameraController> camRef, Ref<MatchFighter> deadRef, int respawnsAtDeath) {
  co_await WaitSeconds(1.0f);
  MatchFighter* dead = deadRef.Get();
  CameraController* cc = camRef.Get();
  if (!dead || !cc) co_return;
  Vector3 p = dead->transform().position();
  Tweens::Move(dead->transform(), {p.x, 25, 0}, 3.0f).SetTarget(dead->gameObject()).OnComplete([camRef, deadRef] {
    CameraController* cam = camRef.Get();
    MatchFighter* d = deadRef.Get();
    if (cam && d) EventDispatcherExtension::PostEvent<EventID::CharacterOutScreen>(*cam, d);
  });
  // A respawn during the hold keeps the camera on the new fighter.
  if (cc->respawnCount() == respawnsAtDeath) cc->FollowOthersAfter(*dead);
}
}  // namespace

void CameraController::FollowOthersAfter(const MatchFighter& dead) {
  followPlayer = false;
  PickFollower(dead);
}

void CameraController::FollowRespawnedPlayer() {
  ++respawns_;
  followPlayer = true;
}

void CameraController::EntityDiedEvent(MatchFighter* dead) {
  if (!dead) return;
  const bool isPlayer = dead->entityType() == EntityType::Player;
  if (isPlayer && dead->dieByDieLayer) {
    if (Rigidbody2D* rb = dead->rb2D()) {
      rb->SetGravityScale(0);
      rb->SetVelocity({0, 0});
    }
    StartRoutine(LiftOffScreen(this, dead, respawns_));
  } else if (isPlayer) {
    FollowOthersAfter(*dead);
  } else if (!followPlayer) {
    PickFollower(*dead);
  }
}

void CameraController::PickFollower(const MatchFighter& dead) {
  std::vector<MatchFighter*> all;
  engine().FindObjectsOfType<MatchFighter>(all);
  Vector2 at = dead.transform().position().xy();
  MatchFighter* current = follower.Get();
  bool currentIsCandidate = false;
  MatchFighter* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (MatchFighter* c : all) {
    if (c == &dead || c->entityType() != EntityType::Enemy || !c->IsLive()) continue;
    if (c == current) currentIsCandidate = true;
    float d = Vector2::Distance(at, c->transform().position().xy());
    if (d < best) {
      best = d;
      nearest = c;
    }
  }
  if (!nearest) return;
  if (current && currentIsCandidate) return;
  follower = nearest;
}

}  // namespace tb
