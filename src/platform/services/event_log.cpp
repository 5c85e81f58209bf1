#include "platform/services/event_log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace tb {
namespace {

std::string Errno() { return std::strerror(errno); }

// A descriptor that closes itself.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void Reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  // Closes now and says whether the last writes reached the file.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Opens `path` only when it is a regular file (following links), never blocking: a FIFO
// without a reader fails at once, one with a reader or a device is refused after the open.
// `size` is the file's size; -1 with `why` on failure.
int OpenRegular(const std::filesystem::path& path, int flags, uintmax_t& size, std::string& why) {
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = Errno();
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
    ::close(fd);
    return -1;
  }
  // Blocking again for the writes themselves; a regular file never waits long.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  size = static_cast<uintmax_t>(st.st_size);
  return fd;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

EventLog::EventLog(std::filesystem::path folder, bool optOut, uintmax_t maxBytes) : maxBytes_(maxBytes) {
  if (folder.empty() || optOut) return;
  path_ = folder / kFileName;
  // Lines and batches with their room made now: the usual event then allocates nothing.
  spare_.resize(kSpareLines);
  for (std::string& line : spare_) line.reserve(kLineRoom);
  queued_.reserve(kSpareLines);
  text_.reserve(kSpareLines * (kLineRoom + 1) + 1);
  worker_ = std::thread([this] { Run(); });
}

EventLog::~EventLog() {
  if (!worker_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  worker_.join();
  ReportFailure();
}

namespace {

// The library's own form of a line: the reference, and the way for what the short form
// leaves to it (text that is not UTF-8, numbers, a key given twice).
std::string LibraryLine(std::string_view time, std::string_view service, std::string_view name,
                        const EventParams& params) {
  nlohmann::ordered_json p = nlohmann::ordered_json::object();
  for (const auto& [key, value] : params) {
    if (const auto* text = std::get_if<std::string>(&value))
      p[key] = *text;
    else
      p[key] = std::get<double>(value);
  }
  nlohmann::ordered_json line = {{"time", time}, {"service", service}, {"name", name}, {"params", std::move(p)}};
  // Replace, not throw, on text that is not UTF-8: an odd name must never cost the event.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool ValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t n = 0;
    uint32_t cp = 0;
    if ((c & 0xE0) == 0xC0) n = 1, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0) n = 2, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0) n = 3, cp = c & 0x07;
    else return false;
    if (i + n >= text.size()) return false;
    for (size_t k = 1; k <= n; ++k) {
      const auto d = static_cast<unsigned char>(text[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates and code points past the last are not UTF-8.
    static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n + 1;
  }
  return true;
}

// Appends `text` as a JSON string, escaped as the library escapes it (UTF-8 kept as it is).
void AppendQuoted(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (ch) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

}  // namespace

std::string EventLog::Line(std::string_view time, std::string_view service, std::string_view name,
                           const EventParams& params) {
  std::string line;
  AppendLine(line, time, service, name, params);
  return line;
}

void EventLog::AppendLine(std::string& out, std::string_view time, std::string_view service, std::string_view name,
                          const EventParams& params) {
  // The usual event (text parameters, each key once) is written straight into `out`, which
  // keeps its room from line to line; anything else is left to the library.
  bool plain = ValidUtf8(time) && ValidUtf8(service) && ValidUtf8(name);
  for (size_t i = 0; plain && i < params.size(); ++i) {
    const auto* text = std::get_if<std::string>(&params[i].second);
    plain = text && ValidUtf8(*text) && ValidUtf8(params[i].first);
    for (size_t j = 0; plain && j < i; ++j) plain = params[j].first != params[i].first;
  }
  if (!plain) {
    out = LibraryLine(time, service, name, params);
    return;
  }
  out.clear();
  out += "{\"time\":";
  AppendQuoted(out, time);
  out += ",\"service\":";
  AppendQuoted(out, service);
  out += ",\"name\":";
  AppendQuoted(out, name);
  out += ",\"params\":{";
  for (size_t i = 0; i < params.size(); ++i) {
    if (i) out += ',';
    AppendQuoted(out, params[i].first);
    out += ':';
    AppendQuoted(out, std::get<std::string>(params[i].second));
  }
  out += "}}";
}

void EventLog::Append(std::string_view time, std::string_view service, std::string_view name,
                      const EventParams& params) {
  if (!writing()) return;
  // A line the worker has written comes back with its room: an event costs no new text.
  std::string line;
  {
    std::lock_guard lock(mutex_);
    if (!spare_.empty()) {
      line = std::move(spare_.back());
      spare_.pop_back();
    }
  }
  AppendLine(line, time, service, name, params);
  {
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(line));
    ++appended_;
  }
  wake_.notify_one();
  ReportFailure();
}

void EventLog::Flush() {
  if (!writing()) return;
  {
    std::unique_lock lock(mutex_);
    const uint64_t target = appended_;
    drained_.wait(lock, [&] { return written_ >= target; });
  }
  ReportFailure();
}

uint64_t EventLog::dropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

void EventLog::ReportFailure() {
  std::string line;
  {
    std::lock_guard lock(mutex_);
    line.swap(failure_);
  }
  if (!line.empty()) Log::Error(line);
}

void EventLog::Run() {
  std::vector<std::string> batch;
  batch.reserve(kSpareLines);  // swapped with the queue, so both keep room
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stop_ || !queued_.empty(); });
      if (queued_.empty() && stop_) return;
      batch.swap(queued_);
    }
    std::string why;
    const bool ok = WriteBatch(batch, why);
    {
      std::lock_guard lock(mutex_);
      written_ += batch.size();
      for (std::string& line : batch)
        if (spare_.size() < kSpareLines) spare_.push_back(std::move(line));
      if (!ok) {
        dropped_ += batch.size();
        // Once a run: a full disk would otherwise say so on every batch.
        if (!failed_) failure_ = "EventLog: " + why + "; events are dropped until it works again";
        failed_ = true;
      }
    }
    batch.clear();
    drained_.notify_all();
  }
}

bool EventLog::WriteBatch(const std::vector<std::string>& lines, std::string& why) {
  // Read too: the last byte tells whether a torn line needs ending.
  const int flags = O_RDWR | O_APPEND | O_CREAT;
  uintmax_t size = 0;
  Fd fd(OpenRegular(path_, flags, size, why));
  if (fd.get() < 0) {
    why = "cannot write " + path_.string() + " (" + why + ")";
    return false;
  }
  if (size >= maxBytes_) {
    fd.Close();
    std::error_code ec;
    std::filesystem::rename(path_, path_.parent_path() / kRotatedName, ec);
    if (ec) {
      // Keep the cap: the file stays as it is and new events wait for a rotation that works.
      why = "cannot rotate " + path_.string() + " (" + ec.message() + ")";
      return false;
    }
    fd.Reset(OpenRegular(path_, flags, size, why));
    if (fd.get() < 0) {
      why = "cannot write " + path_.string() + " (" + why + ")";
      return false;
    }
  }
  std::string& text = text_;  // the worker's own, kept from batch to batch
  text.clear();
  // A run that died mid-line left no newline: end that line, or it swallows the first event.
  if (size > 0) {
    char last = '\n';
    if (::pread(fd.get(), &last, 1, static_cast<off_t>(size - 1)) == 1 && last != '\n') text += '\n';
  }
  for (const std::string& line : lines) {
    text += line;
    text += '\n';
  }
  if (!WriteAll(fd.get(), text) || !fd.Close()) {
    why = "cannot write " + path_.string() + " (" + Errno() + ")";
    return false;
  }
  return true;
}

EventSummary SummariseEvents(const std::filesystem::path& folder) {
  EventSummary summary;
  auto count = [&](std::string_view text) {
    if (text.empty()) return;
    nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
    if (!line.is_object() || !line.contains("name") || !line["name"].is_string() || !line.contains("time") ||
        !line["time"].is_string()) {
      ++summary.badLines;
      return;
    }
    const std::string time = line["time"].get<std::string>();
    ++summary.counts[line["name"].get<std::string>()];
    ++summary.events;
    // Times are "yyyy-MM-dd HH:mm:ss.fff", so text order is time order.
    if (summary.first.empty() || time < summary.first) summary.first = time;
    if (summary.last.empty() || time > summary.last) summary.last = time;
  };
  for (std::string_view name : {EventLog::kRotatedName, EventLog::kFileName}) {
    const std::filesystem::path file = folder / name;
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) continue;  // none written yet
    uintmax_t size = 0;
    std::string why;
    Fd fd(OpenRegular(file, O_RDONLY, size, why));
    if (fd.get() < 0) {
      summary.problems.push_back(file.string() + ": not read (" + why + ")");
      continue;
    }
    // Bounded whatever the file claims or does: a link to a huge or growing file.
    const uintmax_t limit = EventSummary::kMaxSummaryBytes;
    std::string text;
    char buffer[64 * 1024];
    bool cut = false;
    for (;;) {
      const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        summary.problems.push_back(file.string() + ": read failed (" + Errno() + ")");
        break;
      }
      if (n == 0) break;
      const size_t room = static_cast<size_t>(limit - text.size());
      text.append(buffer, std::min(static_cast<size_t>(n), room));
      if (static_cast<size_t>(n) > room) {
        cut = true;
        break;
      }
    }
    if (cut) {
      summary.problems.push_back(file.string() + ": only the first " + std::to_string(limit / (1024 * 1024)) +
                                 " MiB read");
      text.resize(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n'));  // no half line
    }
    std::string_view rest = text;
    while (!rest.empty()) {
      const size_t end = rest.find('\n');
      count(rest.substr(0, end));
      if (end == std::string_view::npos) break;
      rest.remove_prefix(end + 1);
    }
  }
  return summary;
}

std::string EventSummaryText(const EventSummary& summary, const std::filesystem::path& folder) {
  std::string out = "events: " + std::to_string(summary.events) + " in " + (folder / EventLog::kFileName).string() + "\n";
  if (summary.events > 0) {
    out += "first: " + summary.first + "\n";
    out += "last: " + summary.last + "\n";
  }
  for (const auto& [name, count] : summary.counts) out += "  " + name + " " + std::to_string(count) + "\n";
  if (summary.badLines > 0) out += "unreadable lines: " + std::to_string(summary.badLines) + "\n";
  return out;
}

}  // namespace tb
