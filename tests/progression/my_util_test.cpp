/*
 * Pins two helpers that prepare text for display: one raises the first letter, the other writes
 * money with the device's number format.
 */
#include "progression/my_util.h"

#include <gtest/gtest.h>

#include "platform/services/number_format.h"

namespace tb {
namespace {

TEST(MyUtilTest, FirstLetterToUpper) {
  // Letters outside ASCII take several bytes and are still raised whole; ß has no single capital
  // here and stays.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""}, {"a", "A"}, {"Z", "Z"}, {"ninja", "Ninja"}, {"ninja turtle", "Ninja turtle"},
      {"nINJA", "NINJA"}, {"élan", "Élan"}, {"é", "É"}, {"9lives", "9lives"}, {"ßx", "ßx"}};
  for (auto [in, out] : cases) EXPECT_EQ(MyUtil::FirstLetterToUpper(in), out) << in;
}

TEST(MyUtilTest, MoneyShowsGroupsWithDotsWhateverTheDeviceGroupsWith) {
  struct Case {
    NumberFormat format;
    int amount;
    const char* text;
  };
  // The second text of each format is the group separator. A comma turns into a dot, but a space
  // stays.
  const Case cases[] = {
      {{".", ","}, 0, "0"},          {{".", ","}, 12500, "12.500"},   {{".", ","}, 1000000, "1.000.000"},
      {{",", "."}, 12500, "12.500"}, {{",", " "}, 12500, "12 500"},   {{".", ","}, -2500, "-2.500"},
      {{".", ","}, 999, "999"},
  };
  for (const auto& c : cases) {
    NumberFormat::SetDevice(c.format);
    EXPECT_EQ(MyUtil::FormatMoney(c.amount), c.text) << c.amount << " grouped by '" << c.format.groupSeparator << "'";
  }
  // The device format is process-wide, so later tests need it put back.
  NumberFormat::SetDevice(NumberFormat::Invariant());
}

}  // namespace
}  // namespace tb
