#pragma once
// Labels carried by catalogue records. Of these, the rules only test OtherWay::WinStreak
// (victory-chest prizes); the rest are shown or kept for the screens.

#include "common/enums.h"

namespace tb {

enum class SkinType { None = 0, Vip = 1, Epic = 2, Legend = 3 };
enum class Condition { None = 0, LuckySpin = 1, DailyLogin7 = 2, DailyLogin4 = 3, DailyLogin2 = 4 };
enum class OtherWay { None = 0, InApp = 1, WinStreak = 2, Day1 = 3, Day3 = 4, Day7 = 5 };

template <>
struct EnumNames<SkinType> {
  static constexpr std::pair<SkinType, std::string_view> kTable[] = {
      {SkinType::None, "None"}, {SkinType::Vip, "Vip"}, {SkinType::Epic, "Epic"}, {SkinType::Legend, "Legend"}};
};
template <>
struct EnumNames<Condition> {
  static constexpr std::pair<Condition, std::string_view> kTable[] = {
      {Condition::None, "None"},          {Condition::LuckySpin, "LuckySpin"},
      {Condition::DailyLogin7, "DailyLogin7"}, {Condition::DailyLogin4, "DailyLogin4"},
      {Condition::DailyLogin2, "DailyLogin2"}};
};
template <>
struct EnumNames<OtherWay> {
  static constexpr std::pair<OtherWay, std::string_view> kTable[] = {
      {OtherWay::None, "None"}, {OtherWay::InApp, "InApp"}, {OtherWay::WinStreak, "WinStreak"},
      {OtherWay::Day1, "Day1"}, {OtherWay::Day3, "Day3"},   {OtherWay::Day7, "Day7"}};
};

}  // namespace tb
