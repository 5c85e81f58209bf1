#pragma once
// Log: plain text lines at five levels. Sinks receive every line; the console sink is on by
// default. A crash reporter adds a sink to receive error and exception lines.
//
// Levels by who reads them: Debug is the game's own trace (the console shows it only when
// verbose); Info is what a run reports (screenshots written, match lines) and the only level
// on stdout; Notice is a one-line remark a user needs ("playing silently"); Error and
// Exception are faults. Everything but Info goes to stderr.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

enum class LogLevel { Debug, Info, Notice, Error, Exception };

class Log {
 public:
  using Sink = std::function<void(LogLevel level, std::string_view line)>;

  static void Debug(std::string_view line);
  static void Info(std::string_view line);
  static void Notice(std::string_view line);
  static void Error(std::string_view line);
  static void Exception(std::string_view line);
  static void Write(LogLevel level, std::string_view line);

  // Returns an id for RemoveSink. Sinks are called in the order they were added, with the
  // lines from `least` up: a sink that reads only faults keeps trace lines from being built.
  static int AddSink(Sink sink, LogLevel least = LogLevel::Debug);
  static void RemoveSink(int id);
  // The console sink writes info lines to stdout and the rest to stderr; debug lines only
  // while verbose (off by default).
  static void SetConsoleEnabled(bool enabled);
  static bool ConsoleEnabled();
  static void SetVerbose(bool verbose);
  static bool Verbose();
  // Whether a line of `level` would reach anyone (the console or a sink): trace lines built
  // in the middle of a match are only built when they are read.
  static bool Wants(LogLevel level);
};

// Captures lines while alive; for tests and tools that check what was logged.
class LogCapture {
 public:
  explicit LogCapture(bool silenceConsole = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    LogLevel level;
    std::string text;
  };
  const std::vector<Line>& lines() const { return lines_; }
  int Count(LogLevel level) const;
  // Lines of any level whose text contains `part`.
  int CountContaining(std::string_view part) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  int sinkId_ = 0;
  bool consoleWas_ = true;
};

}  // namespace tb
