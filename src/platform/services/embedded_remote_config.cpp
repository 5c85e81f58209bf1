/*
 * Serves settings as text from an activated set backed by defaults, while newly fetched values
 * wait apart until ActivateAsync copies them over. A fetch reads a local file when no address is
 * set, and otherwise a fresh enough cache or the network on a worker thread; each route ends in
 * Finish, posted through the queue. The worker never touches the value maps, so the queue should
 * run on the thread that uses and destroys this object.
 */
#include "platform/services/embedded_remote_config.h"

#include <chrono>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "platform/core/log.h"
#include "platform/services/http_client.h"
#include "platform/services/main_thread_queue.h"

namespace tb {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// An empty file sets the fail bit on `text`, not on `in`, so it counts as read; the JSON parse
// then rejects it.
bool ReadFile(const fs::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  out = text.str();
  return static_cast<bool>(in) || in.eof();
}

}  // namespace

// self_ is the sign of life for posted callbacks: they hold it weakly and do nothing once it is
// gone, since the queue may outlive this object.
EmbeddedRemoteConfig::EmbeddedRemoteConfig(EmbeddedRemoteConfigDef def)
    : def_(std::move(def)),
      queue_(def_.queue ? def_.queue : &MainThreadQueue::Instance()),
      self_(std::make_shared<EmbeddedRemoteConfig*>(this)) {}

EmbeddedRemoteConfig::~EmbeddedRemoteConfig() {
  // The worker's request points at cancel_, so the thread must end before the members go; the flag
  // is raised first to ask the transfer to stop.
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
  self_.reset();
}

bool EmbeddedRemoteConfig::ParseValues(std::string_view json, Values& out, std::string& error,
                                       std::vector<std::string>* skipped) {
  Json doc = Json::parse(json, nullptr, false);
  if (doc.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  if (!doc.is_object()) {
    error = "not a JSON object of values";
    return false;
  }
  // Cleared only once the document is accepted, so a failed parse leaves the caller's values
  // alone.
  out.clear();
  // {"a": 5, "b": true, "c": [1]} gives a = "5" and b = "true", and lists c as skipped; a null is
  // skipped as well.
  for (const auto& [key, value] : doc.items()) {
    if (value.is_string()) {
      out[key] = value.get<std::string>();
    } else if (value.is_boolean()) {
      out[key] = value.get<bool>() ? "true" : "false";
    } else if (value.is_number()) {
      out[key] = value.dump();
    } else if (skipped) {
      skipped->push_back(key);
    }
  }
  return true;
}

void EmbeddedRemoteConfig::Post(std::function<void()> callback) {
  queue_->Post([weak = std::weak_ptr<EmbeddedRemoteConfig*>(self_), callback = std::move(callback)] {
    if (weak.lock()) callback();
  });
}

void EmbeddedRemoteConfig::SetDefaultsAsync(const std::map<std::string, RemoteDefault>& defaults,
                                            std::function<void()> done) {
  // Replaces the former defaults rather than merging with them. The new ones count at once; only
  // `done` waits for the queue.
  defaults_.clear();
  for (const auto& [key, value] : defaults) defaults_[key] = RemoteDefaultText(value);
  RebuildKeys();
  if (done) Post(std::move(done));
}

void EmbeddedRemoteConfig::FetchAsync(TimeSpan maxCacheAge, std::function<void()> done) {
  // Added before the check below, so a call that joins a running fetch is answered by it; its own
  // maxCacheAge then plays no part.
  if (done) waiting_.push_back(std::move(done));
  if (fetching_) return;  // the fetch in flight answers this call too
  fetching_ = true;
  status_ = FetchStatus::Pending;
  if (def_.url.empty()) {
    FetchLocalFile();
  } else if (!ServeFromCache(maxCacheAge)) {
    StartHttpFetch();
  }
}

void EmbeddedRemoteConfig::FetchLocalFile() {
  Result result;
  fs::path file = def_.dataFolder / kLocalFile;
  std::string text;
  std::error_code ec;
  if (def_.dataFolder.empty()) {
    result.error = "no server address and no data folder";
    result.nothingToFetch = true;
  } else if (!fs::exists(file, ec)) {
    result.error = "no server address and no " + std::string(kLocalFile);
    result.nothingToFetch = true;
  } else if (!ReadFile(file, text)) {
    result.error = "cannot read " + file.string();
  } else if (!ParseValues(text, result.values, result.error, &result.skipped)) {
    result.error = file.string() + ": " + result.error;
  } else {
    result.ok = true;
  }
  // Goes through the queue so that `done` is answered the same way on each route; false keeps the
  // local file's values out of the cache.
  Post([this, result = std::move(result)]() mutable { Finish(std::move(result), false); });
}

bool EmbeddedRemoteConfig::ServeFromCache(TimeSpan maxCacheAge) {
  if (def_.dataFolder.empty()) return false;
  std::string text;
  if (!ReadFile(def_.dataFolder / kCacheFile, text)) return false;
  std::string url;
  int64_t fetchedAt = 0;
  Result result;
  // A copy fetched from another address is of no use, so a changed url forces a new fetch.
  if (!ReadCache(text, url, fetchedAt, result.values) || url != def_.url) return false;
  int64_t age = Now() - fetchedAt;
  // A copy from the future (the clock was set back) is not trusted either.
  if (age < 0 || static_cast<double>(age) >= maxCacheAge.TotalSeconds()) return false;
  result.ok = true;
  // Passing false avoids rewriting the cache, which would stamp the old values with the present
  // time and keep them fresh forever.
  Post([this, result = std::move(result)]() mutable { Finish(std::move(result), false); });
  return true;
}

void EmbeddedRemoteConfig::StartHttpFetch() {
  // A finished thread stays joinable until joined, and assigning over a joinable std::thread
  // terminates the process.
  if (worker_.joinable()) worker_.join();  // the previous fetch has already reported
  cancel_ = false;
  HttpRequest request{def_.url, def_.timeoutSeconds, def_.maxBytes, &cancel_};
  worker_ = std::thread([request, queue = queue_, weak = std::weak_ptr<EmbeddedRemoteConfig*>(self_)] {
    HttpResponse response = HttpGet(request);
    Result result;
    if (!response.ok) {
      result.error = request.url + ": " + response.error;
    } else if (!ParseValues(response.body, result.values, result.error, &result.skipped)) {
      result.error = request.url + ": " + result.error;
    } else {
      result.ok = true;
    }
    // Posted on the captured queue, not through Post(), because the worker must not reach into
    // this object; the weak pointer is checked when the callback runs.
    queue->Post([weak, result = std::move(result)]() mutable {
      if (auto self = weak.lock()) (*self)->Finish(std::move(result), true);
    });
  });
}

void EmbeddedRemoteConfig::Finish(Result result, bool fromNetwork) {
  fetching_ = false;
  for (const auto& key : result.skipped)
    Log::Error("RemoteConfig: value of \"" + key + "\" is not a number, boolean or text; ignored");
  if (result.ok) {
    fetched_ = std::move(result.values);
    hasFetched_ = true;
    status_ = FetchStatus::Success;
    if (fromNetwork) WriteCache(fetched_);
  } else {
    // Values from an earlier successful fetch stay in fetched_ and can still be activated.
    status_ = FetchStatus::Failure;
    // Most players have neither a server nor a local file; that is no fault.
    if (result.nothingToFetch)
      Log::Debug("RemoteConfig: built-in values (" + result.error + ")");
    else
      Log::Error("RemoteConfig: fetch failed: " + result.error);
  }
  // Taken out before the loop because a callback may call FetchAsync, which appends to waiting_;
  // fetching_ is already false, so that call starts a fetch of its own.
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& done : waiting) done();
}

std::string EmbeddedRemoteConfig::CacheText(std::string_view url, int64_t fetchedAt, const Values& values) {
  Json doc = {{"url", url}, {"fetchedAt", fetchedAt}, {"values", Json::object()}};
  Json& out = doc["values"];
  for (const auto& [key, value] : values) out[key] = value;
  // Replace, not throw, on bytes that are not UTF-8: a reply's texts are not checked.
  return doc.dump(2, ' ', false, Json::error_handler_t::replace);
}

// One value that is not text rejects the whole cache. On failure `values` may be partly filled, so
// the caller must drop it; `url` and `fetchedAt` are set only on success.
bool EmbeddedRemoteConfig::ReadCache(std::string_view text, std::string& url, int64_t& fetchedAt, Values& values) {
  Json doc = Json::parse(text, nullptr, false);
  if (!doc.is_object()) return false;
  auto u = doc.find("url"), at = doc.find("fetchedAt"), v = doc.find("values");
  if (u == doc.end() || !u->is_string() || at == doc.end() || !at->is_number_integer() || v == doc.end() ||
      !v->is_object())
    return false;
  // Times past the signed range are no time this game wrote.
  if (at->is_number_unsigned() && at->get<uint64_t>() > uint64_t{INT64_MAX}) return false;
  values.clear();
  for (const auto& [key, value] : v->items()) {
    if (!value.is_string()) return false;
    values[key] = value.get<std::string>();
  }
  url = u->get<std::string>();
  fetchedAt = at->get<int64_t>();
  return true;
}

// Failures are only logged, since this run already has the values in memory.
void EmbeddedRemoteConfig::WriteCache(const Values& values) {
  if (def_.dataFolder.empty()) return;  // a run without a data folder keeps nothing
  // Written beside and renamed over, so a crash never leaves half a cache.
  fs::path file = def_.dataFolder / kCacheFile;
  fs::path temp = file;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << CacheText(def_.url, Now(), values);
    if (!out) {
      Log::Error("RemoteConfig: cannot write " + temp.string());
      return;
    }
  }
  std::error_code ec;
  fs::rename(temp, file, ec);
  if (ec) Log::Error("RemoteConfig: cannot write " + file.string() + ": " + ec.message());
}

void EmbeddedRemoteConfig::ActivateAsync(std::function<void(bool changed)> done) {
  // The switch happens when the queue runs this, so GetValue gives the old values until then.
  Post([this, done = std::move(done)] {
    bool changed = false;
    if (hasFetched_) {
      // The whole set is replaced, so a key absent from the new fetch falls back to its default.
      // Equal sets report no change, as does a second activation without a fetch in between.
      changed = active_ != fetched_;
      active_ = fetched_;
      hasFetched_ = false;
      RebuildKeys();
    }
    if (done) done(changed);
  });
}

// Fetched values that are not yet activated are not seen here; an unknown key gives an empty text.
std::string EmbeddedRemoteConfig::GetValue(std::string_view key) const {
  if (auto it = active_.find(key); it != active_.end()) return it->second;
  if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
  return {};
}

// keys_ is derived from both maps, so this must follow each change to either.
void EmbeddedRemoteConfig::RebuildKeys() {
  keys_.clear();
  for (const auto& [key, value] : defaults_) keys_.insert(key);
  for (const auto& [key, value] : active_) keys_.insert(key);
}

int64_t EmbeddedRemoteConfig::Now() const {
  if (def_.nowUnixSeconds) return def_.nowUnixSeconds();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace tb
