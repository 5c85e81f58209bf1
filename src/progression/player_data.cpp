#include "progression/player_data.h"

#include <memory>

#include "common/event_dispatcher.h"
#include "platform/core/log.h"
#include "platform/storage/player_prefs.h"
#include "progression/string_define.h"

namespace tb {
namespace {

constexpr std::string_view kRankPointKey = "PlayerData_RankPoint";
constexpr std::string_view kUpgradeLevelKey = "PlayerData_UpgradeLevel";
constexpr std::string_view kLevelKey = "PlayerData_Level";

std::unique_ptr<PlayerData>& PlayerDataSlot() {
  static std::unique_ptr<PlayerData> instance;
  return instance;
}

}  // namespace

PlayerData& PlayerData::instance() {
  auto& slot = PlayerDataSlot();
  if (!slot) slot = std::make_unique<PlayerData>();
  return *slot;
}

void PlayerData::ResetInstance() { PlayerDataSlot().reset(); }

int PlayerData::RankPoint() {
  if (firstRp) {
    rp = PlayerPrefs::GetInt(kRankPointKey, 0);
    firstRp = false;
  }
  if (Log::Wants(LogLevel::Debug)) Log::Debug("PlayerData_RankPoint get:" + std::to_string(rp));
  return rp;
}

void PlayerData::SetRankPoint(int value) {
  rp = value;
  // A later read must not reload over the value just set.
  firstRp = false;
  if (Log::Wants(LogLevel::Debug)) Log::Debug("PlayerData_RankPoint set:" + std::to_string(value));
  PlayerPrefs::SetInt(kRankPointKey, value);
}

int PlayerData::UpgradeLevel() const { return PlayerPrefs::GetInt(kUpgradeLevelKey, 1); }
void PlayerData::SetUpgradeLevel(int value) { PlayerPrefs::SetInt(kUpgradeLevelKey, value); }

int PlayerData::Coin() const { return PlayerPrefs::GetInt(StringDefine::COIN, 0); }
void PlayerData::SetCoin(int value) {
  PlayerPrefs::SetInt(StringDefine::COIN, value);
  if (EventDispatcher::Instance) EventDispatcher::Instance->PostEvent<EventID::CoinChange>(nullptr);
}

int PlayerData::Level() const { return PlayerPrefs::GetInt(kLevelKey, 1); }
void PlayerData::SetLevel(int value) { PlayerPrefs::SetInt(kLevelKey, value); }

int PlayerData::BotLevelForRankPoints(int rp) {
  if (rp <= 0) return 1;
  if (rp <= 200) return 2;
  if (rp <= 600) return 3;
  if (rp <= 800) return 4;
  if (rp <= 900) return 5;
  if (rp <= 1000) return 6;
  return 7;
}

int PlayerData::GetLevelBotFromPlayerRp() {
  return botLevelOverride_ > 0 ? botLevelOverride_ : BotLevelForRankPoints(RankPoint());
}

void PlayerData::SetBotLevelOverride(int level) { botLevelOverride_ = level >= 1 && level <= 7 ? level : 0; }

void PlayerData::CalculateRankPointFromEquipSkin(int changeAtk, int changeHp) {
  if (changeAtk > 0 || changeHp > 0) SetRankPoint(0);
}

std::string CharacterData::GetWinMatchAmount(std::string_view id) {
  auto it = CharacterWin.find(id);
  return it == CharacterWin.end() ? "0" : std::to_string(it->second);
}

}  // namespace tb
