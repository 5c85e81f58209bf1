#pragma once
// PlayerData: the purse, the player level, the upgrade level and the rank points, read from
// and written to the saved profile. Only the rank points are cached (read from the profile
// once per run; every write goes through). CharacterData: this run's wins per fighter colour,
// kept in memory only.

#include <map>
#include <string>
#include <string_view>

namespace tb {

class PlayerData {
 public:
  static constexpr std::string_view kRankPointKey = "PlayerData_RankPoint";
  static constexpr std::string_view kUpgradeLevelKey = "PlayerData_UpgradeLevel";
  static constexpr std::string_view kLevelKey = "PlayerData_Level";

  // The process-wide instance, made on first use.
  static PlayerData& instance();
  // Replaces the instance with a fresh one, so the rank points are read again (tests, a
  // profile opened afresh).
  static void ResetInstance();

  int RankPoint();
  void SetRankPoint(int value);
  int UpgradeLevel() const;
  // The last upgrade level: past it there is nothing more to buy.
  static int MaxUpgradeLevel();
  void SetUpgradeLevel(int value);
  int Coin() const;
  // Stores the purse, then posts CoinChange on the event bus.
  void SetCoin(int value);
  int Level() const;
  void SetLevel(int value);

  // The bot level 1..7 for the current rank points, or the level set for tuning runs.
  int GetLevelBotFromPlayerRp();
  // Every bot plays at `level` (1..7) whatever the rank points; 0 gives the choice back to
  // the rank points. Process-wide, for tuning runs.
  static void SetBotLevelOverride(int level);
  static int BotLevelOverride();
  static int BotLevelForRankPoints(int rp);
  // An outfit or upgrade change that raises attack or health wipes the rank points.
  void CalculateRankPointFromEquipSkin(int changeAtk, int changeHp);

 private:
  int rp = 0;
  bool firstRp = true;
  static inline int botLevelOverride_ = 0;
};

class CharacterData {
 public:
  // Wins per colour name ("Blue", "Purple", "Red", "Yellow") in this run.
  static inline std::map<std::string, int, std::less<>> CharacterWin;
  // The wins of colour `id` as decimal text; "0" when it has none recorded.
  static std::string GetWinMatchAmount(std::string_view id);
};

}  // namespace tb
