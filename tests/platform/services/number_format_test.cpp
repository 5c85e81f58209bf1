/*
 * Checks how NumberFormat turns text into numbers and integers into grouped text. Most tests use
 * two fixed formats with their separators swapped, so that the same text can be valid under one
 * and refused under the other; the last builds a format from a named locale.
 */
#include "platform/services/number_format.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

// The decimal separator comes first, then the group separator.
const NumberFormat kComma{",", "."};  // a device with a decimal comma
const NumberFormat kDot{".", ","};

TEST(NumberFormatTest, FloatsParseOnlyWithTheFormatsOwnDecimalSeparator) {
  struct Case {
    const NumberFormat* format;
    const char* text;
    bool parses;
    float value;
  };
  // Group separators are refused on input, so "1,000.5" fails even with kDot. "1e99" is well
  // formed but beyond the range of a float.
  const Case cases[] = {
      {&kDot, "1.5", true, 1.5f},      {&kComma, "1.5", false, 0},  // never read as 1.5 (or 15)
      {&kComma, "1,5", true, 1.5f},    {&kDot, "1,5", false, 0},
      {&kDot, "10", true, 10},         {&kComma, "10", true, 10},
      {&kDot, " -2.25 ", true, -2.25f}, {&kDot, "+3", true, 3},
      {&kDot, "1e2", true, 100},       {&kDot, ".5", true, 0.5f},
      {&kDot, "5.", true, 5},          {&kDot, "1,000.5", false, 0},
      {&kDot, "", false, 0},           {&kDot, "abc", false, 0},
      {&kDot, "1.2.3", false, 0},      {&kDot, "1e", false, 0},
      {&kDot, "nan", false, 0},        {&kDot, "1e99", false, 0},
      {&kDot, "-", false, 0},          {&kDot, "+-1", false, 0},
  };
  for (const auto& c : cases) {
    // No row expects -99, so a parse that reports success without writing its result is caught.
    float value = -99;
    EXPECT_EQ(c.format->TryParseFloat(c.text, value), c.parses) << c.text << " with " << c.format->decimalSeparator;
    if (c.parses) {
      EXPECT_FLOAT_EQ(value, c.value) << c.text;
    }
  }
}

TEST(NumberFormatTest, IntegersAreDigitsWithAnOptionalSign) {
  struct Case {
    const char* text;
    bool parses;
    int value;
  };
  // 99999999999 does not fit a 32-bit int and must fail, not wrap.
  const Case cases[] = {{"100", true, 100}, {" -7\n", true, -7}, {"+5", true, 5},   {"1.5", false, 0},
                        {"1,000", false, 0}, {"", false, 0},     {"12abc", false, 0}, {"+-1", false, 0},
                        {"99999999999", false, 0}, {"-", false, 0}};
  for (const auto& c : cases) {
    int value = -99;
    EXPECT_EQ(kComma.TryParseInt(c.text, value), c.parses) << c.text;
    if (c.parses) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST(NumberFormatTest, IntegersAreGroupedByThousands) {
  EXPECT_EQ(kDot.FormatInteger(0), "0");
  EXPECT_EQ(kDot.FormatInteger(999), "999");
  EXPECT_EQ(kDot.FormatInteger(12500), "12,500");
  // Groups are counted from the right and the sign takes no place: 1234567 splits into 1, 234 and
  // 567.
  EXPECT_EQ(kDot.FormatInteger(-1234567), "-1,234,567");
  EXPECT_EQ(kComma.FormatInteger(1000000), "1.000.000");
  EXPECT_EQ((NumberFormat{".", ""}).FormatInteger(12500), "12500");
}

TEST(NumberFormatTest, TheCLocaleReadsLikeTheInvariantFormat) {
  auto c = NumberFormat::FromLocale("C");
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(c->decimalSeparator, ".");
  // The C locale defines no thousands separator of its own, so the comma has to come from
  // FromLocale.
  EXPECT_EQ(c->groupSeparator, ",");
  EXPECT_FALSE(NumberFormat::FromLocale("xx_NOWHERE.UTF-8").has_value());
}

}  // namespace
}  // namespace tb
