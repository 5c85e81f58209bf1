/*
 * Checks that adding and multiplying stop at the nearest bound instead of overflowing, for the
 * full int range and for narrower bounds given by the caller.
 */
#include "common/saturating.h"

#include <gtest/gtest.h>

#include <climits>

namespace tb {
namespace {

TEST(SaturatingTest, SumsAndProductsStopAtTheirBounds) {
  struct AddCase {
    int value;
    long long delta;
    int lo, hi, expected;
  };
  const AddCase adds[] = {
      {INT_MAX, 1, INT_MIN, INT_MAX, INT_MAX},
      {INT_MAX - 5, 10, 0, INT_MAX, INT_MAX},
      {INT_MIN, -1, INT_MIN, INT_MAX, INT_MIN},
      {3, -10, 0, INT_MAX, 0},
      {3, 4, 0, INT_MAX, 7},
      {0, LLONG_MAX, 0, INT_MAX, INT_MAX},
      {0, LLONG_MIN, INT_MIN, INT_MAX, INT_MIN},
      {998, 5, 0, 999, 999},
      {-5, 0, 0, 9, 0},  // a value already outside comes back inside
  };
  for (const auto& c : adds)
    EXPECT_EQ(SaturatingAdd(c.value, c.delta, c.lo, c.hi), c.expected) << c.value << " + " << c.delta;

  EXPECT_EQ(SaturatingMul(5, INT_MAX), INT_MAX);
  EXPECT_EQ(SaturatingMul(INT_MIN, 2), INT_MIN);
  // The true product is 2147483648, one more than INT_MAX, so even a change of sign has to be
  // clamped.
  EXPECT_EQ(SaturatingMul(INT_MIN, -1), INT_MAX);
  EXPECT_EQ(SaturatingMul(100, 3), 300);
  EXPECT_EQ(SaturatingMul(100, 3, 0, 250), 250);
}

}  // namespace
}  // namespace tb
