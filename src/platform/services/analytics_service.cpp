#include "platform/services/analytics_service.h"

#include <memory>
#include <utility>

#include "platform/core/date_time.h"
#include "platform/services/main_thread_queue.h"

namespace tb {

std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

// The machine's clock, not the game's: a headless run's simulated clock starts at the same
// moment every run, and the events file is about when things really happened.
std::string EventTimeNow() {
  std::string out;
  EventTimeNow(out);
  return out;
}

void EventTimeNow(std::string& out) { SystemClock().Now().FormatInto(out, "yyyy-MM-dd HH:mm:ss.fff"); }

LocalAnalytics::LocalAnalytics(EventLog* log, MainThreadQueue* queue)
    : log_(log), queue_(queue ? queue : &MainThreadQueue::Instance()), alive_(std::make_shared<bool>(true)) {
  time_.reserve(kEventTimeRoom);
}

LocalAnalytics::~LocalAnalytics() { *alive_ = false; }

void LocalAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  // Nothing to fix locally; the answer still comes back through the queue, a frame later.
  std::weak_ptr<bool> alive = alive_;
  queue_->Post([alive, done = std::move(done)] {
    auto held = alive.lock();
    if (held && *held && done) done(DependencyStatus::Available);
  });
}

void LocalAnalytics::LogEvent(std::string_view name, const EventParams& params) {
  if (!log_) return;
  EventTimeNow(time_);
  log_->Append(time_, "analytics", name, params);
}

void LocalAttribution::TrackEvent(std::string_view name, const std::map<std::string, std::string>& values) {
  if (!log_) return;
  EventParams params;
  for (const auto& [key, value] : values) params.emplace_back(key, value);
  EventTimeNow(time_);
  log_->Append(time_, "attribution", name, params);
}

}  // namespace tb
