#pragma once
// StringDefine: the saved profile's key names (stored through PlayerPrefs) and, in
// StringDefine::RemoteConfig, the remote tuning keys. docs/profile-keys.md lists each key's
// type, default and format.
//
// Keys of one item are the constant followed by the item's id with no separator: the decimal
// text of a hat or set id ("UnlockedHat7"), a weapon's string id unchanged
// ("UnlockedWeaponiron_sword"), a skill's number ("PlayerSkill1"). Key() builds them.

#include <string>
#include <string_view>

namespace tb {

struct StringDefine {
  static constexpr std::string_view CURRENT_SKIN = "CurrentSkin";
  static constexpr std::string_view CURRENT_CHAR_NAME = "CurrentCharName";
  static constexpr std::string_view SOUND = "Sound";
  static constexpr std::string_view LAST_PLAY_TURN = "LastPlayTurn";
  static constexpr std::string_view COIN = "Coin";
  static constexpr std::string_view SHOW_RATE_DIALOG = "ShowRateDialog";
  static constexpr std::string_view UNLOCKED_HAT = "UnlockedHat";
  static constexpr std::string_view PICKED_HAT = "PickedHat";
  static constexpr std::string_view CURRENT_ADS_HAT = "CurrentAdsHat";
  static constexpr std::string_view TRIAL_HAT_ID = "TrialHatId";
  static constexpr std::string_view UNLOCKED_SKIN = "UnlockedSkin";
  static constexpr std::string_view CURRENT_ADS_SKIN = "CurrentAdsSkin";
  static constexpr std::string_view TRIAL_SKIN_NAME = "TrialSkinName";
  // The weapon worn on trial for the next match ("" none); cleared with the trial hat and set.
  static constexpr std::string_view TRIAL_WEAPON_ID = "TrialWeaponId";
  static constexpr std::string_view PLAYED_MATCH_AMOUNT = "PlayedMatchAmount";
  static constexpr std::string_view LAST_RECEIVED_ONLINE_REWARD = "LastReceivedOnlineReward";
  static constexpr std::string_view LAST_LOGOUT = "LastLogOut";
  static constexpr std::string_view LAST_SPIN = "LastSpin";
  static constexpr std::string_view PLAYER_FLAG_NAME = "PlayerFlagName";
  static constexpr std::string_view PLAYER_SKILL = "PlayerSkill";
  static constexpr std::string_view INITED_PLAYER_SKILL = "InitedPlayerSkill";
  static constexpr std::string_view PLAYER_WIN_MATCH_FOR_CHEST = "PlayerWinMatchForChest";
  static constexpr std::string_view CURRENT_ADS_WEAPON = "CurrentAdsWeapon";
  static constexpr std::string_view UNLOCKED_WEAPON = "UnlockedWeapon";
  static constexpr std::string_view PICKED_WEAPON = "PickedWeapon";
  static constexpr std::string_view SELECTED_FLAG = "selectedFlag";

  // The key of one item: `prefix` followed by the id.
  static std::string Key(std::string_view prefix, int id);
  static std::string Key(std::string_view prefix, std::string_view id);

  struct RemoteConfig {
    static constexpr std::string_view ENEMY_SCALE_AI = "enemyScaleAI";
    static constexpr std::string_view FIND_PLAYER_RATE_BASE = "findPlayerRateBase";
    static constexpr std::string_view ATTACK_BOT_RATE_BASE = "attackBotRateBase";
    static constexpr std::string_view AVOID_TRAP_LAVA_RATE_BASE = "avoidTrapLavaRateBase";
    static constexpr std::string_view AVOID_DIE_LAYER_RATE_BASE = "avoidDieLayerRateBase";
    static constexpr std::string_view HP_BONUS_RATE_BASE = "hpBonusRateBase";
    static constexpr std::string_view ATK_BONUS_RATE_BASE = "atkBonusRateBase";
    static constexpr std::string_view HAVE_SKILL_RATE_BASE = "haveSkillRateBase";
    static constexpr std::string_view HAVE_WEAPON_RATE_BASE = "haveWeaponRateBase";
    static constexpr std::string_view FIND_WEAPON_RATE_BASE = "findWeaponRateBase";
    static constexpr std::string_view FIND_HP_ITEM_RATE_BASE = "findHpItemRateBase";
    static constexpr std::string_view KILL_ONE_BOT_RP = "killOneBotRp";
    static constexpr std::string_view WIN_MATCH_RP = "winMatchRp";
    static constexpr std::string_view WIN_STREAK_RP = "winStreakRp";
    static constexpr std::string_view TimePlayToShowAd = "timePlayToShowAd";
    static constexpr std::string_view TimePlayToShowAdRecuce = "timePlayToShowAdRecuce";
    static constexpr std::string_view ShowInterOnGameComplete = "showInterOnGameComplete";
  };
};

}  // namespace tb
