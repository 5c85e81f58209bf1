#pragma once
// EventLog: the local analytics and attribution sink. Each event is one JSON line
// {"time", "service", "name", "params"} appended to "events.jsonl" in the data folder by a
// worker thread, so a frame never waits on the disk. When the file passes `maxBytes` it is
// renamed to "events.1.jsonl" (replacing the older one) and a fresh file begins; when that
// rename fails, new events are dropped rather than letting the file grow. Only a regular
// file is written, opened without blocking (a FIFO or device in its place is refused, not
// waited on), and a line torn by a crash is ended before the next one. A failure is
// reported once per run, by the next Append or Flush on the caller's thread. With the
// player's opt-out nothing is written at all.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

namespace tb {

// A parameter value: text, or a number where the event carries one (ad revenue).
using EventValue = std::variant<std::string, double>;
using EventParams = std::vector<std::pair<std::string, EventValue>>;

class EventLog {
 public:
  static constexpr std::string_view kFileName = "events.jsonl";
  static constexpr std::string_view kRotatedName = "events.1.jsonl";
  static constexpr uintmax_t kDefaultMaxBytes = 4u * 1024 * 1024;

  // An empty folder or `optOut` writes nothing.
  EventLog(std::filesystem::path folder, bool optOut, uintmax_t maxBytes = kDefaultMaxBytes);
  // Writes what is queued, then stops the worker.
  ~EventLog();
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  // Any thread; never blocks on the disk. `time` is the local time of the event.
  void Append(std::string_view time, std::string_view service, std::string_view name, const EventParams& params);
  // Waits until everything appended so far is on disk or dropped (tests, shutdown).
  void Flush();
  // Events dropped because the file could not be written or was full and could not rotate.
  uint64_t dropped() const;

  bool writing() const { return !path_.empty(); }
  const std::filesystem::path& path() const { return path_; }
  // One event's line, without the newline.
  static std::string Line(std::string_view time, std::string_view service, std::string_view name,
                          const EventParams& params);
  // The same into `out`, replacing what it held.
  static void AppendLine(std::string& out, std::string_view time, std::string_view service, std::string_view name,
                         const EventParams& params);

 private:
  void Run();
  // False with `why` when the batch could not be written (it is then dropped).
  bool WriteBatch(const std::vector<std::string>& lines, std::string& why);
  // The first failure of the run, logged on the caller's thread (Log is not for workers).
  void ReportFailure();

  std::filesystem::path path_;
  uintmax_t maxBytes_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, drained_;
  std::vector<std::string> queued_;
  static constexpr size_t kSpareLines = 16;
  static constexpr size_t kLineRoom = 512;
  std::vector<std::string> spare_;  // written lines, kept for their room
  std::string text_;                // the worker's batch
  uint64_t appended_ = 0, written_ = 0, dropped_ = 0;
  std::string failure_;      // the first failure, until reported
  bool failed_ = false;      // a failure was seen this run (reported at most once)
  bool stop_ = false;
  std::thread worker_;
};

// What `tilebrawl --events` prints: event counts by name and the first and last time, over
// the rotated file and the current one. Reads only regular files, without blocking, and at
// most kMaxSummaryBytes of each.
struct EventSummary {
  static constexpr uintmax_t kMaxSummaryBytes = 4 * EventLog::kDefaultMaxBytes;
  std::map<std::string, int> counts;
  std::string first, last;
  int events = 0;
  int badLines = 0;  // lines that are not an event (a torn last line after a crash)
  // Files that could not be read, or only in part: one line each, naming the file.
  std::vector<std::string> problems;
};
EventSummary SummariseEvents(const std::filesystem::path& folder);
std::string EventSummaryText(const EventSummary& summary, const std::filesystem::path& folder);

}  // namespace tb
