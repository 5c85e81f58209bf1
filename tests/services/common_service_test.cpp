// CommonService: errors reach the crash log with their stack, the log rotates at its cap, the
// social platform's start, and its access token never reaches a log.

#include "services/common_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/services/startup_services.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

// Runs CommonService inside an Engine, with local versions of the crash report, the attribution
// starter and the social platform plugged into its static pointers. The fixture sets those
// pointers before each test, and Make() then adds the component and runs one frame, so a test must
// arrange its statics first. Results are read from the crash files in a temporary folder, from the
// captured log and from the local services' own state. Two tests leave the component out and call
// LocalCrashReport directly.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class CommonServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CommonService::crashReport = &report;
    CommonService::attribution = &attribution;
    CommonService::social = &social;
    CommonService::attributionDevKey.clear();
  }
  void TearDown() override {
    // The statics outlive the fixture while the objects they point to do not, so they are nulled
    // before those members are destroyed.
    CommonService::crashReport = nullptr;
    CommonService::attribution = nullptr;
    CommonService::social = nullptr;
    CommonService::attributionDevKey.clear();
  }
  CommonService& Make() {
    CommonService* made = nullptr;
    engine.Construct([&] { made = &engine.CreateObject("CommonService").AddComponent<CommonService>(); });
    engine.RunFrames(1);
    return *made;
  }

  test::TempDir dir;
  LocalCrashReport report{dir.path(), 4096};
  LocalAttributionStarter attribution;
  LocalSocialPlatform social;
  // Declared last and therefore destroyed first: the components go while the services above still
  // exist.
  Engine engine;
};

TEST_F(CommonServiceTest, ErrorAndExceptionLinesReachTheCrashLogWithTheirStack) {
  LogCapture quiet;
  Make();
  Log::Info("a match line");
  Log::Debug("a trace line");
  Log::Error("the profile could not be written");
  Log::Exception("a handler threw");
  const std::string text = ReadAll(dir / "crash.log");
  EXPECT_NE(text.find("the profile could not be written"), std::string::npos);
  EXPECT_NE(text.find("a handler threw"), std::string::npos);
  EXPECT_NE(text.find("  at "), std::string::npos);  // the stack follows the line
  EXPECT_EQ(text.find("a match line"), std::string::npos);
  EXPECT_EQ(text.find("a trace line"), std::string::npos);
}

TEST_F(CommonServiceTest, TheCrashLogRotatesAtItsCapAndKeepsOneOlderFile) {
  const std::string line(300, 'x');
  // Each entry is over 300 bytes, so 60 of them exceed 18,000 bytes, more than four times the 4096
  // cap. The log must rotate repeatedly, which gives the check for crash.log.2 its meaning.
  for (int i = 0; i < 60; ++i) report.Log(line + std::to_string(i), "  at here\n");
  EXPECT_LE(std::filesystem::file_size(dir / "crash.log"), 4096u + 400u);
  ASSERT_TRUE(std::filesystem::exists(dir / "crash.log.1"));
  EXPECT_LE(std::filesystem::file_size(dir / "crash.log.1"), 4096u + 400u);
  // The newest entry has to be in the current file, not in the rotated one.
  EXPECT_NE(ReadAll(dir / "crash.log").find(line + "59"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "crash.log.2"));
}

TEST_F(CommonServiceTest, WithoutADataFolderNothingIsWritten) {
  LocalCrashReport nowhere{{}};
  nowhere.Log("lost", "");
  EXPECT_TRUE(nowhere.file().empty());
}

TEST_F(CommonServiceTest, StartsAttributionAndTheSocialPlatformAndNeverLogsTheToken) {
  social.SetAccessTokenForTest("EAAB-secret-token-123");
  CommonService::attributionDevKey = "abcdefghijklmnopqrstuv";
  LogCapture log;
  // Verbose output is switched on so that the zero counts for the token and the key cover those
  // lines too.
  Log::SetVerbose(true);
  Make();
  Log::SetVerbose(false);
  EXPECT_TRUE(attribution.started());
  EXPECT_TRUE(attribution.hasDevKey());
  EXPECT_TRUE(social.IsInitialized());
  EXPECT_EQ(social.activations(), 1);
  EXPECT_EQ(log.CountContaining("Calling init.............."), 1);
  EXPECT_EQ(log.CountContaining("OnInitCompleteCalled IsLoggedIn='True' IsInitialized='True'"), 1);
  EXPECT_EQ(log.CountContaining("an access token is present"), 1);
  EXPECT_EQ(log.CountContaining("EAAB-secret-token-123"), 0);
  EXPECT_EQ(log.CountContaining("abcdefghijklmnopqrstuv"), 0);
  // Its lines are the game's log, never a run's report on stdout.
  EXPECT_EQ(log.Count(LogLevel::Info), 0);
}

TEST_F(CommonServiceTest, AFailedSocialPlatformIsOneLineAndNoActivation) {
  LocalSocialPlatform broken(false);
  // Replaces the pointer from SetUp, and has to happen before Make() starts the service.
  CommonService::social = &broken;
  LogCapture log;
  Make();
  EXPECT_EQ(broken.activations(), 0);
  EXPECT_EQ(log.CountContaining("Failed to Initialize"), 1);
  EXPECT_EQ(log.CountContaining("Success"), 0);
}

TEST_F(CommonServiceTest, TheFirstServiceIsKeptAndACopyDoesNotLogTwice) {
  CommonService& first = Make();
  Make();
  engine.RunFrames(1);
  EXPECT_EQ(CommonService::instance, &first);
  LogCapture quiet;
  Log::Error("once");
  const std::string text = ReadAll(dir / "crash.log");
  // Two services writing the same error would put its first and last positions apart.
  EXPECT_EQ(text.find("once"), text.rfind("once"));
}

}  // namespace
}  // namespace tb
