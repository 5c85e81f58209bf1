/*
 * Pins the static settings in Config and the enum helpers. Config's state is shared by the whole
 * process, so each Config test calls Reset before its first check. The enum test needs no set-up:
 * it sends every listed value through its name and back, then pins counts and a few fixed values.
 */
#include <gtest/gtest.h>

#include "common/config.h"
#include "common/enums.h"
#include "platform/core/engine.h"

namespace tb {
namespace {

TEST(Config, FakeSkillTimesCycle) {
  Config::Reset();
  std::vector<int> a, b;
  for (int i = 0; i < 9; ++i) a.push_back(Config::GetFakeTimeSkill());
  for (int i = 0; i < 7; ++i) b.push_back(Config::GetFakeTimeSkillInGame());
  EXPECT_EQ(a, (std::vector<int>{2, 7, 12, 17, 2, 7, 12, 17, 2}));
  EXPECT_EQ(b, (std::vector<int>{5, 9, 13, 5, 9, 13, 5}));
  Config::Reset();
  // The ninth draw above was a 2, so without the reset this one would be 7.
  EXPECT_EQ(Config::GetFakeTimeSkill(), 2);
}

TEST(Config, ResetRestoresStartOfRunValues) {
  Engine engine;  // headless: a known wall clock
  Config::lastMap = 4;
  Config::PauseBySkill = true;
  Config::CharNames["Ada"] = "Ada";
  Config::Reset();
  EXPECT_EQ(Config::lastMap, 0);
  EXPECT_EQ(Config::lastBg, -1);
  EXPECT_EQ(Config::lastMusic, -1);
  EXPECT_FALSE(Config::PauseBySkill);
  EXPECT_TRUE(Config::CharNames.empty());
  EXPECT_EQ(Config::nMatchToGetChest, 10);
  EXPECT_EQ(Config::winChestPoint, 1);
  EXPECT_TRUE(Config::OpenAdFirstShow);
  // Reset puts this time 100 seconds before now. The tiny tolerance needs a clock that does not
  // run on between Reset and this read.
  EXPECT_NEAR((DateTime::Now() - Config::showIntersAdLastime).TotalSeconds(), 100.0, 1e-6);
}

TEST(Enums, NamesRoundTripAndMatchValues) {
  for (ItemType t : EnumValues<ItemType>()) EXPECT_EQ(EnumFromName<ItemType>(EnumName(t)), t);
  for (AudioType t : EnumValues<AudioType>()) EXPECT_EQ(EnumFromName<AudioType>(EnumName(t)), t);
  for (EventID t : EnumValues<EventID>()) EXPECT_EQ(EnumFromName<EventID>(EnumName(t)), t);
  EXPECT_EQ(EnumValues<ItemType>().size(), 18u);
  EXPECT_EQ(EnumValues<AudioType>().size(), 35u);  // the design's 32, the two skills' blows and a refused skill
  EXPECT_EQ(EnumValues<EventID>().size(), 20u);
  EXPECT_EQ(EnumName(ItemType::GoldendApple), "GoldendApple");
  EXPECT_EQ(ToInt(AudioType::Background_3), 25);
  EXPECT_EQ(EnumName(SkinColor::Purple), "Purple");
  EXPECT_EQ(ToInt(BotAIType::Level7), 6);
  EXPECT_EQ(EnumFromName<SkinColor>("red"), std::nullopt);  // names are exact
  // A value outside the enum has an empty name, while an unknown name gives nullopt.
  EXPECT_EQ(EnumName(static_cast<ItemType>(99)), "");
}

}  // namespace
}  // namespace tb
