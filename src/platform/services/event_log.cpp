/*
 * Queues events as JSON lines for one worker thread and reads the files back into a summary.
 * Append formats on the caller's thread and pushes under mutex_; Run swaps the whole queue out and
 * writes it with the lock released. The counters appended_ and written_ let Flush wait for a given
 * point in the queue. The two summary functions need only the folder, not a running log.
 */
#include "platform/services/event_log.h"

#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace tb {

// An empty path_ is the "off" state that writing() tests. The thread starts last because Run uses
// path_ and the lock.
EventLog::EventLog(std::filesystem::path folder, bool optOut, uintmax_t maxBytes) : maxBytes_(maxBytes) {
  if (folder.empty() || optOut) return;
  path_ = folder / kFileName;
  worker_ = std::thread([this] { Run(); });
}

EventLog::~EventLog() {
  if (!worker_.joinable()) return;
  {
    // Set under the lock, so the worker cannot miss the change between testing its condition and
    // going to sleep.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  worker_.join();
}

std::string EventLog::Line(std::string_view time, std::string_view service, std::string_view name,
                           const EventParams& params) {
  nlohmann::ordered_json p = nlohmann::ordered_json::object();
  for (const auto& [key, value] : params) {
    if (const auto* text = std::get_if<std::string>(&value))
      p[key] = *text;
    else
      p[key] = std::get<double>(value);
  }
  // A dump with indent -1 stays on one line and escapes newlines inside texts, so one event is
  // exactly one line of the file.
  nlohmann::ordered_json line = {{"time", time}, {"service", service}, {"name", name}, {"params", std::move(p)}};
  // Replace, not throw, on text that is not UTF-8: an odd name must never cost the event.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void EventLog::Append(std::string_view time, std::string_view service, std::string_view name,
                      const EventParams& params) {
  if (!writing()) return;
  std::string line = Line(time, service, name, params);
  {
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(line));
    ++appended_;
  }
  wake_.notify_one();
}

void EventLog::Flush() {
  if (!writing()) return;
  std::unique_lock lock(mutex_);
  // Taken once: with 5 appended and 3 written this waits for 5, even if a sixth arrives meanwhile.
  const uint64_t target = appended_;
  drained_.wait(lock, [&] { return written_ >= target; });
}

void EventLog::Run() {
  std::vector<std::string> batch;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stop_ || !queued_.empty(); });
      // Stops only on an empty queue, so events queued before the destructor ran are still
      // written.
      if (queued_.empty() && stop_) return;
      batch.swap(queued_);
    }
    WriteBatch(batch);
    {
      std::lock_guard lock(mutex_);
      // Counts the batch even when its write failed, so Flush does not wait forever on a bad disk.
      written_ += batch.size();
    }
    batch.clear();
    drained_.notify_all();
  }
}

void EventLog::WriteBatch(const std::vector<std::string>& lines) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path_, ec);
  // Checked once per batch, before writing: a file one byte under the limit still takes the whole
  // batch, and the next batch rotates it. A missing file sets ec and skips this.
  if (!ec && size >= maxBytes_) {
    std::filesystem::rename(path_, path_.parent_path() / kRotatedName, ec);
    if (ec) Log::Error("EventLog: cannot rotate " + path_.string() + ": " + ec.message());
  }
  std::ofstream out(path_, std::ios::app | std::ios::binary);
  for (const std::string& line : lines) out << line << '\n';
  out.flush();
  if (!out) Log::Error("EventLog: cannot write " + path_.string());
}

EventSummary SummariseEvents(const std::filesystem::path& folder) {
  EventSummary summary;
  for (std::string_view name : {EventLog::kRotatedName, EventLog::kFileName}) {
    std::ifstream in(folder / name, std::ios::binary);
    std::string text;
    while (std::getline(in, text)) {
      if (text.empty()) continue;
      // With exceptions off, bad text gives a discarded value, which fails is_object() below.
      nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
      if (!line.is_object() || !line.contains("name") || !line["name"].is_string() || !line.contains("time") ||
          !line["time"].is_string()) {
        ++summary.badLines;
        continue;
      }
      const std::string time = line["time"].get<std::string>();
      ++summary.counts[line["name"].get<std::string>()];
      ++summary.events;
      // Times are "yyyy-MM-dd HH:mm:ss.fff", so text order is time order.
      if (summary.first.empty() || time < summary.first) summary.first = time;
      if (summary.last.empty() || time > summary.last) summary.last = time;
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
