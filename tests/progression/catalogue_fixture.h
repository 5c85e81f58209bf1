/*
 * Gives progression tests a small set of data files on disk and puts the global state they touch
 * back to a known start. SetUp points Resources at the temporary folder, writes the files, opens
 * in-memory preferences and resets the profile and configuration; TearDown undoes this. A test
 * that needs other data calls WriteCatalogue again with its changes, before it loads anything from
 * them.
 */
#pragma once
// A tiny catalogue in a temporary assets folder, a fresh in-memory profile and fresh
// catalogue caches, so each test sees a first start-up on data small enough to read.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "common/config.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/storage/player_prefs.h"
#include "progression/color_data.h"
#include "progression/game_data.h"
#include "progression/hat_data.h"
#include "progression/player_data.h"
#include "progression/skin_data.h"
#include "support/temp_dir.h"

namespace tb::test {

// Files of the tiny catalogue by resource path. Pictures all point at "p.png".
inline std::map<std::string, std::string> TinyCatalogue() {
  // The data carries edge cases that tests can lean on, so edit it with care: two hats and two
  // weapons are marked as default, Yellow has no atk or hp, and the names have stray blanks, an
  // empty entry and Ace twice. Each bot level has its own number as findPlayerRate, which shows
  // which level was read, and the Ninja avatar has a picture path of its own.
  return {
      {"data/Color/colors.json", R"([
        {"skinColor": "Red", "sprite": "p.png", "avatar": "p.png", "atk": 0, "hp": 0},
        {"skinColor": "Blue", "sprite": "p.png", "avatar": "p.png", "atk": 1, "hp": 10},
        {"skinColor": "Yellow", "sprite": "p.png", "avatar": "p.png"},
        {"skinColor": "Purple", "sprite": "p.png", "avatar": "p.png", "atk": 2, "hp": 5}])"},
      {"data/Hat/hats.json", R"([
        {"id": 0, "name": "Band", "price": -1, "defaultHat": true, "icon": "p.png"},
        {"id": 1, "name": "Cap", "price": 100, "hp": 5, "icon": "p.png"},
        {"id": 2, "name": "Crown", "price": 0, "ads": 3, "hp": 10, "atk": 2, "otherWay": "WinStreak", "icon": "p.png"},
        {"id": 3, "name": "Halo", "price": 0, "hp": 1, "otherWay": "WinStreak", "icon": "p.png"},
        {"id": 4, "name": "Spare Band", "defaultHat": true, "icon": "p.png"}])"},
      {"data/Skin/skins.json", R"([
        {"id": 1, "name": "Ninja", "skinColor": "Blue", "price": 500, "hp": 20, "atk": 2, "avatar": "ninja.png", "icon": "p.png"},
        {"id": 2, "name": "Jinx", "skinColor": "Purple", "price": 0, "hp": -5, "atk": -1, "otherWay": "WinStreak", "avatar": "p.png", "icon": "p.png"},
        {"id": 3, "name": "Knight", "skinColor": "Yellow", "price": -1, "hp": 3, "otherWay": "WinStreak", "avatar": "p.png", "icon": "p.png"}])"},
      {"data/weapons.json", R"([
        {"id": "default", "name": "Bare Hands", "itemType": "None", "price": -1, "defaultSword": true, "sp": "p.png"},
        {"id": "wood", "name": "Wood", "itemType": "WoodSword", "idleAnim": "_sword", "SkinName": "wood_sword", "atk": 2, "price": 100, "sp": "p.png"},
        {"id": "gun", "name": "Gun", "itemType": "Gun", "idleAnim": "_gun", "SkinName": "ak47", "atk": 5, "hp": 1, "price": 300, "sp": "p.png"},
        {"id": "gun2", "name": "Laser", "itemType": "Gun2", "idleAnim": "_gun", "SkinName": "laser_gun", "atk": 9, "otherWay": "WinStreak", "sp": "p.png"},
        {"id": "punch2", "name": "Thunder", "itemType": "Punch2", "idleAnim": "_punch", "SkinName": "thunder_gloves", "atk": 12, "otherWay": "WinStreak", "sp": "p.png"},
        {"id": "spare", "name": "Spare Hands", "itemType": "Punch", "idleAnim": "_punch", "SkinName": "blue_gloves", "defaultSword": true, "atk": 1, "sp": "p.png"}])"},
      {"data/items.json", R"([
        {"itemType": "Apple", "sp": "p.png", "template": "Items/Apple"},
        {"itemType": "Coin", "sp": "p.png", "coin": 10, "template": "Items/Coin"}])"},
      {"data/skills.json", R"([{"characterSkill": "Kame", "sp": "p.png"}, {"characterSkill": "Rasengan", "sp": "p.png"}])"},
      {"data/bots.json", R"({
        "Level1": {"findPlayerRate": 1, "attackBotRate": 0, "avoidTrapLavaRate": 0, "avoidDieLayerRate": 0, "hpBonusRate": -10, "atkBonusRate": 0, "haveSkillRate": 0, "haveWeaponRate": 0, "findWeaponRate": 0, "findHpItemRateBase": 0},
        "Level2": {"findPlayerRate": 2, "attackBotRate": 0, "avoidTrapLavaRate": 0, "avoidDieLayerRate": 0, "hpBonusRate": 0, "atkBonusRate": 0, "haveSkillRate": 0, "haveWeaponRate": 0, "findWeaponRate": 0, "findHpItemRateBase": 0},
        "Level3": {"findPlayerRate": 3, "attackBotRate": 0, "avoidTrapLavaRate": 0, "avoidDieLayerRate": 0, "hpBonusRate": 0, "atkBonusRate": 0, "haveSkillRate": 0, "haveWeaponRate": 0, "findWeaponRate": 0, "findHpItemRateBase": 0},
        "Level4": {"findPlayerRate": 4, "attackBotRate": 0, "avoidTrapLavaRate": 0, "avoidDieLayerRate": 0, "hpBonusRate": 0, "atkBonusRate": 0, "haveSkillRate": 0, "haveWeaponRate": 0, "findWeaponRate": 0, "findHpItemRateBase": 0},
        "Level5": {"findPlayerRate": 5, "attackBotRate": 0, "avoidTrapLavaRate": 0, "avoidDieLayerRate": 0, "hpBonusRate": 0, "atkBonusRate": 0, "haveSkillRate": 0, "haveWeaponRate": 0, "findWeaponRate": 0, "findHpItemRateBase": 0},
        "Level6": {"findPlayerRate": 6, "attackBotRate": 0, "avoidTrapLavaRate": 0, "avoidDieLayerRate": 0, "hpBonusRate": 0, "atkBonusRate": 0, "haveSkillRate": 0, "haveWeaponRate": 0, "findWeaponRate": 0, "findHpItemRateBase": 0},
        "Level7": {"findPlayerRate": 7, "attackBotRate": 0, "avoidTrapLavaRate": 0, "avoidDieLayerRate": 0, "hpBonusRate": 30, "atkBonusRate": 20, "haveSkillRate": 0, "haveWeaponRate": 0, "findWeaponRate": 0, "findHpItemRateBase": 0}})"},
      {"data/names.txt", "Ace, Bolt,\nComet ,Dash,,Ace\n"},
      {"data/country_flags.json", R"({"us": "TeamLogo-Backgrounds-01_usa", "fr": "TeamLogo-Backgrounds-01_france"})"},
  };
}

// Resources, preferences, the profile, the configuration and the catalogue caches are reached
// through static calls and outlive a single test, so SetUp and TearDown must both cover each of
// them.
class CatalogueTest : public ::testing::Test {
 protected:
  // Writes the catalogue with `changes` applied (an empty text removes the file).
  void WriteCatalogue(const std::map<std::string, std::string>& changes = {}) {
    auto files = TinyCatalogue();
    // A change replaces the whole text of a file and is not merged into its JSON; a path that is
    // not in the tiny catalogue adds a new file.
    for (const auto& [path, text] : changes) files[path] = text;
    // Starts from an empty folder, so nothing written by an earlier call in the same test is left
    // behind.
    std::filesystem::remove_all(root.path());
    std::filesystem::create_directories(root.path());
    for (const auto& [path, text] : files) {
      // Skipping is enough to remove a file, because the folder has just been emptied.
      if (text.empty()) continue;
      auto full = root / path;
      std::filesystem::create_directories(full.parent_path());
      // The temporary stream closes at the end of the statement, so the text is on disk before
      // anything reads it.
      std::ofstream(full) << text;
    }
    // One real picture from the project's assets stands in under each name, so images can be
    // decoded; copy_file throws if it is absent.
    const auto picture = AssetDir() / "sprites/items/coin.png";
    // The japan and chile flags get files although country_flags.json names only usa and france.
    for (const char* name : {"p.png", "ninja.png", "flags/TeamLogo-Backgrounds-01_usa.png",
                             "flags/TeamLogo-Backgrounds-01_france.png", "flags/TeamLogo-Backgrounds-01_japan.png",
                             "flags/TeamLogo-Backgrounds-01_chile.png"}) {
      std::filesystem::create_directories((root / name).parent_path());
      std::filesystem::copy_file(picture, root / name, std::filesystem::copy_options::overwrite_existing);
    }
    // Data loaded before this call would otherwise hide the files just written.
    ForgetCatalogues();
  }

  static void ForgetCatalogues() {
    ColorData::Unload();
    HatData::Unload();
    SkinData::Unload();
  }

  // GameData on a persistent object, created as the loading scene would.
  GameData& MakeGameData() {
    GameObject& object = engine.CreateObject("GameData");
    return object.AddComponent<GameData>();
  }

  void SetUp() override {
    // Must be read before SetRoot overwrites it; TearDown restores it.
    previousRoot = Resources::Root();
    Resources::SetRoot(root.path());
    WriteCatalogue();
    PlayerPrefs::OpenInMemory();
    PlayerData::ResetInstance();
    Config::Reset();
  }
  // Runs while the fixture's members still exist, so the engine can process a last frame.
  void TearDown() override {
    if (GameData::instance) {
      // The object goes first, and the frame after it runs while the assets root, profile and
      // preferences are still in place for any work done on the way out.
      Destroy(GameData::instance->gameObject());
      engine.RunFrames(1);
    }
    // The pointer is static, so it must not carry over into the next test.
    GameData::instance = nullptr;
    Resources::SetRoot(previousRoot);
    ForgetCatalogues();
    // The profile is dropped before the preferences are closed, the reverse of their order in
    // SetUp.
    PlayerData::ResetInstance();
    PlayerPrefs::Close();
    Config::Reset();
  }

  // Members are destroyed in reverse order: the engine goes first, while the log capture and this
  // folder still exist.
  TempDir root;
  std::filesystem::path previousRoot;
  LogCapture log;
  Engine engine;
};

}  // namespace tb::test
