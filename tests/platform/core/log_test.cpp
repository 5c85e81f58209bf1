// Log levels on the console: stdout holds only what a run reports, trace lines appear only
// when verbose, and every line still reaches the sinks.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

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

// A sink that reads only faults gets only faults, and does not make trace lines wanted.
TEST(Log, SinkFromALevelUpGetsOnlyThoseLinesAndWantsNothingBelow) {
  const bool wasConsole = Log::ConsoleEnabled();
  const bool wasVerbose = Log::Verbose();
  Log::SetConsoleEnabled(false);
  Log::SetVerbose(false);
  std::vector<LogLevel> got;
  const int id = Log::AddSink([&got](LogLevel level, std::string_view) { got.push_back(level); }, LogLevel::Error);
  EXPECT_FALSE(Log::Wants(LogLevel::Debug));
  EXPECT_FALSE(Log::Wants(LogLevel::Notice));
  EXPECT_TRUE(Log::Wants(LogLevel::Error));
  EXPECT_TRUE(Log::Wants(LogLevel::Exception));
  for (LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Notice, LogLevel::Error, LogLevel::Exception})
    Log::Write(level, "line");
  EXPECT_EQ(got, (std::vector<LogLevel>{LogLevel::Error, LogLevel::Exception}));
  {
    LogCapture all;  // a sink of every level wants trace lines again
    EXPECT_TRUE(Log::Wants(LogLevel::Debug));
  }
  Log::RemoveSink(id);
  EXPECT_FALSE(Log::Wants(LogLevel::Error));
  Log::SetConsoleEnabled(wasConsole);
  Log::SetVerbose(wasVerbose);
}

}  // namespace
}  // namespace tb
