// Traps, lava and the die layer: what the arena does to a fighter standing in it.

#include <cmath>
#include <span>

#include "fighters/character.h"
#include "match/game_manager.h"
#include "platform/core/engine.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigidbody_2d.h"

namespace tb {
namespace {

constexpr float kFootRadius = 0.2f, kFootSpread = 0.3f;

// The hazard tag of the first "Lava" or "Trap" collider of a circle's hits, or null.
const char* HazardIn(std::span<Collider2D* const> hits) {
  for (Collider2D* c : hits) {
    if (c->gameObject().CompareTag("Lava")) return "Lava";
    if (c->gameObject().CompareTag("Trap")) return "Trap";
  }
  return nullptr;
}

}  // namespace

void Character::CheckCollideTrapLava() {
  auto reset = [this] {
    firstCollideTrap = false;
    firstCollideLava = false;
    onTrapCntTime = 0;
    onLavaCntTime = 0;
  };
  GameManager* gm = GameManager::instance();
  if (!gm || gm->gameState != GameState::Playing || characterState == CharacterState::StartJump ||
      characterState == CharacterState::OnJumping) {
    reset();
    return;
  }
  std::array<Collider2D*, 16> buffer{};
  Vector2 p = transform().position().xy();
  const char* hazard = nullptr;
  // Three small circles under the feet (middle first). One box around all three tells
  // whether any hazard is near at all: a fighter is almost never on one, and one query is
  // a third of the cost. Only a box with a hazard in it (or too full to tell) goes on to
  // the circles, so the answer is the circles' own.
  int inBox = Physics2D::OverlapBox({p.x, p.y}, {2 * (kFootSpread + kFootRadius), 2 * kFootRadius}, 0,
                                    std::span<Collider2D*>(buffer));
  if (inBox == static_cast<int>(buffer.size()) ||
      HazardIn(std::span<Collider2D* const>(buffer.data(), static_cast<size_t>(inBox)))) {
    for (float dx : {0.0f, kFootSpread, -kFootSpread}) {
      int n = Physics2D::OverlapCircle({p.x + dx, p.y}, kFootRadius, std::span<Collider2D*>(buffer));
      hazard = HazardIn(std::span<Collider2D* const>(buffer.data(), static_cast<size_t>(n)));
      if (hazard) break;
    }
  }
  if (!hazard) {
    reset();
    return;
  }

  bool lava = hazard[0] == 'L';
  float& count = lava ? onLavaCntTime : onTrapCntTime;
  bool& first = lava ? firstCollideLava : firstCollideTrap;
  count += Time::DeltaTime();
  // The player's fighter feels a hazard at once; after that, once a second.
  bool tick = count >= 1.0f || (isPlayer() && !first);
  if (!tick) return;
  first = true;
  count -= 1.0f;
  int d = Mathf::CeilToInt(static_cast<float>(currentHp) * (lava ? 0.2f : 0.1f));
  if (lava) {
    float vy = rb2D() ? rb2D()->velocity().y : 0.0f;
    velByAttacked = {facingRight ? -20.0f : 20.0f, vy};  // pushed back out
  }
  if (d <= 0 || characterState == CharacterState::SkillAttack) return;  // the tick is spent

  AddHp(facingRight, -d, false);
  SpawnHitEffect(transform().position());
  if (!IgnoresNewStun()) {
    AssignState(CharacterState::Attacked);
    attackedTh = 1;
  }
}

void Character::OnCollisionEnter2D(const Collision2D& collision) {
  GameObject& o = collision.gameObject();
  if (o.CompareTag("Die") && o.name() != "Collider") AddHp(true, -currentHp, true);
}

}  // namespace tb
