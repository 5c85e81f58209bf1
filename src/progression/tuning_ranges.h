#pragma once
// The sane ranges of the bots' chances and bonuses, shared by the catalogue (per level) and
// the remote tuning (the base values added to it): within them a bot's HP and ATK stay small
// numbers whatever the data says.

namespace tb::TuningRanges {

constexpr float kRateMax = 100;                      // a chance, in percent
constexpr float kBonusMin = -100, kBonusMax = 1000;  // an HP or ATK bonus, in percent

}  // namespace tb::TuningRanges
