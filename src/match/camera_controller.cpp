#include "match/camera_controller.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "common/event_dispatcher.h"
#include "fighters/character.h"
#include "fighters/player.h"
#include "match/map.h"
#include "platform/core/engine.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/camera.h"
#include "platform/storage/player_prefs.h"
#include "platform/tween/tween.h"
#include "progression/string_define.h"

namespace tb {

void CameraController::Awake() {
  instance = this;
  followPlayer = true;
  camera_ = GetComponent<Camera>();
  if (!camera_) camera_ = Camera::main();
  if (!camera_) return;
  // The tutorial match looks closer.
  if (PlayerPrefs::GetInt(StringDefine::PLAYED_MATCH_AMOUNT, 1) == 1) camera_->orthographicSize = 5.5f;
  height = camera_->orthographicSize * 2;
  width = height * camera_->aspect();
}

void CameraController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void CameraController::OnEnable() {
  EventDispatcherExtension::RegisterListener(*this, EventID::CharacterDied,
                                             EventHandler::Bind(this, &CameraController::EntityDiedEvent));
}

void CameraController::OnDisable() {
  EventDispatcherExtension::RemoveListener(*this, EventID::CharacterDied,
                                           EventHandler::Bind(this, &CameraController::EntityDiedEvent));
}

void CameraController::LateUpdate() {
  if (mPause || !camera_) return;
  Transform& cam = camera_->transform();
  const Character* subject = nullptr;
  if (Player::instance && followPlayer)
    subject = Player::instance;
  else if (Character* f = follower.Get())
    subject = f;
  if (subject) {
    Vector3 s = subject->transform().position();
    target = {s.x, s.y + 3, cam.position().z};
  }
  if (target == Vector3{10000, 10000, 0}) return;

  if (Map* map = Map::instance) {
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
  float f = std::min(1.0f, std::max(0.0f, Time::DeltaTime() * 10));
  cam.SetPosition(Vector3::LerpUnclamped(cam.position(), target, f));
}

namespace {
// A player who fell into a hole hangs for a second, then rises off the top of the view.
Routine LiftOffScreen(Ref<CameraController> camRef, Ref<Character> deadRef) {
  co_await WaitSeconds{1.0f};
  Character* dead = deadRef.Get();
  CameraController* cc = camRef.Get();
  if (!dead || !cc) co_return;
  Vector3 p = dead->transform().position();
  Tweens::Move(dead->transform(), {p.x, 25, 0}, 3.0f).SetTarget(dead->gameObject()).OnComplete([camRef, deadRef] {
    CameraController* cam = camRef.Get();
    Character* d = deadRef.Get();
    if (cam && d) EventDispatcherExtension::PostEvent(*cam, EventID::CharacterOutScreen, d);
  });
  cc->FollowOthersAfter(*dead);
}
}  // namespace

void CameraController::FollowOthersAfter(const Character& dead) {
  followPlayer = false;
  PickFollower(dead);
}

void CameraController::EntityDiedEvent(Component*, const std::any& param) {
  Character* const* deadPtr = std::any_cast<Character*>(&param);
  if (!deadPtr || !*deadPtr) return;
  Character* dead = *deadPtr;
  if (dead->isPlayer() && dead->dieByDieLayer) {
    if (Rigidbody2D* rb = dead->rb2D()) {
      rb->SetGravityScale(0);
      rb->SetVelocity({0, 0});
    }
    StartRoutine(LiftOffScreen(this, dead));
  } else if (dead->isPlayer()) {
    FollowOthersAfter(*dead);
  } else if (!followPlayer) {
    PickFollower(*dead);
  }
}

void CameraController::PickFollower(const Character& dead) {
  std::vector<Character*> all;
  engine().FindObjectsOfType<Character>(all);
  Vector2 at = dead.transform().position().xy();
  Character* current = follower.Get();
  bool currentIsCandidate = false;
  Character* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (Character* c : all) {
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
