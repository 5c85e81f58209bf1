// The data check at start-up: one clear error per problem, naming the file and the entry,
// on a tiny catalogue with one fault at a time; and the shipped data passing it.

#include <gtest/gtest.h>

#include "catalogue_fixture.h"
#include "progression/catalogue_loader.h"
#include "progression/item_util.h"

namespace tb {
namespace {

using CatalogueValidationTest = test::CatalogueTest;

// Every case writes its own catalogue, loads it and looks at the log twice: the expected text must
// appear in one line, and the number of error lines must match. The second check catches a fault
// that is reported again in other words or sets off further errors.
TEST_F(CatalogueValidationTest, EachFaultGivesOneErrorNamingTheFileAndTheEntry) {
  // The files map a path to the whole text that stands there for the case. The error is looked for
  // as a part of a log line, so it may leave out the start or the end of the message.
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;
    const char* error;
    int errors = 1;  // lines in all
  };
  // Purple is the colour left out. The catalogue still has the set Jinx of the Purple family, so
  // the error is reported against skins.json although colors.json is the file that changed.
  const std::string colorsWithoutPurple = R"([
    {"skinColor": "Red", "sprite": "p.png", "avatar": "p.png"}, {"skinColor": "Blue", "sprite": "p.png", "avatar": "p.png"},
    {"skinColor": "Yellow", "sprite": "p.png", "avatar": "p.png"}])";
  // A rate past what a float holds (it would turn into infinity).
  std::string botsPastFloat = test::TinyCatalogue().at("data/bots.json");
  // The text searched for is exactly 20 characters long, and the first match belongs to Level1,
  // the level the error names. It must stay spelt as in the tiny catalogue, since replace throws
  // when find comes back with nothing. 1e39 fits a double but lies above the largest float, about
  // 3.4e38.
  botsPastFloat.replace(botsPastFloat.find("\"findPlayerRate\": 1,"), 20, "\"findPlayerRate\": 1e39,");
  // A new fault needs an entry here with its total of error lines if that is not one. An empty
  // bots.json, for example, gives seven lines, of which only the one for Level1 is matched by its
  // text.
  const Case cases[] = {
      {"duplicate hat id",
       {{"data/Hat/hats.json", R"([{"id": 0, "name": "Band", "price": -1, "defaultHat": true, "icon": "p.png"},
                                   {"id": 0, "name": "Other", "icon": "p.png"}])"}},
       "data/Hat/hats.json: hat 0 \"Other\": duplicate hat id 0"},
      {"duplicate hat id in a later file",
       {{"data/Hat/more_hats.json", R"({"id": 1, "name": "Second Cap", "icon": "p.png"})"}},
       "data/Hat/more_hats.json: hat 1 \"Second Cap\": duplicate hat id 1"},
      {"duplicate weapon id",
       {{"data/weapons.json", R"([{"id": "default", "name": "Hands", "itemType": "None", "defaultSword": true, "sp": "p.png"},
                                  {"id": "default", "name": "Again", "itemType": "Gun", "SkinName": "ak47", "sp": "p.png"}])"}},
       "data/weapons.json: weapon \"default\": duplicate weapon id"},
      {"duplicate weapon item type",
       {{"data/weapons.json", R"([{"id": "gun", "name": "Gun", "itemType": "Gun", "SkinName": "ak47", "sp": "p.png"},
                                  {"id": "rifle", "name": "Rifle", "itemType": "Gun", "SkinName": "ak47", "sp": "p.png"}])"}},
       "data/weapons.json: weapon \"rifle\": duplicate item type Gun"},
      {"unknown item type",
       {{"data/weapons.json", R"([{"id": "laser", "name": "Laser", "itemType": "Laser", "SkinName": "laser", "sp": "p.png"}])"}},
       "data/weapons.json: weapon \"laser\": unknown item type \"Laser\""},
      {"duplicate pickup", {{"data/items.json", R"([{"itemType": "Coin", "sp": "p.png", "template": "Items/Coin"},
                                                 {"itemType": "Coin", "sp": "p.png", "template": "Items/Coin2"}])"}},
       "data/items.json: pickup Coin: duplicate item type"},
      {"set without its colour", {{"data/Color/colors.json", colorsWithoutPurple}},
       "data/Skin/skins.json: set 2 \"Jinx\": its colour family Purple has no colour record"},
      {"missing picture",
       {{"data/Color/colors.json", R"([{"skinColor": "Red", "sprite": "nothere.png", "avatar": "p.png"},
          {"skinColor": "Blue", "sprite": "p.png", "avatar": "p.png"}, {"skinColor": "Yellow", "sprite": "p.png", "avatar": "p.png"},
          {"skinColor": "Purple", "sprite": "p.png", "avatar": "p.png"}])"}},
       "data/Color/colors.json: colour Red: missing picture \"nothere.png\""},
      {"misspelt field", {{"data/Hat/more.json", R"({"id": 9, "name": "Fez", "atack": 3, "icon": "p.png"})"}},
       "data/Hat/more.json: hat 9 \"Fez\": unknown field \"atack\""},
      {"wrong type", {{"data/Hat/more.json", R"({"id": 9, "name": "Fez", "price": "300", "icon": "p.png"})"}},
       "data/Hat/more.json: hat 9 \"Fez\": \"price\" must be a whole number, not string"},
      {"broken JSON", {{"data/Hat/more.json", R"({"id": 9, "name": "Fez",)"}}, "data/Hat/more.json: is not valid JSON"},
      {"number no double holds", {{"data/Hat/more.json", R"({"id": 9, "name": "Fez", "price": 1e400})"}},
       "data/Hat/more.json: is not valid JSON"},
      // Past the range of an int: refused, not wrapped (4294967299 would read as 3).
      {"id past the whole numbers", {{"data/Hat/more.json", R"({"id": 4294967299, "name": "Fez", "icon": "p.png"})"}},
       "data/Hat/more.json: hat #1: \"id\" must be a whole number from -2147483648 to 2147483647, not 4294967299"},
      {"price below the whole numbers",
       {{"data/Hat/more.json", R"({"id": 9, "name": "Fez", "price": -2147483649, "icon": "p.png"})"}},
       "hat 9 \"Fez\": \"price\" must be a whole number from -2147483648 to 2147483647, not -2147483649"},
      {"missing bot level", {{"data/bots.json", R"({})"}}, "data/bots.json: has no entry for Level1", 7},
      {"bot rate past a float", {{"data/bots.json", botsPastFloat}},
       "data/bots.json: Level1: \"findPlayerRate\" must be a number a float holds, not 1e+39", 2},
      {"country flag without a picture", {{"data/country_flags.json", R"({"xx": "TeamLogo-Backgrounds-01_atlantis"})"}},
       "data/country_flags.json: country \"xx\": missing picture \"flags/TeamLogo-Backgrounds-01_atlantis.png\""},
  };
  for (const auto& c : cases) {
    // Failures inside the loop carry the case's name, since the same lines run for all of them.
    SCOPED_TRACE(c.name);
    WriteCatalogue(c.files);
    // The log is emptied before each load, or the errors of earlier cases would be counted again.
    log.Clear();
    MakeGameData();
    EXPECT_EQ(log.CountContaining(c.error), 1);
    const int expected = c.errors;
    EXPECT_EQ(log.Count(LogLevel::Error), expected);
    // On a wrong total the captured lines are added to the failure, so the surplus or missing
    // message can be seen without running the case by hand.
    if (log.Count(LogLevel::Error) != expected) {
      for (const auto& line : log.lines()) ADD_FAILURE() << line.text;
    }
    // The next case makes a GameData of its own, so this one has to go first. The frame that
    // follows Destroy lets the engine carry out the removal before the files change.
    Destroy(GameData::instance->gameObject());
    engine.RunFrames(1);
  }
}

// Shows the two outcomes of a fault. A second hat 1 and the faulty hat 8 are left out entirely,
// while hat 9, which only lacks its picture, stays with a null icon, so users of a hat must allow
// for that.
TEST_F(CatalogueValidationTest, AFaultyRecordIsLeftOutAndTheFirstOfTwoDuplicatesKept) {
  WriteCatalogue({{"data/Hat/more_hats.json", R"([{"id": 1, "name": "Second Cap", "icon": "p.png"},
                                                  {"id": 8, "name": "Bad", "otherWay": "Somehow", "icon": "p.png"},
                                                  {"id": 9, "name": "Fez", "icon": "missing.png"}])"}});
  GameData& data = MakeGameData();
  // The hat read first keeps the id: it is still Cap from hats.json, not Second Cap from the later
  // file.
  EXPECT_EQ(HatData::GetHatByName(1)->name, "Cap");
  HatData* fez = HatData::GetHatByName(9);
  ASSERT_NE(fez, nullptr);  // kept without its picture
  EXPECT_EQ(fez->icon, nullptr);
  EXPECT_EQ(HatData::GetHatByName(8), nullptr);
  // Five hats come from hats.json and one, Fez, from the file written here; the other two of its
  // three records add nothing.
  EXPECT_EQ(HatData::All().size(), 6u);
  EXPECT_EQ(HatData::All().back().id, 9);  // file order: hats.json, then more_hats.json
  // Faults among the hats do not stop the weapons from loading.
  EXPECT_NE(data.GetWeapon("gun"), nullptr);
}

// Numbers up to the largest int would overflow the sums of stats, prices and rates, and a
// pickup worth -1,000,000 coins would be taken: each is reported and its nearest bound used.
TEST_F(CatalogueValidationTest, ANumberOutsideItsRangeIsReportedAndItsNearestBoundKept) {
  // Both replacements change the first match in the text, which is Level1's entry, as the expected
  // lines below show.
  std::string bots = test::TinyCatalogue().at("data/bots.json");
  bots.replace(bots.find("\"findPlayerRate\": 1,"), 20, "\"findPlayerRate\": 1000,");
  bots.replace(bots.find("\"hpBonusRate\": -10,"), 20, "\"hpBonusRate\": -500,");
  WriteCatalogue({
      {"data/items.json", R"([{"itemType": "Coin", "sp": "p.png", "coin": -1000000, "template": "Items/Coin"},
                              {"itemType": "Apple", "sp": "p.png", "coin": 2147483647, "template": "Items/Apple"}])"},
      {"data/Hat/more.json", R"({"id": 9, "name": "Fez", "atk": 2147483647, "hp": -2147483648, "ads": 5000,
                                 "price": 2147483647, "icon": "p.png"})"},
      {"data/bots.json", bots},
  });
  GameData& data = MakeGameData();
  // One line for each number out of range, eight in all. A record with several bad numbers gets a
  // line for each: Fez alone accounts for four, for atk, hp, ads and price.
  const char* const lines[] = {
      "data/items.json: pickup Coin: \"coin\" is -1000000, outside 0 to 100000; using 0",
      "data/items.json: pickup Apple: \"coin\" is 2147483647, outside 0 to 100000; using 100000",
      "data/Hat/more.json: hat 9 \"Fez\": \"atk\" is 2147483647, outside -1000 to 1000; using 1000",
      "\"hp\" is -2147483648, outside -1000 to 1000; using -1000",
      "\"ads\" is 5000, outside 0 to 1000; using 1000",
      "\"price\" is 2147483647, outside -1 to 1000000000; using 1000000000",
      "data/bots.json: Level1: \"findPlayerRate\" is 1000, outside 0 to 100; using 100",
      "data/bots.json: Level1: \"hpBonusRate\" is -500, outside -100 to 1000; using -100",
  };
  for (const char* line : lines) EXPECT_EQ(log.CountContaining(line), 1) << line;
  // Together with the loop above this allows no other error: each expected line is there once, and
  // the total equals the length of the list.
  EXPECT_EQ(log.Count(LogLevel::Error), static_cast<int>(std::size(lines)));
  // The stored value is the bound named in the message, so -1000000 coins became 0, and nothing is
  // taken from the player.
  EXPECT_EQ(data.GetItemInfo(ItemType::Coin)->coin, 0);
  const HatData* fez = HatData::GetHatByName(9);
  ASSERT_NE(fez, nullptr);  // kept, mended
  EXPECT_EQ(fez->atk, 1000);
  EXPECT_EQ(fez->hp, -1000);
  EXPECT_EQ(data.GetDatAI(BotAIType::Level1)->findPlayerRate, 100);
}

// The pinned weapon table the skeleton art and the match are built against.
TEST(ShippedDataTest, PassesTheCheckAndHoldsTheWholeWardrobe) {
  // The resource root is shared by the whole test program. It is remembered here and put back at
  // the end, so that tests run later find the one they expect.
  auto previous = Resources::Root();
  Resources::SetRoot(test::AssetDir());
  // These tables are static and outlive any engine, so records left by an earlier test must go
  // before the shipped files are loaded.
  ColorData::Unload();
  HatData::Unload();
  SkinData::Unload();
  // Preferences in memory start with nothing saved. The picks checked below, Red, hat 0 and the
  // default weapon, are therefore what a new player gets.
  PlayerPrefs::OpenInMemory();
  Config::Reset();
  // The capture has to exist before GameData is added, or the messages of the load would be
  // missed.
  LogCapture log;
  {
    // The engine lives in its own block, so it is gone before the shared state is reset after the
    // block.
    Engine engine;
    // The tables are read right after this line with no frame run in between, so the load has to
    // be complete when AddComponent returns.
    GameData& data = engine.CreateObject("GameData").AddComponent<GameData>();
    for (const auto& line : log.lines()) {
      // Stricter than the fault tests above: any line above Info fails, so the shipped data may
      // not even cause a warning.
      if (line.level > LogLevel::Info) ADD_FAILURE() << line.text;
    }

    ASSERT_EQ(ColorData::All().size(), 4u);
    for (const auto& c : ColorData::All()) {
      EXPECT_NE(c.sprite, nullptr);
      EXPECT_NE(c.avatar, nullptr);
    }
    EXPECT_EQ(ColorData::GetCurSkinColor(), SkinColor::Red);

    // A lower bound, so hats can be added freely, but ids 0 to 20 must all remain.
    EXPECT_GE(HatData::All().size(), 21u);
    for (int id = 0; id <= 20; ++id) EXPECT_NE(HatData::GetHatByName(id), nullptr) << id;
    EXPECT_TRUE(HatData::GetHatByName(0)->defaultHat);
    EXPECT_EQ(HatData::CurrentPickedHatId(), 0);

    EXPECT_GE(SkinData::All().size(), 10u);
    EXPECT_NE(SkinData::GetSkinByName("Jinx"), nullptr);
    for (SkinColor family : {SkinColor::Blue, SkinColor::Purple, SkinColor::Red, SkinColor::Yellow})
      EXPECT_NE(SkinData::Random(family), nullptr) << EnumName(family);
    // With nothing saved, each kind of item must still have something left to unlock.
    EXPECT_NE(HatData::NotUnlocked(), nullptr);
    EXPECT_NE(SkinData::NotUnlocked(), nullptr);
    EXPECT_NE(data.WeaponNotUnlocked(), nullptr);

    // One expected row of the weapon table. The suffix is compared with prevAnimName() and the
    // skin with SkinName.
    struct Pinned {
      const char *id, *name;
      ItemType type;
      const char *suffix, *skin;
    };
    const Pinned pinned[] = {
        {"default", "Bare Hands", ItemType::None, "", ""},
        {"wood_sword", "Wooden Sword", ItemType::WoodSword, "_sword", "wood_sword"},
        {"iron_sword", "Iron Sword", ItemType::IronSword, "_sword", "iron_sword"},
        {"knife_sword", "Combat Knife", ItemType::KnifeSword, "_sword", "knife"},
        {"sword", "Steel Sword", ItemType::Sword, "_sword", "steel_sword"},
        {"ura_sword", "Ura Blade", ItemType::UraSword, "_sword", "ura_sword"},
        {"fire_sword", "Fire Sword", ItemType::FireSword, "_sword", "fire_sword"},
        {"diamond_sword", "Diamond Sword", ItemType::Sword2, "_sword", "diamond_sword"},
        {"sword_ad", "Golden Sword", ItemType::SwordAd, "_sword", "golden_sword"},
        {"gun", "AK-47", ItemType::Gun, "_gun", "ak47"},
        {"gun2", "Laser Rifle", ItemType::Gun2, "_gun", "laser_gun"},
        {"gun_ad", "Golden Gun", ItemType::GunAd, "_gun", "golden_gun"},
        {"punch", "Blue Gloves", ItemType::Punch, "_punch", "blue_gloves"},
        {"punch2", "Thunder Gloves", ItemType::Punch2, "_punch", "thunder_gloves"},
        {"punch_ad", "Golden Gloves", ItemType::PunchAd, "_punch", "golden_gloves"},
    };
    // Must be an assertion: the loop below takes one pinned row per weapon, and a longer table
    // would read past the end of the array.
    ASSERT_EQ(data.weaponStats.data.size(), std::size(pinned));
    size_t i = 0;
    for (auto& [key, w] : data.weaponStats.data) {
      // Rows are paired by position, not by id, so the order of the weapons is pinned as well.
      // Swapping two in the data fails here even if nothing else about them changes.
      const Pinned& p = pinned[i++];
      EXPECT_EQ(w.id, p.id);
      EXPECT_EQ(w.name, p.name);
      EXPECT_EQ(w.itemType, p.type);
      EXPECT_EQ(w.prevAnimName(), p.suffix);
      EXPECT_EQ(w.SkinName, p.skin);
      // Exactly the row without an item type, the bare hands, may be the default.
      EXPECT_EQ(w.defaultSword, p.type == ItemType::None);
      EXPECT_NE(w.sp, nullptr);
    }
    EXPECT_EQ(data.GetCurWeaponId(), "default");

    for (ItemType type : EnumValues<ItemType>()) {
      if (type == ItemType::None) continue;
      const ItemSprite* info = data.GetItemInfo(type);
      ASSERT_NE(info, nullptr) << EnumName(type);
      EXPECT_NE(info->sp, nullptr);
      // Compares two truth values, so it works both ways: a coin pickup must be worth something,
      // and any other pickup must be worth nothing.
      EXPECT_EQ(info->coin > 0, type == ItemType::Coin) << EnumName(type);
      if (ItemUtil::IsWeaponItem(type)) {
        // Every item type that counts as a weapon needs an entry in the weapon table, so a new
        // type added to the enum fails here until the data has it.
        EXPECT_NE(data.GetWeapon(type), nullptr) << EnumName(type);
      }
    }

    EXPECT_GE(Config::CharNames.size(), 60u);
    EXPECT_GE(Config::NameFlagSprirePair.size(), 40u);
    EXPECT_TRUE(Config::NameFlagSprirePair.contains("TeamLogo-Backgrounds-01_usa"));
    EXPECT_EQ(data.FlagNameForCountry("us"), "TeamLogo-Backgrounds-01_usa");
    EXPECT_GE(data.countryFlags().size(), 40u);

    // Bots grow cleverer level by level: every behaviour chance rises (or holds). Their health
    // and attack are tuned against the number of bots that hunt the player at each level
    // (docs/data-assets.md), so they need not rise, but a bot never hits as hard as the
    // player and is never born dead.
    const DataAI* previousLevel = nullptr;
    for (BotAIType level : EnumValues<BotAIType>()) {
      const DataAI* d = data.GetDatAI(level);
      ASSERT_NE(d, nullptr) << EnumName(level);
      // The first level has nothing before it and is checked only against the fixed bounds below.
      // Each later one is compared with its direct neighbour, which is enough to order them all.
      if (previousLevel) {
        // The fields are listed as member pointers, so one comparison serves all seven. A new
        // behaviour chance is not covered until it is added to this list.
        for (auto field : {&DataAI::findPlayerRate, &DataAI::avoidTrapLavaRate, &DataAI::avoidDieLayerRate,
                           &DataAI::haveSkillRate, &DataAI::haveWeaponRate, &DataAI::findWeaponRate,
                           &DataAI::findHpItemRateBase})
          EXPECT_GE(d->*field, previousLevel->*field) << EnumName(level);
      }
      // Both bounds are strict: an attack bonus of 0 would already equal the player's, and a
      // health bonus of -100 would leave a bot with none.
      EXPECT_LT(d->atkBonusRate, 0) << EnumName(level);
      EXPECT_GT(d->hpBonusRate, -100) << EnumName(level);
      previousLevel = d;
    }

    engine.Destroy(data.gameObject());
    engine.RunFrames(1);
  }
  // The static pointer outlives the engine and its objects, so it is cleared here before another
  // test can read it.
  GameData::instance = nullptr;
  ColorData::Unload();
  HatData::Unload();
  SkinData::Unload();
  PlayerPrefs::Close();
  Config::Reset();
  // Put back last, after the tables loaded from the shipped folder have been dropped, so a later
  // test fills them from its own root.
  Resources::SetRoot(previous);
}

}  // namespace
}  // namespace tb
