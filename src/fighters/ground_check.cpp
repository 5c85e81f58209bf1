#include "fighters/ground_check.h"

#include "fighters/character.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider_2d.h"

namespace tb {

// The probe writes no debug line per contact: it touches ground every frame a fighter
// stands, and the lines would drown the log.

void GroundCheck::OnTriggerEnter2D(Collider2D& other) {
  GameObject& o = other.gameObject();
  if (entity && !o.CompareTag("Ground") && o.CompareTag("Die")) entity->AddHp(false, -10000, true);
}

}  // namespace tb
