#pragma once
// RemoteConfigService: the remote-configuration service as the game sees it. Values are
// texts by key: registered in-app defaults, overridden by fetched server values once those
// are activated. Fetches and activations finish asynchronously; their completion callbacks
// run on the main thread (through MainThreadQueue). Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/date_time.h"

namespace tb {

enum class FetchStatus { Success, Failure, Pending };
std::string_view FetchStatusName(FetchStatus status);

// An in-app default as registered; the service keeps it as text ("15", "true", "1.5").
using RemoteDefault = std::variant<int64_t, double, bool, std::string>;
std::string RemoteDefaultText(const RemoteDefault& value);

class RemoteConfigService {
 public:
  using Keys = std::set<std::string, std::less<>>;
  virtual ~RemoteConfigService() = default;

  // Registers the in-app defaults (replacing earlier ones); `done`, when given, runs on the
  // main thread once they apply.
  virtual void SetDefaultsAsync(const std::map<std::string, RemoteDefault>& defaults,
                                std::function<void()> done = {}) = 0;
  // Fetches the server values, content with cached ones younger than `maxCacheAge`. `done`
  // runs on the main thread when the fetch has finished; lastFetchStatus() tells how.
  virtual void FetchAsync(TimeSpan maxCacheAge, std::function<void()> done) = 0;
  // Pending before the first fetch has finished and while one runs.
  virtual FetchStatus lastFetchStatus() const = 0;
  // Makes the last fetched values the active ones; `done(changed)` runs on the main thread.
  virtual void ActivateAsync(std::function<void(bool changed)> done) = 0;
  // Every key with a value: registered defaults and active fetched values.
  virtual const Keys& keys() const = 0;
  // The active fetched value, else the default, else "".
  virtual std::string GetValue(std::string_view key) const = 0;
};

}  // namespace tb
