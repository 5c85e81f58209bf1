/*
 * Pins the saved-key format: a prefix, then the item's number or text id joined directly, with a
 * skill passed as its enum number, as Rasengan gives 2.
 */
#include "progression/string_define.h"

#include <gtest/gtest.h>

#include "common/enums.h"

namespace tb {
namespace {

TEST(StringDefineTest, ItemKeysAppendTheIdWithNoSeparator) {
  EXPECT_EQ(StringDefine::Key(StringDefine::UNLOCKED_HAT, 7), "UnlockedHat7");
  EXPECT_EQ(StringDefine::Key(StringDefine::UNLOCKED_SKIN, 12), "UnlockedSkin12");
  EXPECT_EQ(StringDefine::Key(StringDefine::UNLOCKED_WEAPON, "iron_sword"), "UnlockedWeaponiron_sword");
  EXPECT_EQ(StringDefine::Key(StringDefine::PLAYER_SKILL, ToInt(CharacterSkill::Rasengan)), "PlayerSkill2");
}

}  // namespace
}  // namespace tb
