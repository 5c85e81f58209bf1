/*
 * Sends a log line to the console and then to the registered sinks, and lets a scoped object
 * record what passes. The per-level functions all go through Write, which works on one
 * process-wide state: the console switches, the sink list and a re-entry flag. LogCapture is
 * itself a sink that lives as long as the object, and it puts the console switch back when it
 * ends.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace tb {
namespace {

struct SinkEntry {
  int id;
  LogLevel least;
  Log::Sink sink;
};

struct LogState {
  std::vector<SinkEntry> sinks;
  int nextId = 1;
  bool console = true;
  bool verbose = false;
  bool writing = false;  // a sink that logs must not recurse forever
};

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "Debug: ";
    case LogLevel::Info: return "";
    case LogLevel::Notice: return "";
    case LogLevel::Error: return "Error: ";
    case LogLevel::Exception: return "Exception: ";
  }
  return "";
}

}  // namespace

void Log::Debug(std::string_view line) { Write(LogLevel::Debug, line); }
void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Notice(std::string_view line) { Write(LogLevel::Notice, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }
void Log::Exception(std::string_view line) { Write(LogLevel::Exception, line); }

void Log::Write(LogLevel level, std::string_view line) {
  auto& s = State();
  if (s.console && (level != LogLevel::Debug || s.verbose)) {
    FILE* out = level == LogLevel::Info ? stdout : stderr;
    // The view need not end in a null, so its length is passed as the precision.
    std::fprintf(out, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
    if (level != LogLevel::Info) std::fflush(out);
  }
  // A line logged from inside a sink still reaches the console above, but no sink.
  if (s.writing) return;
  s.writing = true;
  // Index loop: a sink may add or remove sinks.
  for (size_t i = 0; i < s.sinks.size(); ++i) {
    // Relies on the declared order of LogLevel: with least = Error, only Error and Exception pass.
    if (level < s.sinks[i].least) continue;
    // Called through a copy, since a sink that adds or removes sinks can move or destroy the
    // stored one.
    auto sink = s.sinks[i].sink;
    sink(level, line);
  }
  s.writing = false;
}

int Log::AddSink(Sink sink, LogLevel least) {
  auto& s = State();
  int id = s.nextId++;
  s.sinks.push_back({id, least, std::move(sink)});
  return id;
}

void Log::RemoveSink(int id) {
  auto& sinks = State().sinks;
  std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Log::SetConsoleEnabled(bool enabled) { State().console = enabled; }
bool Log::ConsoleEnabled() { return State().console; }
void Log::SetVerbose(bool verbose) { State().verbose = verbose; }
bool Log::Verbose() { return State().verbose; }
// The console test must stay the same as the one in Write, or callers would skip lines that would
// have been printed.
bool Log::Wants(LogLevel level) {
  const auto& s = State();
  if (s.console && (level != LogLevel::Debug || s.verbose)) return true;
  for (const SinkEntry& e : s.sinks)
    if (level >= e.least) return true;
  return false;
}

// The old console setting is read before the body changes it.
LogCapture::LogCapture(bool silenceConsole) : consoleWas_(Log::ConsoleEnabled()) {
  if (silenceConsole) Log::SetConsoleEnabled(false);
  sinkId_ = Log::AddSink([this](LogLevel level, std::string_view line) {
    // The view is only good during the call, so the text is copied.
    lines_.push_back({level, std::string(line)});
  });
}

LogCapture::~LogCapture() {
  Log::RemoveSink(sinkId_);
  Log::SetConsoleEnabled(consoleWas_);
}

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const auto& l : lines_) n += l.level == level;
  return n;
}

int LogCapture::CountContaining(std::string_view part) const {
  int n = 0;
  // Adds one per matching line, however often the part occurs in it.
  for (const auto& l : lines_) n += l.text.find(part) != std::string::npos;
  return n;
}

}  // namespace tb
