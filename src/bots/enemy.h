#pragma once
// Enemy: a bot fighter. The match controller dresses and tunes it (InitInfo: the bot level
// from the player's rank points, its behaviour flags and its health and attack over the
// player's) and tells it whom to hunt (FocusPlayer). For now it holds its ground: it turns
// to the nearest fighter it may attack and strikes when that one comes within reach, all
// through the fighters' shared movement step.

#include <string>

#include "fighters/character.h"
#include "platform/core/object.h"

namespace tb {

class ColliderCheck;

class Enemy : public Character {
 public:
  int levelBot = 1;
  float reach = 1.6f;     // distance at which it strikes
  float patience = 0.3f;  // extra seconds of standing between blows

  void InitInfo(const std::string& _skinName, const std::string& _charName, bool first, const Sprite* flag) override;
  void FocusPlayer(bool findPlayer, bool attackBot) override;
  Character* GetTargetAttackChar() override { return targetAttackChar.Get(); }

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

  // The tuning and the targets (read by the bot's rules and by tests).
  bool findPlayer = false;     // keeps the player's fighter in view
  bool attackPlayer = false;   // may pick the player as its victim
  bool attackBot = false;      // may pick another bot as its victim
  bool avoidTrapLava = false;
  bool avoidDieLayer = false;
  float bonusHp = 0, bonusAtk = 0;  // percent over the player's health and attack
  bool haveSkill = false;
  bool haveWeapon = false;
  bool findWeapon = false;
  bool findHpItem = false;
  Ref<Character> targetChar;        // the fighter it keeps in view
  Ref<Character> targetAttackChar;  // the fighter it strikes first

  // Rolls the flags and sets health and attack from the bot level (part of InitInfo).
  void InitDataAI();

  // What the front probe met since the bot's logic last looked (it reads and clears them).
  bool hasObtaclesAtFace = false;
  bool hasJumpAtFace = false;
  bool hasWallAtFace = false;
  ColliderCheck* colliderCheck = nullptr;  // the front probe, made when the bot awakes

 private:
  // The nearest living fighter within reach that it may strike, or null.
  Character* VictimInReach() const;
};

// ColliderCheck: the trigger probe in front of a bot. It tells its bot about ground in the
// way, a hole to jump and a wall ahead.
class ColliderCheck final : public Component {
 public:
  Enemy* entity = nullptr;

  void OnTriggerEnter2D(Collider2D& other) override;
  // Makes the probe on a bot's visual root, so it turns with the bot.
  static ColliderCheck& Build(Enemy& bot, Transform& visual);
};

}  // namespace tb
