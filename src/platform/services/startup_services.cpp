/*
 * Serves crash reporting, attribution start and social start-up locally, without any network call.
 * Crash entries are appended to a file under a mutex, so entries from several threads do not mix.
 * The attribution and social classes only keep flags and strings in memory and take no lock.
 */
#include "platform/services/startup_services.h"

#include <execinfo.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>

#include "platform/core/log.h"

namespace tb {

LocalCrashReport::LocalCrashReport(std::filesystem::path dataFolder, std::uintmax_t maxBytes)
    : file_(dataFolder.empty() ? std::filesystem::path() : dataFolder / "crash.log"), maxBytes_(maxBytes) {}

void LocalCrashReport::Log(std::string_view message, std::string_view stackTrace) {
  if (file_.empty()) return;
  std::lock_guard lock(mutex_);
  std::error_code ec;
  // On failure file_size returns the largest value, which would pass the cap test; the final !ec
  // stops a rename then.
  if (std::filesystem::exists(file_, ec) && std::filesystem::file_size(file_, ec) >= maxBytes_ && !ec) {
    std::filesystem::path old = file_;
    old += ".1";
    std::filesystem::rename(file_, old, ec);
  }
  std::ofstream out(file_, std::ios::app | std::ios::binary);
  if (!out) return;
  char stamp[32] = "";
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  if (localtime_r(&now, &tm)) std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
  out << stamp << ' ' << message << '\n';
  if (!stackTrace.empty()) {
    out << stackTrace;
    if (stackTrace.back() != '\n') out << '\n';
  }
}

std::string CurrentStackTrace(int skipFrames) {
  void* frames[48];
  const int n = backtrace(frames, 48);
  // backtrace_symbols returns one malloc block holding pointers and texts, so a single free
  // releases everything.
  std::unique_ptr<char*, decltype(&std::free)> names(backtrace_symbols(frames, n), &std::free);
  std::string out;
  if (!names) return out;
  // Frame 0 is this function: with n = 10 and skipFrames = 1, frames 1 to 9 are written.
  for (int i = skipFrames; i < n; ++i) {
    out += "  at ";
    out += names.get()[i];
    out += '\n';
  }
  return out;
}

void LocalAttributionStarter::InitSDK(std::string_view devKey, std::string_view appId) {
  devKey_ = devKey;
  appId_ = appId;
}

void LocalAttributionStarter::StartSDK() {
  started_ = true;
  // The key is an account secret: only whether there is one is said.
  Log::Debug(devKey_.empty() ? "Attribution: started without a developer key (none set)"
                             : "Attribution: started with the developer key set");
}

void LocalSocialPlatform::Init(std::function<void()> onInitComplete) {
  // Set before the callback, which runs inside this call even on failure, so it can check
  // IsInitialized().
  initialized_ = works_;
  if (onInitComplete) onInitComplete();
}

}  // namespace tb
