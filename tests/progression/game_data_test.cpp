/*
 * Checks the component that loads the catalogue at start-up, keeps itself as the single instance
 * across scenes and answers lookups by type or id. Loading also fills the name and flag pools in
 * Config and grants skill charges in PlayerPrefs. Both outlive the component, so a second start
 * must leave what it finds there alone. The tests run on the tiny catalogue of the fixture.
 */
#include "progression/game_data.h"

#include <gtest/gtest.h>

#include "catalogue_fixture.h"
#include "platform/core/template.h"
#include "progression/string_define.h"

namespace tb {
namespace {

using GameDataTest = test::CatalogueTest;

TEST_F(GameDataTest, StartUpFillsThePoolsAndGrantsThreeChargesOfEachSkillOnce) {
  MakeGameData();
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(Config::NameFlagSprirePair.size(), 4u);
  ASSERT_TRUE(Config::NameFlagSprirePair.contains("TeamLogo-Backgrounds-01_usa"));
  EXPECT_NE(Config::NameFlagSprirePair["TeamLogo-Backgrounds-01_usa"], nullptr);
  // Blanks and line breaks are not part of names; empty pieces and repeats are dropped.
  std::map<std::string, std::string> names = {{"Ace", "Ace"}, {"Bolt", "Bolt"}, {"Comet", "Comet"}, {"Dash", "Dash"}};
  EXPECT_EQ(Config::CharNames, names);
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerSkill1"), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerSkill2"), 3);
  // This stored mark, not the number of charges, tells the next run that the grant was made; a
  // player with none left would otherwise be given three again.
  EXPECT_EQ(PlayerPrefs::GetInt(StringDefine::INITED_PLAYER_SKILL), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("PlayerSkill0"));

  // The next run: spent charges are not granted again, and filled pools are kept.
  PlayerPrefs::SetInt("PlayerSkill1", 0);
  Destroy(GameData::instance->gameObject());
  engine.RunFrames(1);
  // A single made-up name shows whether the pool is refilled: loading the catalogue's names again
  // would bring the count to four or more.
  Config::CharNames = {{"Zed", "Zed"}};
  MakeGameData();
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerSkill1"), 0);
  EXPECT_EQ(Config::CharNames.size(), 1u);
}

TEST_F(GameDataTest, TheFirstInstanceSurvivesSceneLoadsAndLaterCopiesDestroyThemselves) {
  engine.scenes().Register("Menu", [](Engine&) {});
  GameObject& parent = engine.CreateObject("Loading");
  // Only a root object can be kept through a scene load, so the test starts with GameData under a
  // parent that the load removes.
  GameObject& child = engine.CreateObject("GameData", &parent.transform());
  GameData& first = child.AddComponent<GameData>();
  EXPECT_EQ(GameData::instance, &first);
  EXPECT_EQ(child.transform().parent(), nullptr);  // detached so it can survive alone

  GameData& copy = MakeGameData();
  // The copy is gone after this frame, so its reference must not be used again.
  engine.RunFrames(1);
  EXPECT_EQ(GameData::instance, &first);
  engine.scenes().LoadScene("Menu");
  engine.RunFrames(2);
  ASSERT_NE(GameData::instance, nullptr);
  EXPECT_EQ(GameData::instance, &first);
  EXPECT_EQ(engine.Find("Loading"), nullptr);
  (void)copy;
}

TEST_F(GameDataTest, LookupsFollowTheCatalogueOrder) {
  GameData& data = MakeGameData();
  EXPECT_EQ(data.GetItemInfo(ItemType::Coin)->coin, 10);
  EXPECT_EQ(data.GetItemInfo(ItemType::Apple)->templateName, "Items/Apple");
  EXPECT_NE(data.GetSkillSprite(CharacterSkill::Kame), nullptr);
  EXPECT_EQ(data.GetSkillSprite(CharacterSkill::None), nullptr);
  ASSERT_NE(data.GetDatAI(BotAIType::Level7), nullptr);
  EXPECT_EQ(data.GetDatAI(BotAIType::Level7)->hpBonusRate, 30);
  EXPECT_EQ(data.GetDatAI(BotAIType::Level3)->findPlayerRate, 3);
  EXPECT_EQ(data.GetWeapon(ItemType::Gun)->id, "gun");
  EXPECT_EQ(data.GetWeapon("wood")->prevAnimName(), "_sword");
  EXPECT_EQ(data.GetWeapon("default")->prevAnimName(), "");
  EXPECT_EQ(data.FlagNameForCountry("fr"), "TeamLogo-Backgrounds-01_france");
  EXPECT_EQ(data.FlagNameForCountry("zz"), "");

  struct Case {
    int atk;
    std::vector<ItemType> better;
  };
  // Only a strictly higher attack counts: Punch2 is still better than 11 but not than 12, so its
  // attack is 12. Results keep catalogue order and are not sorted by strength, which is why Punch2
  // stands before the weaker Punch. Default weapons are not offered even at INT_MIN.
  const Case cases[] = {
      {INT_MIN, {ItemType::WoodSword, ItemType::Gun, ItemType::Gun2, ItemType::Punch2, ItemType::Punch}},
      {1, {ItemType::WoodSword, ItemType::Gun, ItemType::Gun2, ItemType::Punch2}},
      {5, {ItemType::Gun2, ItemType::Punch2}},
      {11, {ItemType::Punch2}},
      {12, {}},
      {100, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(data.GetAtkBetterWeapon(c.atk), c.better) << c.atk;
}

TEST_F(GameDataTest, PickupRecordsFindTheirTemplateOnceRegistered) {
  GameData& data = MakeGameData();
  // The record is fetched before the template exists, so the second check shows that the name is
  // looked up on each call and an early null is not remembered.
  const ItemSprite* apple = data.GetItemInfo(ItemType::Apple);
  EXPECT_EQ(apple->itemTemplate(), nullptr);
  Template appleTemplate("Items/Apple", [](GameObject&) {});
  EXPECT_EQ(apple->itemTemplate(), &appleTemplate);
}

}  // namespace
}  // namespace tb
