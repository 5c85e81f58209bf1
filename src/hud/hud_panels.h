#pragma once
// The panels the match HUD opens or drives, seen from the HUD: the respawn offer, the skill
// button bar, the reward popup, the wardrobe, the lucky spin and the end of the match. Each
// is built by its own screen; the HUD holds a pointer per panel and a null one means the
// scene has no such panel (its button stays hidden and its steps are skipped).


#include "common/enums.h"
#include "match/match_outcome.h"

namespace tb {

class GameObject;
struct ItemRewardData;

// A panel with an object the HUD activates before it calls it.
class HudPanel {
 public:
  virtual GameObject& panelObject() = 0;

 protected:
  ~HudPanel() = default;
};

// The respawn offer shown while the player's fighter is dead.
class RespawnPanel : public HudPanel {
 public:
  // respawn: the rewarded respawn is offered; giveUp: giving up is offered.
  virtual void Show(bool respawn, bool giveUp) = 0;

 protected:
  ~RespawnPanel() = default;
};

// The two special-skill buttons.
class SkillBar : public HudPanel {
 public:
  // Every button starts its cool-down (the match starts, the player is back).
  virtual void Show() = 0;
  // Dims the buttons while the player may not act.
  virtual void Blur(bool blur) = 0;

 protected:
  ~SkillBar() = default;
};

// A granted reward: the ShowRewardPopup event's payload.
class RewardPopup : public HudPanel {
 public:
  virtual void Show(const ItemRewardData& reward) = 0;

 protected:
  ~RewardPopup() = default;
};

// The wardrobe, opened from the match on the player's colour.
class ChangeSkinPopup : public HudPanel {
 public:
  virtual void Show(SkinColor playerColor) = 0;

 protected:
  ~ChangeSkinPopup() = default;
};

// The lucky spin, opened from the match (it shows itself when activated).
class LuckySpinPopup : public HudPanel {
 protected:
  ~LuckySpinPopup() = default;
};

// The end-of-match screen: shows and pays the controller's outcome, then offers the next
// match. EndGame runs once per match however often it is called.
class MatchEnd {
 public:
  virtual void EndGame(const MatchOutcome& outcome) = 0;

 protected:
  ~MatchEnd() = default;
};

}  // namespace tb
