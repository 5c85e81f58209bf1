#pragma once
// Log: plain text lines at three levels. Sinks receive every line; the console sink is on
// by default. A crash reporter adds a sink to receive error and exception lines.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

enum class LogLevel { Info, Error, Exception };

class Log {
 public:
  using Sink = std::function<void(LogLevel level, std::string_view line)>;

  static void Info(std::string_view line);
  static void Error(std::string_view line);
  static void Exception(std::string_view line);
  static void Write(LogLevel level, std::string_view line);

  // Returns an id for RemoveSink. Sinks are called in the order they were added.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // The console sink writes info lines to stdout and the rest to stderr.
  static void SetConsoleEnabled(bool enabled);
  static bool ConsoleEnabled();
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
