#pragma once
// Templates of the pooled objects fighters spawn: the gun's bullet, the thrown weapon, the
// hit spark and the floating health number.

#include "platform/core/template.h"

namespace tb {

namespace FighterPrefabs {
const Template& Bullet();
const Template& ThrownWeapon();
const Template& HitSpark();
const Template& HpNumber();
}  // namespace FighterPrefabs

}  // namespace tb
