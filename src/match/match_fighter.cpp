/*
 * Keeps the program-wide slot for the player's fighter.
 */
#include "match/match_fighter.h"

#include "platform/core/ref_list.h"

namespace tb {

Ref<MatchFighter> MatchFighter::playerFighter_;

MatchFighter* MatchFighter::PlayerFighter() { return Reachable(playerFighter_); }

void MatchFighter::SetPlayerFighter(MatchFighter* fighter) { playerFighter_ = fighter; }

// The comparison keeps a fighter that was already replaced from emptying its successor's slot.
void MatchFighter::ClearPlayerFighter(const MatchFighter* fighter) {
  if (fighter && playerFighter_.Get() == fighter) playerFighter_.Reset();
}

}  // namespace tb
