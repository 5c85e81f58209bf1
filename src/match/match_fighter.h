#pragma once
// MatchFighter: what the match asks of a fighter. The match controller keeps its fighters
// through it and the camera follows them through it; the fighters derive from it
// (Character), so the match never needs the fighters' own headers. The controller's hooks
// (FocusPlayer, ReleaseMoveControl) do nothing for a fighter that has no use for them.

#include <string>

#include "common/enums.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace tb {

class Rigidbody2D;
class Sprite;

class MatchFighter : public Component {
 public:
  // The player's fighter of the scene: set by it when it awakes, cleared by the match
  // controller when it dies while the match goes on, absent once its object is being
  // destroyed.
  static MatchFighter* PlayerFighter();
  static void SetPlayerFighter(MatchFighter* fighter);
  // Empties the slot when it holds `fighter`.
  static void ClearPlayerFighter(const MatchFighter* fighter);

  // It died by falling into the die layer (a hole); the camera lifts such a player away.
  bool dieByDieLayer = false;

  virtual EntityType entityType() const = 0;
  // The colour family it wears (a skin set counts as its colour); None when unknown.
  virtual SkinColor FighterColor() const = 0;
  // The colour it wears, by name ("Red", ...), and the name shown over it.
  virtual const std::string& ColorName() const = 0;
  virtual const std::string& DisplayName() const = 0;
  virtual bool IsLive() const = 0;
  // Its physics body, null without one; a skill freeze sets the body's gravity scale.
  virtual Rigidbody2D* rb2D() const = 0;

  // The weapon it holds (None: bare hands); the weapon drops outbid the strongest held.
  virtual ItemType HeldItem() const { return ItemType::None; }
  // Dresses the fighter in a skin, shows its name and flag, sets its health; `first` is
  // true for bots.
  virtual void InitInfo(const std::string& _skinName, const std::string& _charName, bool first, const Sprite* flag) = 0;
  // Freezes (true) or releases it while another fighter's special skill plays.
  virtual void SlowMotionAction(bool pause) = 0;
  // A bot's targets: whether it seeks the player out and whether it attacks other bots.
  virtual void FocusPlayer(bool /*findPlayer*/, bool /*attackBot*/) {}
  // Drops any held move input (the player's fighter, once made). The game's own doing, not
  // a press of the player's.
  virtual void ReleaseMoveControl() {}

 private:
  static Ref<MatchFighter> playerFighter_;
};

}  // namespace tb
