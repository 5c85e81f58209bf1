#pragma once
// What the headless autopilot reads off the arena before it presses a button, as a person
// reads the screen: a hole, lava or a trap just ahead, and a health pickup worth a detour.

#include "platform/core/math.h"

namespace tb {

class GameManager;
class Item;
class Player;

namespace AutopilotSense {

// Below this share of its health the fighter goes for a resting apple first.
inline constexpr float kFetchHealthBelow = 0.4f;

// Walking `direction` (-1 or 1), the next step would land in a hole or on lava or a trap.
bool HazardAhead(const Player& p, float direction);
// The nearest resting apple or golden apple when the fighter is low on health, else null.
const Item* HealthItemToFetch(const GameManager& gm, const Player& p);
// The nearest advertisement weapon (they hang in the air) when the fighter holds no weapon, else null (a
// person goes for the free gun at the start; taking it plays the ad).
const Item* AdWeaponToFetch(const GameManager& gm, const Player& p);

}  // namespace AutopilotSense
}  // namespace tb
