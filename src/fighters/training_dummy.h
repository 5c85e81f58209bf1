#pragma once
// TrainingDummy: the sparring partner of practice. It stands its ground, turns to face the
// player, answers with a light attack when the player comes within reach, and takes its
// knockbacks like any fighter.

#include "fighters/character.h"

namespace tb {

class TrainingDummy final : public Character {
 public:
  float reach = 1.6f;        // distance at which it strikes back
  float patience = 0.6f;     // extra seconds of standing before it answers

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
};

}  // namespace tb
