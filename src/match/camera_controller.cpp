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
#include "platform/tilemap/tilemap.h"
#include "platform/tilemap/tilemap_renderer.h"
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
  // The old offset has to go before following, or the easing would start from a shaken position
  // and the offsets would pile up. This happens during mPause too, which holds only the following.
  cam.SetPosition(cam.position() - shakeOffset_);
  shakeOffset_ = {};
  if (!mPause && AimAtSubject()) {
    // The share of the gap closed this frame: 0.02 s gives 0.2, and from 0.1 s on the cap of 1
    // lands exactly on the target instead of overshooting.
    float f = std::min(1.0f, std::max(0.0f, Time::DeltaTime() * 10));
    cam.SetPosition(Vector3::LerpUnclamped(cam.position(), target, f));
  }
  if (shakeLeft_ > 0) {
    shakeLeft_ -= Time::DeltaTime();
    shakePhase_ += Time::DeltaTime();
    // shakeSeconds_ is above zero here because Shake refuses anything else. Squaring k makes the
    // fade steep at first: half way through, an amplitude of 0.4 is down to 0.1.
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
  Vector3 s{};
  if (subject) {
    s = subject->transform().position();
    target = {s.x, s.y + 3, cam.position().z};
  }
  if (target == Vector3{10000, 10000, 0}) return false;

  if (Map* map = Map::instance()) {
    GameObject* lo = map->minTf.Get();
    GameObject* hi = map->maxTf.Get();
    if (lo && hi) {
      Vector3 min = lo->transform().position();
      Vector3 max = hi->transform().position();
      const Vector2 centred{target.x, target.y - 2};
      // Clamp with max before min, so an arena narrower than the view keeps to its left edge.
      target.x = std::max(std::min(target.x, max.x - width / 2), min.x + width / 2);
      float y = std::max(std::min(target.y - 2, max.y - height / 2), min.y + height / 2);
      target.y = y;
      if (subject) KeepClearOfHud(s.xy(), centred, std::min(min.y, DrawnBottom(*map)));
    }
  }
  return true;
}

float CameraController::DrawnBottom(Map& map) {
  if (bottomOf_.Get() == &map) return drawnBottom_;
  bottomOf_ = &map;
  drawnBottom_ = std::numeric_limits<float>::max();
  std::vector<TilemapRenderer*> renderers;
  map.gameObject().GetComponentsInChildren(renderers);
  for (TilemapRenderer* r : renderers) {
    const Tilemap* tiles = r->enabled() ? r->GetComponent<Tilemap>() : nullptr;
    if (!tiles) continue;
    BoundsInt b = tiles->cellBounds();
    if (b.size.x > 0 && b.size.y > 0) drawnBottom_ = std::min(drawnBottom_, tiles->CellToWorld({b.xMin(), b.yMin(), 0}).y);
  }
  return drawnBottom_;
}

namespace {

// From 1 beside a piece of the HUD to 0 at kCoverRamp away.
float Ramp(float gap) { return std::clamp(1 - gap / CameraController::kCoverRamp, 0.0f, 1.0f); }

float Gap(float a0, float a1, float b0, float b1) { return std::max({0.0f, b0 - a1, a0 - b1}); }

}  // namespace

void CameraController::KeepClearOfHud(Vector2 subject, Vector2 centred, float lowestView) {
  HudCover* cover = SceneContext::Find<HudCover>();
  if (!cover) return;
  const std::span<const CoverRect> rects = cover->CoveredRects();
  if (rects.empty()) return;
  // The view moves only toward where it would centre the subject (past a limit that holds it
  // back) and never below what the arena draws.
  const float downRoom = std::max(0.0f, std::min(target.y - centred.y, target.y - height / 2 - lowestView));
  const float upRoom = std::max(0.0f, centred.y - target.y);
  const float leftRoom = std::max(0.0f, target.x - centred.x);
  const float rightRoom = std::max(0.0f, centred.x - target.x);
  float dx = 0, dy = 0;
  // The subject's clearance in the view's own units (0..width, 0..height) with the pushes so far.
  auto clearance = [&](float pushX, float pushY) {
    const float x0 = subject.x + kSubjectClearance.x - (target.x + pushX - width / 2);
    const float y0 = subject.y + kSubjectClearance.y - (target.y + pushY - height / 2);
    return Rect{x0, y0, kSubjectClearance.w, kSubjectClearance.h};
  };
  auto vertical = [&] {
    const Rect k = clearance(dx, 0);
    float down = 0, up = 0;
    for (const CoverRect& c : rects) {
      const Rect r{c.area.x * width, c.area.y * height, c.area.w * width, c.area.h * height};
      const float w = Ramp(Gap(k.x, k.xMax(), r.x, r.xMax()));
      // Never more than the piece's own depth: a subject far off the view is not chased.
      if (c.edge == CoverEdge::Bottom) down = std::max(down, std::min(r.yMax(), r.yMax() * w - k.y));
      if (c.edge == CoverEdge::Top) up = std::max(up, std::min(height - r.y, k.yMax() - (height - (height - r.y) * w)));
    }
    // With no room for both, the feet and the ground under them come first.
    dy = down > 0 ? -std::min(down, downRoom) : std::min(up, upRoom);
  };
  auto horizontal = [&] {
    const Rect k = clearance(0, dy);
    float left = 0, right = 0;
    for (const CoverRect& c : rects) {
      const Rect r{c.area.x * width, c.area.y * height, c.area.w * width, c.area.h * height};
      float w = 0;
      bool onLeft = c.edge == CoverEdge::Left;
      if (c.edge == CoverEdge::Left || c.edge == CoverEdge::Right) {
        w = Ramp(Gap(k.y, k.yMax(), r.y, r.yMax()));
      } else {
        // A bottom or top piece the view could not move far enough for: step aside from it,
        // as much as it still covers.
        const float still = c.edge == CoverEdge::Bottom ? r.yMax() - k.y : k.yMax() - r.y;
        w = std::clamp(still / kCoverRamp, 0.0f, 1.0f);
        onLeft = r.Center().x < width / 2;
      }
      if (onLeft)
        left = std::max(left, std::min(r.xMax(), r.xMax() * w - k.x));
      else
        right = std::max(right, std::min(width - r.x, k.xMax() - (width - (width - r.x) * w)));
    }
    dx = std::min(std::max(0.0f, right), rightRoom) - std::min(std::max(0.0f, left), leftRoom);
  };
  vertical();
  horizontal();
  vertical();
  target.x += dx;
  target.y += dy;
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
  // A follower that is still alive is kept even if another bot is nearer, so the view does not
  // jump at every death.
  if (current && currentIsCandidate) return;
  follower = nearest;
}

}  // namespace tb
