/*
 * Checks that Settings hands back the caller's default for a missing or wrongly typed value, and
 * that loading from a folder treats an absent file as normal but logs a broken one.
 */
#include "platform/storage/settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/log.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

TEST(SettingsTest, ValuesOfTheWrongTypeOrMissingGiveTheDefault) {
  Settings s = Settings::FromJson(R"({"remoteConfigUrl": "http://x/c", "timeout": 4.5, "flag": true, "n": "7"})", "test");
  EXPECT_EQ(s.GetString("remoteConfigUrl"), "http://x/c");
  EXPECT_EQ(s.GetNumber("timeout", 10), 4.5);
  EXPECT_TRUE(s.GetBool("flag", false));
  EXPECT_EQ(s.GetNumber("n", 10), 10);  // text is not a number
  EXPECT_EQ(s.GetString("timeout", "d"), "d");
  EXPECT_EQ(s.GetString("missing", "d"), "d");
}

TEST(SettingsTest, AMissingFileIsQuietAndABrokenOneIsReportedOnce) {
  test::TempDir dir;
  // The capture spans both loads, so the final count of one also shows that loading the broken
  // file logs its message a single time.
  LogCapture log;
  EXPECT_EQ(Settings::Load(dir.path()).GetString("remoteConfigUrl", "none"), "none");
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  std::ofstream(dir / "settings.json") << "{ not json";
  EXPECT_EQ(Settings::Load(dir.path()).GetString("remoteConfigUrl", "none"), "none");
  EXPECT_EQ(log.CountContaining("settings.json is not a JSON object"), 1);
}

}  // namespace
}  // namespace tb
