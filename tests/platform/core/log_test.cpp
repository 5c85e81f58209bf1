// Log levels on the console: stdout holds only what a run reports, trace lines appear only
// when verbose, and every line still reaches the sinks.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/core/log.h"

namespace tb {
namespace {

TEST(Log, EachLevelGoesToItsStreamAndTraceOnlyWhenVerbose) {
  struct Case {
    LogLevel level;
    bool verbose;
    const char* out;  // expected on stdout
    const char* err;  // expected on stderr
  } cases[] = {
      {LogLevel::Debug, false, "", ""},
      {LogLevel::Debug, true, "", "Debug: line\n"},
      {LogLevel::Info, false, "line\n", ""},
      {LogLevel::Notice, false, "", "line\n"},
      {LogLevel::Error, false, "", "Error: line\n"},
      {LogLevel::Exception, true, "", "Exception: line\n"},
  };
  const bool wasVerbose = Log::Verbose();
  for (const Case& c : cases) {
    LogCapture sink(false);  // the console stays on
    Log::SetVerbose(c.verbose);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Log::Write(c.level, "line");
    std::fflush(stdout);
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    const int index = static_cast<int>(&c - cases);
    EXPECT_EQ(out, c.out) << "case " << index;
    EXPECT_EQ(err, c.err) << "case " << index;
    ASSERT_EQ(sink.lines().size(), 1u) << "case " << index;
    EXPECT_EQ(sink.lines()[0].level, c.level);
  }
  Log::SetVerbose(wasVerbose);
}

}  // namespace
}  // namespace tb
