#pragma once
// A headless fight: a small flat arena, fighters placed by the test, the services the
// fighters talk to, and a clock the test steps frame by frame (one 0.02 s physics step per
// frame; the wall clock moves with it).

#include <memory>
#include <vector>

#include "common/config.h"
#include "common/event_dispatcher.h"
#include "common/object_pool.h"
#include "fighters/character.h"
#include "fighters/fighter_template.h"
#include "fighters/player.h"
#include "sound/audio_manager.h"
#include "match/game_manager.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody_2d.h"
#include "progression/game_data.h"

namespace tb::test {

// A bot the test drives through the shared movement step: the test sets its intent (walk,
// jump, attack) and each physics step hands it to Character::Drive, as a bot's controller
// would. One-shot requests are used up by the next physics step.
class ScriptedFighter final : public Character {
 public:
  void Awake() override;
  void FixedUpdate() override;

  void Walk(float direction) { intent.moveX = direction; }
  void Jump() { intent.jump = true; }
  void AttackOnce() { intent.attack = true; }
  FighterIntent intent;
  Character* target = nullptr;  // the bot's preferred victim
  bool anchored = false;        // never moves: knockback and walking are ignored
  Character* GetTargetAttackChar() override { return target; }
};

class FightFixture {
 public:
  explicit FightFixture(uint64_t seed = 1);
  ~FightFixture();

  Engine engine;
  GameManager* game = nullptr;  // made by StartMatch
  LogCapture log;

  // Flat ground from x0 to x1 with its top at y = 0.
  GameObject& AddGround(float x0, float x1, float top = 0, const char* tag = "Ground");
  // A lava (or trap) strip standing on the ground, top at y = 0.
  GameObject& AddHazard(float x0, float x1, const char* tag);
  // A die-layer block from (x0, bottom) to (x1, top). One named "Collider" kills only
  // through the feet probe, not on body contact.
  GameObject& AddDieBlock(float x0, float x1, float bottom, float top, const char* name = "DieBlock");

  Player& AddPlayer(Vector2 at, bool faceRight = true);
  ScriptedFighter& AddBot(Vector2 at, bool faceRight = false);

  // A fighter with this much health (maximum and current).
  static void SetHealth(Character& c, int hp) {
    c.hp = hp;
    c.currentHp = hp;
  }
  // The player at the origin facing right and an anchored bot at botX facing it, with
  // `botHp` health, the match started and everyone standing.
  struct Duel {
    Player* player;
    ScriptedFighter* bot;
  };
  Duel StartDuel(float botX = 1.4f, int botHp = 1000);

  // The fighters join the match and it starts (the state becomes Playing).
  void StartMatch();
  void Step(int frames = 1);
  void StepSeconds(float seconds);
  // Steps until `done` holds (at most `maxFrames`); false when it never did.
  template <class F>
  bool StepUntil(F&& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  static void Face(Character& c, bool right) {
    if (c.facingRight != right) c.Flip();
  }

 private:
  GameObject* Spawn(const Template& t, Vector2 at);
};

}  // namespace tb::test
