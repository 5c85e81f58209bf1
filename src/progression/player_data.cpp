/*
 * Wraps saved integers as accessors: reads go through ProfileValues, which holds them in range,
 * and setters write straight back. Rank points take a detour through an in-memory copy, so a
 * change made to their key elsewhere is not seen until the instance is reset. The same points pick
 * the bot level unless an override is set, and that override outlives a reset because it is
 * static.
 */
#include "progression/player_data.h"

#include <memory>

#include "common/event_dispatcher.h"
#include "platform/core/log.h"
#include "progression/profile_values.h"
#include "progression/string_define.h"

namespace tb {
namespace {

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
    rp = ProfileValues::Get(kRankPointKey);
    firstRp = false;
  }
  if (Log::Wants(LogLevel::Debug)) Log::Debug("PlayerData_RankPoint get:" + std::to_string(rp));
  return rp;
}

void PlayerData::SetRankPoint(int value) {
  // Mended before caching so that the copy in memory equals what Set stores: -20 becomes 0 in
  // both. The lookup is dereferenced unchecked, so this key must stay in the range table.
  value = ProfileValues::RangeOf(kRankPointKey)->Mend(value);
  rp = value;
  // A later read must not reload over the value just set.
  firstRp = false;
  if (Log::Wants(LogLevel::Debug)) Log::Debug("PlayerData_RankPoint set:" + std::to_string(value));
  ProfileValues::Set(kRankPointKey, value);
}

int PlayerData::UpgradeLevel() const { return ProfileValues::Get(kUpgradeLevelKey); }
int PlayerData::MaxUpgradeLevel() { return ProfileValues::RangeOf(kUpgradeLevelKey)->max; }
void PlayerData::SetUpgradeLevel(int value) { ProfileValues::Set(kUpgradeLevelKey, value); }

int PlayerData::Coin() const { return ProfileValues::Get(StringDefine::COIN); }
void PlayerData::SetCoin(int value) {
  ProfileValues::Set(StringDefine::COIN, value);
  if (EventDispatcher::Instance) EventDispatcher::Instance->PostEvent<EventID::CoinChange>(nullptr);
}

int PlayerData::Level() const { return ProfileValues::Get(kLevelKey); }
void PlayerData::SetLevel(int value) { ProfileValues::Set(kLevelKey, value); }

int PlayerData::BotLevelForRankPoints(int rp) {
  // Upper bounds are inclusive: 200 points give level 2 and 201 give level 3.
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

int PlayerData::BotLevelOverride() { return botLevelOverride_; }

// A level outside 1 to 7, such as 9, clears the override instead of being clamped.
void PlayerData::SetBotLevelOverride(int level) { botLevelOverride_ = level >= 1 && level <= 7 ? level : 0; }

void PlayerData::CalculateRankPointFromEquipSkin(int changeAtk, int changeHp) {
  // One gain is enough: +5 attack with -10 health still resets the points.
  if (changeAtk > 0 || changeHp > 0) SetRankPoint(0);
}

std::string CharacterData::GetWinMatchAmount(std::string_view id) {
  auto it = CharacterWin.find(id);
  return it == CharacterWin.end() ? "0" : std::to_string(it->second);
}

}  // namespace tb
