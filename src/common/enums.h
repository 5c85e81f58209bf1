/*
 * Ties scoped enum values to fixed integers and to text, and converts between them. TB_ENUM_NAMES
 * turns a list of value and name rows into an EnumNames specialisation, and the lookup templates
 * at the end scan or copy that table, so the table, not the enum declaration, decides which values
 * they know. The tables are constexpr and the functions keep no state, so conversions can run at
 * compile time. A new value needs both an enumerator and a row, and the compiler does not report a
 * missing row.
 */
#pragma once
// The game's shared enumerations. Their value names double as text (skin names, event
// keys, preference keys), so each has a name table: EnumName(value) and
// EnumFromName<E>(text).

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace tb {

// The numbers do not group by kind: the Sword names hold 1, 7, 10 and 13 to 17, with guns, punches
// and pickups in between. Test for a kind by listing its values, not by a numeric range.
enum class ItemType {
  None = 0,
  Sword = 1,
  Gun = 2,
  Apple = 3,
  // The table repeats this spelling, so a text lookup matches "GoldendApple" and no other form.
  // Changing it means changing the enumerator, the row and whatever text holds the name.
  GoldendApple = 4,
  Coin = 5,
  Punch = 6,
  Sword2 = 7,
  Gun2 = 8,
  Punch2 = 9,
  SwordAd = 10,
  GunAd = 11,
  PunchAd = 12,
  IronSword = 13,
  WoodSword = 14,
  KnifeSword = 15,
  UraSword = 16,
  FireSword = 17,
};

enum class SkinColor { None = 0, Blue = 1, Purple = 2, Red = 3, Yellow = 4 };

enum class EntityType { None = 0, Player = 1, Enemy = 2 };

// The attack names are not one run of numbers: 7 to 10, then 14 after Attacked, Fall and Die. A
// range check from Attack to HighAttack leaves out SkillAttack and ThrowWeapon.
enum class CharacterState {
  None = 0,
  Idle = 1,
  Walk = 2,
  Move = 3,
  StartJump = 4,
  OnJumping = 5,
  EndJump = 6,
  Attack = 7,
  AirAttack = 8,
  PowerAttack = 9,
  HighAttack = 10,
  Attacked = 11,
  Fall = 12,
  Die = 13,
  SkillAttack = 14,
  ThrowWeapon = 15,
};

enum class CharacterSkill { None = 0, Kame = 1, Rasengan = 2 };

// End is numbered below Playing, so the numbers do not follow the course of a match. Compare for
// equality, not with less-than.
enum class GameState { None = 0, End = 1, Playing = 2 };

// Counts from 0 and has no None: ToInt(Level1) is 0 and ToInt(Level7) is 6, one less than the
// number in the name. A zero-initialised value means Level1, not "unset".
enum class BotAIType { Level1 = 0, Level2, Level3, Level4, Level5, Level6, Level7 };

// Numbered apart from ItemType: Coin is 1 here and 5 there, so a cast through int from one to the
// other gives a different item.
enum class ItemRewardType { None = 0, Coin = 1, Skin = 2, Hat = 3, Weapon = 4 };

// There is no None value: 0 is Run, so a zero-initialised AudioType names a real sound. Code that
// needs "no sound" has to hold that separately, for example in an optional.
enum class AudioType {
  Run = 0,
  Jump = 1,
  Die = 2,
  PickAppleGold = 3,
  PickApple = 4,
  PickGun = 5,
  PickSword = 6,
  AttackNormal_1 = 7,
  AttackNormal_2 = 8,
  AttackNormal_3 = 9,
  AttackNormal_4 = 10,
  Slash_1 = 11,
  Slash_2 = 12,
  Slash_3 = 13,
  Slash_4 = 14,
  JumpNormalAtack = 15,
  DoubleJumpAttack = 16,
  GunNormal = 17,
  GunCombo = 18,
  Ultimate_1 = 19,
  Ultimate_2 = 20,
  JumpSlash = 21,
  DoubleJumpSlash = 22,
  Background_1 = 23,
  Background_2 = 24,
  Background_3 = 25,
  TimeUp = 26,
  NormalClick = 27,
  ClickStart = 28,
  ClickNextMatch = 29,
  Win = 30,
  Lose = 31,
  // The special skills' blows (the beam, the blast).
  SkillKame = 32,
  SkillRasengan = 33,
  // A skill button pressed while it cools down, is dimmed or is empty.
  SkillDenied = 34,
};

enum class EventID {
  None = 0,
  CharacterDied = 1,
  CharacterOutScreen = 2,
  GetGun = 3,
  RemoveGun = 4,
  StartGame = 5,
  EndGameByEndTime = 6,
  EndGameByWin = 7,
  ShowChangeSkinPopup = 8,
  SkinPicked = 9,
  CoinChange = 10,
  HatPicked = 11,
  ShowRewardPopup = 12,
  PauseGame = 13,
  SkinAvatar = 14,
  EndRewardAd = 15,
  PlayerActionSkill = 16,
  PlayerRespawn = 17,
  WeaponPicked = 18,
  // The match controller's answer, once per match, right after EndGameByWin or
  // EndGameByEndTime: who won, how many stood, how long it lasted.
  MatchDecided = 19,
};

// ---- name tables -------------------------------------------------------------------------

template <class E>
struct EnumNames;  // specialised below: static constexpr array of {value, name}

// Variadic because braces do not shield commas from the preprocessor: a row such as
// {ItemType::Gun, "Gun"} arrives as two arguments, and __VA_ARGS__ puts the commas back. The
// expansion ends in its own semicolon, so uses take none.
#define TB_ENUM_NAMES(E, ...)                                                   \
  template <>                                                                   \
  struct EnumNames<E> {                                                         \
    static constexpr std::pair<E, std::string_view> kTable[] = {__VA_ARGS__};   \
  };

// Rows stand in declaration order because EnumValues takes its order from them. A value left out
// still compiles, but EnumName then gives empty text for it, EnumFromName cannot find it and
// EnumValues skips it.
TB_ENUM_NAMES(ItemType, {ItemType::None, "None"}, {ItemType::Sword, "Sword"}, {ItemType::Gun, "Gun"},
              {ItemType::Apple, "Apple"}, {ItemType::GoldendApple, "GoldendApple"},
              {ItemType::Coin, "Coin"}, {ItemType::Punch, "Punch"}, {ItemType::Sword2, "Sword2"},
              {ItemType::Gun2, "Gun2"}, {ItemType::Punch2, "Punch2"}, {ItemType::SwordAd, "SwordAd"},
              {ItemType::GunAd, "GunAd"}, {ItemType::PunchAd, "PunchAd"},
              {ItemType::IronSword, "IronSword"}, {ItemType::WoodSword, "WoodSword"},
              {ItemType::KnifeSword, "KnifeSword"}, {ItemType::UraSword, "UraSword"},
              {ItemType::FireSword, "FireSword"})
TB_ENUM_NAMES(SkinColor, {SkinColor::None, "None"}, {SkinColor::Blue, "Blue"},
              {SkinColor::Purple, "Purple"}, {SkinColor::Red, "Red"}, {SkinColor::Yellow, "Yellow"})
TB_ENUM_NAMES(EntityType, {EntityType::None, "None"}, {EntityType::Player, "Player"},
              {EntityType::Enemy, "Enemy"})
TB_ENUM_NAMES(CharacterState, {CharacterState::None, "None"}, {CharacterState::Idle, "Idle"},
              {CharacterState::Walk, "Walk"}, {CharacterState::Move, "Move"},
              {CharacterState::StartJump, "StartJump"}, {CharacterState::OnJumping, "OnJumping"},
              {CharacterState::EndJump, "EndJump"}, {CharacterState::Attack, "Attack"},
              {CharacterState::AirAttack, "AirAttack"}, {CharacterState::PowerAttack, "PowerAttack"},
              {CharacterState::HighAttack, "HighAttack"}, {CharacterState::Attacked, "Attacked"},
              {CharacterState::Fall, "Fall"}, {CharacterState::Die, "Die"},
              {CharacterState::SkillAttack, "SkillAttack"}, {CharacterState::ThrowWeapon, "ThrowWeapon"})
TB_ENUM_NAMES(CharacterSkill, {CharacterSkill::None, "None"}, {CharacterSkill::Kame, "Kame"},
              {CharacterSkill::Rasengan, "Rasengan"})
TB_ENUM_NAMES(GameState, {GameState::None, "None"}, {GameState::End, "End"}, {GameState::Playing, "Playing"})
TB_ENUM_NAMES(BotAIType, {BotAIType::Level1, "Level1"}, {BotAIType::Level2, "Level2"},
              {BotAIType::Level3, "Level3"}, {BotAIType::Level4, "Level4"},
              {BotAIType::Level5, "Level5"}, {BotAIType::Level6, "Level6"}, {BotAIType::Level7, "Level7"})
TB_ENUM_NAMES(ItemRewardType, {ItemRewardType::None, "None"}, {ItemRewardType::Coin, "Coin"},
              {ItemRewardType::Skin, "Skin"}, {ItemRewardType::Hat, "Hat"},
              {ItemRewardType::Weapon, "Weapon"})
TB_ENUM_NAMES(AudioType, {AudioType::Run, "Run"}, {AudioType::Jump, "Jump"}, {AudioType::Die, "Die"},
              {AudioType::PickAppleGold, "PickAppleGold"}, {AudioType::PickApple, "PickApple"},
              {AudioType::PickGun, "PickGun"}, {AudioType::PickSword, "PickSword"},
              {AudioType::AttackNormal_1, "AttackNormal_1"}, {AudioType::AttackNormal_2, "AttackNormal_2"},
              {AudioType::AttackNormal_3, "AttackNormal_3"}, {AudioType::AttackNormal_4, "AttackNormal_4"},
              {AudioType::Slash_1, "Slash_1"}, {AudioType::Slash_2, "Slash_2"},
              {AudioType::Slash_3, "Slash_3"}, {AudioType::Slash_4, "Slash_4"},
              {AudioType::JumpNormalAtack, "JumpNormalAtack"}, {AudioType::DoubleJumpAttack, "DoubleJumpAttack"},
              {AudioType::GunNormal, "GunNormal"}, {AudioType::GunCombo, "GunCombo"},
              {AudioType::Ultimate_1, "Ultimate_1"}, {AudioType::Ultimate_2, "Ultimate_2"},
              {AudioType::JumpSlash, "JumpSlash"}, {AudioType::DoubleJumpSlash, "DoubleJumpSlash"},
              {AudioType::Background_1, "Background_1"}, {AudioType::Background_2, "Background_2"},
              {AudioType::Background_3, "Background_3"}, {AudioType::TimeUp, "TimeUp"},
              {AudioType::NormalClick, "NormalClick"}, {AudioType::ClickStart, "ClickStart"},
              {AudioType::ClickNextMatch, "ClickNextMatch"}, {AudioType::Win, "Win"}, {AudioType::Lose, "Lose"},
              {AudioType::SkillKame, "SkillKame"}, {AudioType::SkillRasengan, "SkillRasengan"},
              {AudioType::SkillDenied, "SkillDenied"})
TB_ENUM_NAMES(EventID, {EventID::None, "None"}, {EventID::CharacterDied, "CharacterDied"},
              {EventID::CharacterOutScreen, "CharacterOutScreen"}, {EventID::GetGun, "GetGun"},
              {EventID::RemoveGun, "RemoveGun"}, {EventID::StartGame, "StartGame"},
              {EventID::EndGameByEndTime, "EndGameByEndTime"}, {EventID::EndGameByWin, "EndGameByWin"},
              {EventID::ShowChangeSkinPopup, "ShowChangeSkinPopup"}, {EventID::SkinPicked, "SkinPicked"},
              {EventID::CoinChange, "CoinChange"}, {EventID::HatPicked, "HatPicked"},
              {EventID::ShowRewardPopup, "ShowRewardPopup"}, {EventID::PauseGame, "PauseGame"},
              {EventID::SkinAvatar, "SkinAvatar"}, {EventID::EndRewardAd, "EndRewardAd"},
              {EventID::PlayerActionSkill, "PlayerActionSkill"}, {EventID::PlayerRespawn, "PlayerRespawn"},
              {EventID::WeaponPicked, "WeaponPicked"},
              {EventID::MatchDecided, "MatchDecided"})

#undef TB_ENUM_NAMES

// The value's name ("Sword2"); empty for a value outside the enumeration.
template <class E>
constexpr std::string_view EnumName(E value) {
  // Compares values rather than indexing by number, so gaps or reordered numbers do no harm. The
  // returned view points at a string literal and stays valid for the whole run.
  for (const auto& [v, name] : EnumNames<E>::kTable)
    if (v == value) return name;
  // Reached for a cast number without a row, such as static_cast<ItemType>(18). The view's data()
  // is null here, so check empty() before handing it to code that expects a C string.
  return {};
}

// The value of that exact (case-sensitive) name, or nullopt.
template <class E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
  // Names within a table are unique, so EnumFromName<E>(EnumName(v)) gives back v for every value
  // that has a row.
  for (const auto& [v, n] : EnumNames<E>::kTable)
    if (n == name) return v;
  // Not the same as a None value: "None" yields an engaged optional holding SkinColor::None, while
  // "blue" or empty text yields nullopt.
  return std::nullopt;
}

// Every value of the enumeration, in declaration order.
template <class E>
constexpr auto EnumValues() {
  // A compile-time constant, since it sizes the returned array: 5 for SkinColor, 18 for ItemType.
  constexpr size_t n = std::size(EnumNames<E>::kTable);
  // The braces matter: before C++20 a constexpr function may not declare an uninitialised
  // variable.
  std::array<E, n> out{};
  for (size_t i = 0; i < n; ++i) out[i] = EnumNames<E>::kTable[i].first;
  return out;
}

// Scoped enums do not convert to int by themselves. Their underlying type is int by default, so
// the cast loses nothing, and it needs no name table.
template <class E>
constexpr int ToInt(E value) {
  return static_cast<int>(value);
}

}  // namespace tb
