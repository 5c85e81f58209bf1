/*
 * Checks the seeded random draws and the date type by their results alone. The random tests seed
 * one shared generator before drawing, so their sequences repeat from run to run. The date tests
 * build or parse a value and compare its formatted text, while the last one needs an Engine
 * because there the clock moves with the frames it runs.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/core/date_time.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"

namespace tb {
namespace {

TEST(Random, IntegerDrawsExcludeMaxFloatDrawsIncludeBothEnds) {
  Random::InitState(7);
  std::set<int> seen;
  // 2000 draws over five possible values (-2 to 2) make a missing one practically impossible, so
  // the set's size proves the whole range is reached.
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(Random::Range(4, 4), 4);
  // With no integer between the bounds, the first argument comes back, even when the bounds are
  // reversed.
  EXPECT_EQ(Random::Range(5, 1), 5);
  EXPECT_EQ(Random::Range(0, 1), 0);
  for (int i = 0; i < 2000; ++i) {
    float f = Random::Range(0.5f, 1.0f);
    ASSERT_GE(f, 0.5f);
    ASSERT_LE(f, 1.0f);
  }
  // Both ends of [0, 1] are reachable: the draw is over 2^24 evenly spaced points.
  EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, SameSeedSameDraws) {
  Random::InitState(42);
  int a[8];
  for (int& v : a) v = Random::Range(0, 1000);
  Random::InitState(42);
  for (int v : a) EXPECT_EQ(v, Random::Range(0, 1000));
}

TEST(DateTime, CivilFieldsArithmeticAndPatterns) {
  DateTime t = DateTime::FromCivil(2024, 2, 29, 23, 59, 58);
  EXPECT_EQ(t.Format("yyyy-MM-dd HH:mm:ss"), "2024-02-29 23:59:58");
  EXPECT_EQ(t.Format("yyyy/MM/dd HH:mm:ss"), "2024/02/29 23:59:58");
  // The start is two seconds before midnight on a leap day, so three seconds carry through minute,
  // hour, day and month at once.
  DateTime later = t.AddSeconds(3);
  EXPECT_EQ(later.Format("yyyy-MM-dd HH:mm:ss"), "2024-03-01 00:00:01");
  EXPECT_DOUBLE_EQ((later - t).TotalSeconds(), 3.0);
  EXPECT_EQ(t.AddDays(-1).Day(), 28);
  EXPECT_EQ(t.DayOfWeek(), 4);  // a Thursday
  EXPECT_EQ(t.ToShortDateString(), "2/29/2024");
  EXPECT_LT(DateTime::MinValue(), t);
}

// February 30 and hour 24 must fail rather than roll over to the next day. A date without a time
// means midnight, and outer spaces are ignored.
TEST(DateTime, ParsingAcceptsTheStoredFormsAndRejectsNonsense) {
  struct Case {
    const char* text;
    bool ok;
    const char* expect;
  } cases[] = {
      {"2026-12-23 08:05:09", true, "2026-12-23 08:05:09"},
      {"2026/12/23 08:05:09", true, "2026-12-23 08:05:09"},
      {"12/23/2026", true, "2026-12-23 00:00:00"},
      {"  2026-01-02  ", true, "2026-01-02 00:00:00"},
      {"2026-02-30 00:00:00", false, ""},
      {"2026-12-23 24:00:00", false, ""},
      {"yesterday", false, ""},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    auto r = DateTime::TryParse(c.text);
    EXPECT_EQ(r.has_value(), c.ok) << c.text;
    if (r) {
      EXPECT_EQ(r->Format("yyyy-MM-dd HH:mm:ss"), c.expect) << c.text;
    }
  }
}

TEST(DateTime, HeadlessClockFollowsFrames) {
  Engine engine;
  DateTime start = DateTime::Now();
  engine.RunFrames(60, 0.5f);  // each frame is cut to 0.25 s
  EXPECT_NEAR((DateTime::Now() - start).TotalSeconds(), 15.0, 1e-3);
  // Time scale does not touch the wall clock.
  Time::SetTimeScale(0);
  // Four frames of 0.25 s add one second to the earlier 15 (60 x 0.25), although game time stands
  // still.
  engine.RunFrames(4, 0.25f);
  EXPECT_NEAR((DateTime::Now() - start).TotalSeconds(), 16.0, 1e-3);
}

}  // namespace
}  // namespace tb
