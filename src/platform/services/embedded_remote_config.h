#pragma once
// EmbeddedRemoteConfig: the remote-configuration service that runs inside the game.
//
// Without an address it reads "remote_config.json" from the data folder (a JSON object of
// key to value; numbers, booleans and texts); no file means the fetch fails and the in-app
// defaults stay. With an address (the "remoteConfigUrl" setting) it fetches the same JSON
// over HTTP on a worker thread, keeps the values it read in "remote_config_cache.json" in the
// data folder and serves that copy while it is younger than the age a fetch accepts.

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/remote_config_service.h"

namespace tb {

class MainThreadQueue;

struct EmbeddedRemoteConfigDef {
  std::filesystem::path dataFolder;  // empty: no local file and no cache
  std::string url;  // empty: the local file only
  double timeoutSeconds = 10;
  size_t maxBytes = 256 * 1024;
  MainThreadQueue* queue = nullptr;  // null: MainThreadQueue::Instance()
  // Unix time in seconds for the cache's age; null: the system clock.
  std::function<int64_t()> nowUnixSeconds;
};

class EmbeddedRemoteConfig final : public RemoteConfigService {
 public:
  static constexpr std::string_view kLocalFile = "remote_config.json";
  static constexpr std::string_view kCacheFile = "remote_config_cache.json";

  explicit EmbeddedRemoteConfig(EmbeddedRemoteConfigDef def);
  // Cancels a transfer in flight and waits for its thread; its completion never runs.
  ~EmbeddedRemoteConfig() override;

  void SetDefaultsAsync(const std::map<std::string, RemoteDefault>& defaults,
                        std::function<void()> done = {}) override;
  void FetchAsync(TimeSpan maxCacheAge, std::function<void()> done) override;
  FetchStatus lastFetchStatus() const override { return status_; }
  void ActivateAsync(std::function<void(bool changed)> done) override;
  const Keys& keys() const override { return keys_; }
  std::string GetValue(std::string_view key) const override;

  // Parses a JSON object of values into texts; false and a reason when it is not one. Keys
  // whose value is not a number, boolean or text are left out and named in `skipped`.
  static bool ParseValues(std::string_view json, std::map<std::string, std::string, std::less<>>& out,
                          std::string& error, std::vector<std::string>* skipped = nullptr);

  using Values = std::map<std::string, std::string, std::less<>>;
  // The cache file's text: the address, the time of the fetch and the values as read (texts
  // only, so nothing of the reply's own shape is kept).
  static std::string CacheText(std::string_view url, int64_t fetchedAt, const Values& values);
  // Reads a cache file's text back; false when it is not one.
  static bool ReadCache(std::string_view text, std::string& url, int64_t& fetchedAt, Values& values);

 private:
  struct Result {
    bool ok = false;
    Values values;
    std::string error;
    bool nothingToFetch = false;  // no server and no local file: the built-in values hold
    std::vector<std::string> skipped;
  };

  void Post(std::function<void()> callback);
  void FetchLocalFile();
  bool ServeFromCache(TimeSpan maxCacheAge);
  void StartHttpFetch();
  // Main thread: applies a finished fetch and runs the waiting callbacks.
  void Finish(Result result, bool fromNetwork);
  void WriteCache(const Values& values);
  void RebuildKeys();
  int64_t Now() const;

  EmbeddedRemoteConfigDef def_;
  MainThreadQueue* queue_;
  Values defaults_;
  Values fetched_;
  Values active_;
  bool hasFetched_ = false;
  Keys keys_;
  FetchStatus status_ = FetchStatus::Pending;
  bool fetching_ = false;
  std::vector<std::function<void()>> waiting_;
  std::thread worker_;
  std::atomic<bool> cancel_{false};
  // Callbacks posted to the queue hold this weakly, so they do nothing once we are gone.
  std::shared_ptr<EmbeddedRemoteConfig*> self_;
};

}  // namespace tb
