#pragma once
// The analytics and attribution services as the game sees them, the device's network
// reachability, and the local implementations that write to an EventLog.
//
// Analytics: a dependency check that answers on the main thread, then named events with
// named parameters. Attribution: named events with text values.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/services/event_log.h"

namespace tb {

class MainThreadQueue;

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };
std::string_view DependencyStatusName(DependencyStatus status);

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  // Asynchronous; `done` runs on the main thread.
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
  virtual void LogEvent(std::string_view name, const EventParams& params) = 0;
};

class AttributionService {
 public:
  virtual ~AttributionService() = default;
  virtual void TrackEvent(std::string_view name, const std::map<std::string, std::string>& values) = 0;
};

// Whether the device has some network (mobile data or local network). Here a setting
// ("networkReachable", on by default): the game reaches nothing outside, so the player or a
// test decides.
class Reachability {
 public:
  static bool Reachable() { return reachable_; }
  static void SetReachable(bool reachable) { reachable_ = reachable; }

 private:
  static inline bool reachable_ = true;
};

// Room for an event's time stamp.
inline constexpr size_t kEventTimeRoom = 32;

// Analytics into the event log ("analytics" lines). The dependency check answers Available
// through the main-thread queue on the next frame, never during the call.
class LocalAnalytics final : public AnalyticsService {
 public:
  // `log` may be null (nothing written); `queue` null: MainThreadQueue::Instance().
  explicit LocalAnalytics(EventLog* log, MainThreadQueue* queue = nullptr);
  ~LocalAnalytics() override;
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
  void LogEvent(std::string_view name, const EventParams& params) override;

 private:
  EventLog* log_;
  MainThreadQueue* queue_;
  std::shared_ptr<bool> alive_;
  std::string time_;  // the stamp's room, kept from event to event
};

class LocalAttribution final : public AttributionService {
 public:
  explicit LocalAttribution(EventLog* log) : log_(log) { time_.reserve(kEventTimeRoom); }
  void TrackEvent(std::string_view name, const std::map<std::string, std::string>& values) override;

 private:
  EventLog* log_;
  std::string time_;
};

// The local time an event is stamped with ("yyyy-MM-dd HH:mm:ss.fff"), from the machine's clock.
std::string EventTimeNow();
// The same into `out`, keeping its room.
void EventTimeNow(std::string& out);

}  // namespace tb
