#pragma once
// The outside services the start-up brings up besides analytics and ads, embedded: the
// crash-report service (a rotated, size-capped "crash.log" in the data folder), the
// attribution client's start and the social platform client. All work offline.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace tb {

class CrashReportService {
 public:
  virtual ~CrashReportService() = default;
  // One error or exception line with the stack it was raised on.
  virtual void Log(std::string_view message, std::string_view stackTrace) = 0;
};

// Appends "<time> <message>" and the stack to crash.log; once the file passes maxBytes it is
// moved to crash.log.1 (replacing the older one), so the two never hold more than twice the
// cap. Without a data folder nothing is written.
class LocalCrashReport final : public CrashReportService {
 public:
  static constexpr std::uintmax_t kDefaultMaxBytes = 256 * 1024;
  explicit LocalCrashReport(std::filesystem::path dataFolder, std::uintmax_t maxBytes = kDefaultMaxBytes);
  void Log(std::string_view message, std::string_view stackTrace) override;
  std::filesystem::path file() const { return file_; }

 private:
  std::filesystem::path file_;
  std::uintmax_t maxBytes_;
  std::mutex mutex_;
};

// The stack of the calling thread, one frame a line (empty where the platform cannot say).
std::string CurrentStackTrace(int skipFrames = 1);

// The attribution client's start-up: the developer key (a setting; empty means none) and the
// app identifier. Starting without a key is allowed and only noted.
class AttributionStarter {
 public:
  virtual ~AttributionStarter() = default;
  virtual void InitSDK(std::string_view devKey, std::string_view appId) = 0;
  virtual void StartSDK() = 0;
  virtual bool started() const = 0;
};

class LocalAttributionStarter final : public AttributionStarter {
 public:
  void InitSDK(std::string_view devKey, std::string_view appId) override;
  void StartSDK() override;
  bool started() const override { return started_; }
  bool hasDevKey() const { return !devKey_.empty(); }

 private:
  std::string devKey_, appId_;
  bool started_ = false;
};

// The social platform client: initialise with a completion handler, app activations, and the
// login state. The local platform has no account, so
// it reports not logged in and no access token.
class SocialPlatform {
 public:
  virtual ~SocialPlatform() = default;
  virtual bool IsInitialized() const = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual void Init(std::function<void()> onInitComplete) = 0;
  virtual void ActivateApp() = 0;
  // The current access token's text, empty when there is none. A secret: never logged.
  virtual std::string AccessToken() const = 0;
};

class LocalSocialPlatform final : public SocialPlatform {
 public:
  // `works`: false makes initialisation fail (tests, or a setting that turns it off).
  explicit LocalSocialPlatform(bool works = true) : works_(works) {}
  bool IsInitialized() const override { return initialized_; }
  bool IsLoggedIn() const override { return !token_.empty(); }
  void Init(std::function<void()> onInitComplete) override;
  void ActivateApp() override { ++activations_; }
  std::string AccessToken() const override { return token_; }
  int activations() const { return activations_; }
  void SetAccessTokenForTest(std::string token) { token_ = std::move(token); }

 private:
  bool works_;
  bool initialized_ = false;
  int activations_ = 0;
  std::string token_;
};

}  // namespace tb
