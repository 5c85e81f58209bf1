/*
 * Test doubles that store calls instead of sending them, in call order, for later inspection. The
 * dependency check stays pending until the test calls Answer, so code can be observed both before
 * and after the reply.
 */
#pragma once
// Analytics and attribution clients that keep what they were sent, and a dependency check
// that answers when the test says.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/services/analytics_service.h"

namespace tb::test {

struct SentEvent {
  std::string name;
  EventParams params;
  // The parameter's text ("" when absent or a number).
  std::string Param(const std::string& key) const {
    for (const auto& [k, v] : params)
      if (k == key) return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : "";
    return "";
  }
  // Tells a missing key from a numeric or empty value, for which Param also gives "".
  bool Has(const std::string& key) const {
    for (const auto& [k, v] : params)
      if (k == key) return true;
    return false;
  }
};

class RecordingAnalytics final : public AnalyticsService {
 public:
  std::vector<SentEvent> events;
  // Holds one callback; a second check before Answer replaces the first.
  std::function<void(DependencyStatus)> pendingCheck;
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override {
    pendingCheck = std::move(done);
  }
  void Answer(DependencyStatus status) {
    auto done = std::move(pendingCheck);
    // Cleared before the call, so a callback that starts another check keeps its new pending
    // entry.
    pendingCheck = nullptr;
    if (done) done(status);
  }
  void LogEvent(std::string_view name, const EventParams& params) override {
    events.push_back({std::string(name), params});
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.name);
    return out;
  }
  // First match or null; the pointer goes stale once LogEvent grows the vector.
  const SentEvent* Find(const std::string& name) const {
    for (const auto& e : events)
      if (e.name == name) return &e;
    return nullptr;
  }
};

class RecordingAttribution final : public AttributionService {
 public:
  std::vector<std::pair<std::string, std::map<std::string, std::string>>> events;
  void TrackEvent(std::string_view name, const std::map<std::string, std::string>& values) override {
    events.emplace_back(std::string(name), values);
  }
};

}  // namespace tb::test
