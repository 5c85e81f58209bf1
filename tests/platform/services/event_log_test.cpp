// The local events file: one JSON line per event, written off the caller's thread, rotated
// when it grows, nothing at all with the opt-out, and the summary `--events` prints.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "platform/core/log.h"

#include "platform/services/event_log.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

// A file that cannot be opened gives an empty list, and a last line without a newline is still
// returned. Callers that use back() or an index must check the size first.
std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::vector<std::string> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// A line is written by hand in the usual case; it must be the library's line byte for byte
// whatever the text holds.
TEST(EventLog, LinesAreTheLibrarysLinesByteForByte) {
  auto library = [](std::string_view time, std::string_view service, std::string_view name, const EventParams& params) {
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params) {
      if (const auto* text = std::get_if<std::string>(&value)) p[key] = *text;
      else p[key] = std::get<double>(value);
    }
    nlohmann::ordered_json line = {{"time", time}, {"service", service}, {"name", name}, {"params", std::move(p)}};
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  };
  const std::string control{'a', '\x01', '\x1f', '\x7f', 'b', '\0', 'c'};
  const EventParams cases[] = {
      {},
      {{"EventName", std::string("End\"Match\n")}, {"Level", std::string("3")}},
      {{"path", std::string("C:\\dir\t\b\f\r")}, {"ctl", control}},
      {{"name", std::string("J\xc3\xa9r\xc3\xb4me \xe2\x82\xac \xf0\x9f\x8e\xae")}},  // UTF-8 kept as it is
      {{"bad", std::string("a\xff\xfe b")}, {"cut", std::string("\xe2\x82")}},          // not UTF-8: replaced
      {{"over", std::string("\xc0\xaf")}, {"surrogate", std::string("\xed\xa0\x80")}},
      {{"value", 0.25}, {"whole", 3.0}, {"big", 1e21}},
      {{"k", std::string("first")}, {"k", std::string("second")}},  // the later value wins in place
  };
  std::string reused;
  for (const EventParams& params : cases) {
    const std::string want = library("2026-01-02 10:00:00.000", "analytics", "Ev\"ent", params);
    EXPECT_EQ(EventLog::Line("2026-01-02 10:00:00.000", "analytics", "Ev\"ent", params), want);
    EventLog::AppendLine(reused, "2026-01-02 10:00:00.000", "analytics", "Ev\"ent", params);
    EXPECT_EQ(reused, want);
  }
  EXPECT_EQ(EventLog::Line("2026-01-02\xff", "s", "n", {}), library("2026-01-02\xff", "s", "n", {}));
}

TEST(EventLog, EachEventIsOneJsonLineWithTimeServiceNameAndParameters) {
  test::TempDir dir;
  {
    EventLog log(dir.path(), false);
    log.Append("2026-01-02 10:00:00.000", "analytics", "ShowIntersAd",
               {{"EventName", std::string("End\"Match\n")}, {"Level", std::string("3")}});
    log.Append("2026-01-02 10:00:01.500", "analytics", "paid_ad_impression", {{"value", 0.25}});
    log.Append("2026-01-02 10:00:02.000", "attribution", "start_game", {});
  }  // closing writes what is queued
  const auto lines = Lines(dir.path() / EventLog::kFileName);
  ASSERT_EQ(lines.size(), 3u);
  const auto first = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(first["time"], "2026-01-02 10:00:00.000");
  EXPECT_EQ(first["service"], "analytics");
  EXPECT_EQ(first["name"], "ShowIntersAd");
  EXPECT_EQ(first["params"]["EventName"], "End\"Match\n");  // quotes and newlines stay inside the line
  EXPECT_EQ(first["params"]["Level"], "3");
  EXPECT_DOUBLE_EQ(nlohmann::json::parse(lines[1])["params"]["value"].get<double>(), 0.25);
  // An event without parameters still carries an empty object; a missing key would read as null
  // here and fail.
  EXPECT_TRUE(nlohmann::json::parse(lines[2])["params"].is_object());
}

TEST(EventLog, ManyThreadsAppendWholeLines) {
  test::TempDir dir;
  EventLog log(dir.path(), false);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&log, t] {
      // Four threads of 250 events make the 1000 lines expected below. Lines mixed into each other
      // would fail to parse; the order between threads is left open.
      for (int i = 0; i < 250; ++i) log.Append("2026-01-02 10:00:00.000", "analytics", "E" + std::to_string(t), {});
    });
  for (auto& th : threads) th.join();
  // The log is still open here, so the queue has to be flushed before the file is read; joining
  // the threads first ensures every event is already in it.
  log.Flush();
  const auto lines = Lines(dir.path() / EventLog::kFileName);
  ASSERT_EQ(lines.size(), 1000u);
  for (const auto& line : lines) EXPECT_TRUE(nlohmann::json::accept(line)) << line;
}

TEST(EventLog, RotatesPastItsLimitKeepingOneOlderFile) {
  test::TempDir dir;
  // A line takes roughly 90 bytes, so a hundred of them come to about 9000 and pass the 2000 byte
  // limit several times.
  EventLog log(dir.path(), false, 2000);
  for (int i = 0; i < 100; ++i) {
    log.Append("2026-01-02 10:00:00.000", "analytics", "Tick", {{"n", std::string(std::to_string(i))}});
    log.Flush();  // one batch per event, so the size is looked at each time
  }
  const auto current = dir.path() / EventLog::kFileName;
  const auto older = dir.path() / EventLog::kRotatedName;
  ASSERT_TRUE(std::filesystem::exists(older));
  // The extra 200 bytes allow for the line that crosses the limit. The same bound on the older
  // file shows that each rotation replaces it instead of adding to it.
  EXPECT_LT(std::filesystem::file_size(current), 2000u + 200u);
  EXPECT_LT(std::filesystem::file_size(older), 2000u + 200u);
  // The newest event is in the current file.
  EXPECT_NE(Lines(current).back().find("\"99\""), std::string::npos);
}

TEST(EventLog, OptOutOrNoFolderWritesNothing) {
  test::TempDir dir;
  {
    EventLog log(dir.path(), true);
    EXPECT_FALSE(log.writing());
    log.Append("2026-01-02 10:00:00.000", "analytics", "Win", {});
    log.Flush();
  }
  // Checked after the log is closed, so a file created by the destructor would be noticed as well.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / EventLog::kFileName));
  EventLog none({}, false);
  none.Append("t", "analytics", "Win", {});
  EXPECT_FALSE(none.writing());
}

void AppendFlushed(EventLog& log, int n) {
  for (int i = 0; i < n; ++i) {
    log.Append("2026-01-02 10:00:00.000", "analytics", "Tick", {{"n", std::to_string(i)}});
    log.Flush();  // one batch each
  }
}

// What stands in the file's place: a FIFO (whose open would block the writer, and the exit
// that joins it, for ever), a folder. Every batch is dropped, the failure said once.
TEST(EventLog, AFileThatCannotBeWrittenDropsEventsAndSaysSoOnce) {
  struct Case {
    const char* name;
    void (*make)(const std::filesystem::path&);
  } cases[] = {
      {"fifo", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
      {"folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
      {"link to a device", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/null", p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    c.make(dir.path() / EventLog::kFileName);
    LogCapture log;
    {
      EventLog events(dir.path(), false);
      AppendFlushed(events, 5);
      EXPECT_EQ(events.dropped(), 5u);
    }  // and the destructor returns
    EXPECT_EQ(log.CountContaining("EventLog: cannot write"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
  }
}

// A rotation that fails (the older file's name is taken by a folder) must not let the file
// grow past its cap: new events are dropped, and that is said once.
TEST(EventLog, KeepsItsCapWhenRotationFails) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.path() / EventLog::kRotatedName / "in the way");
  LogCapture log;
  EventLog events(dir.path(), false, 2000);
  AppendFlushed(events, 100);
  EXPECT_LT(std::filesystem::file_size(dir.path() / EventLog::kFileName), 2000u + 200u);
  EXPECT_GT(events.dropped(), 50u);
  EXPECT_EQ(log.CountContaining("EventLog: cannot rotate"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// A run killed mid-write leaves a line without its newline; the next run's first event must
// begin a line of its own, not be glued to the torn one.
TEST(EventLog, ATornLastLineIsEndedBeforeTheNextEvent) {
  test::TempDir dir;
  std::ofstream(dir.path() / EventLog::kFileName, std::ios::binary)
      << EventLog::Line("2026-01-01 09:00:00.000", "analytics", "Win", {}) << "\n{\"time\": \"2026-01-01 09:";
  {
    EventLog events(dir.path(), false);
    events.Append("2026-01-02 10:00:00.000", "analytics", "StartGame", {});
  }
  const EventSummary s = SummariseEvents(dir.path());
  EXPECT_EQ(s.events, 2);
  EXPECT_EQ(s.counts.count("StartGame"), 1u);
  EXPECT_EQ(s.badLines, 1);
}

// The summary reads only regular files, without blocking, and a bounded amount of each.
TEST(EventSummary, ReadsOnlyRegularFilesAndABoundedAmountOfEach) {
  {
    test::TempDir dir;
    ASSERT_EQ(::mkfifo((dir.path() / EventLog::kFileName).c_str(), 0644), 0);  // no writer: open would block
    std::filesystem::create_symlink("/dev/zero", dir.path() / EventLog::kRotatedName);  // endless
    const EventSummary s = SummariseEvents(dir.path());
    EXPECT_EQ(s.events, 0);
    ASSERT_EQ(s.problems.size(), 2u);
    for (const auto& p : s.problems) EXPECT_NE(p.find("not a regular file"), std::string::npos) << p;
  }
  test::TempDir dir;
  const auto file = dir.path() / EventLog::kFileName;
  std::ofstream(file, std::ios::binary) << EventLog::Line("2026-01-02 10:00:00.000", "analytics", "Win", {}) << "\n";
  std::filesystem::resize_file(file, EventSummary::kMaxSummaryBytes + 4096);  // zeros after the line
  const EventSummary s = SummariseEvents(dir.path());
  EXPECT_EQ(s.events, 1);
  ASSERT_EQ(s.problems.size(), 1u);
  EXPECT_NE(s.problems[0].find("only the first"), std::string::npos) << s.problems[0];
}

TEST(EventSummary, CountsByNameAcrossBothFilesWithFirstAndLastTime) {
  test::TempDir dir;
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // summary reads it.
  std::ofstream(dir.path() / EventLog::kRotatedName)
      << EventLog::Line("2026-01-01 09:00:00.000", "analytics", "Win", {}) << "\n";
  std::ofstream(dir.path() / EventLog::kFileName)
      << EventLog::Line("2026-01-02 10:00:00.000", "analytics", "Win", {}) << "\n"
      << EventLog::Line("2026-01-02 11:00:00.000", "attribution", "level_win", {}) << "\n"
      << "{\"name\": \"torn";  // a line cut off by a crash
  const EventSummary s = SummariseEvents(dir.path());
  // One "Win" from each file plus one "level_win" make 3; the torn line counts under badLines
  // instead. The first time comes from the rotated file and the last from the current one.
  EXPECT_EQ(s.events, 3);
  EXPECT_EQ(s.counts.at("Win"), 2);
  EXPECT_EQ(s.counts.at("level_win"), 1);
  EXPECT_EQ(s.first, "2026-01-01 09:00:00.000");
  EXPECT_EQ(s.last, "2026-01-02 11:00:00.000");
  EXPECT_EQ(s.badLines, 1);
  const std::string text = EventSummaryText(s, dir.path());
  EXPECT_NE(text.find("Win 2"), std::string::npos);
  EXPECT_NE(text.find("unreadable lines: 1"), std::string::npos);
}

}  // namespace
}  // namespace tb
