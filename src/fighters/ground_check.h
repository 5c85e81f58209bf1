#pragma once
// GroundCheck: the trigger probe under a fighter's feet. Touching the die layer through it
// kills the fighter however it is protected.

#include "platform/core/component.h"

namespace tb {

class Character;

class GroundCheck final : public Component {
 public:
  Character* entity = nullptr;

  void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace tb
