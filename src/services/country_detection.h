#pragma once
// Country detection: on the first run the player's flag is preselected from the country of the
// device's public address. Two web services are asked, both set in settings.json and empty by
// default: an IP echo service (plain text) and a geolocation service answering JSON at
// "/json/{ip}" under its address. With neither set, or the network off, no request is made and
// the country comes from the system locale's region ("de_DE.UTF-8" gives "de"). Whatever the
// outcome, detection runs once per profile: "selectedFlag" is set to 1, and a flag the player
// picked in the menu is never overridden.
//
// The requests run on worker threads through HttpGet (http and https only, replies capped);
// their results come back on the main thread in FakePlayerDataManager's routine.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/component.h"
#include "platform/services/http_client.h"

namespace tb {

class Settings;

// What the location lookup found; empty strings until filled.
struct FakePlayerData {
  std::string name;
  std::string country;
  std::string countryCode;  // lower case
  std::string ipAddress;
};

// The geolocation reply, read by field name; fields of another type stay empty.
struct GeoData {
  std::string status, country, countryCode, region, regionName, city, zip;
  double lat = 0, lon = 0;
  std::string timezone, isp, org, query;

  // Nothing when the text is not a JSON object.
  static std::optional<GeoData> FromJson(std::string_view text);
};

struct CountryServiceDef {
  static constexpr std::string_view kIpServiceKey = "countryIpServiceUrl";
  static constexpr std::string_view kGeoServiceKey = "countryGeoServiceUrl";

  std::string ipServiceUrl;   // answers the caller's address as plain text
  std::string geoServiceUrl;  // the address "/json/{ip}" is put under
  bool networkReachable = true;
  size_t maxReplyBytes = 16 * 1024;  // both replies are a line or a small object
  float timeOutSeconds = 3;          // for each of the two requests
  // The locale whose region is the fallback; empty: the process's (LC_ALL, LC_MESSAGES, LANG).
  std::string localeName;

  static CountryServiceDef FromSettings(const Settings& settings);
  // Both services set and the network on.
  bool asksServices() const { return networkReachable && !ipServiceUrl.empty() && !geoServiceUrl.empty(); }
};

// Lives from the first detection to the end of the run, across scene loads.
class FakePlayerDataManager final : public Component {
 public:
  static inline FakePlayerDataManager* instance = nullptr;

  // Country code (two lower-case letters) to the flag key the profile stores.
  std::map<std::string, std::string, std::less<>> countryFlag;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Asks the two services; calls onDone exactly once with what it found. Each request gives
  // up after timeOut seconds (kept within HttpGet's bounds).
  void DOGetPlayerLocation(std::function<void(const FakePlayerData&)> onDone, float timeOut);

  // The whole detection, once per run: the flag is preselected unless one was picked before,
  // then every waiting onDone runs, on a later frame, never inside the call.
  void Detect(std::function<void()> onDone);
  bool finished() const { return finished_; }

 private:
  struct Pending {
    std::atomic<bool> done{false};
    HttpResponse response;
  };
  Routine LocationRoutine(std::function<void(const FakePlayerData&)> onDone, float timeOut);
  Routine DetectRoutine();
  // Built outside the routines: gcc keeps no lambda in a coroutine frame without a warning.
  WaitUntil RequestFinished();
  std::function<void(const FakePlayerData&)> AfterLocation(std::shared_ptr<bool> located);
  static WaitUntil Until(std::shared_ptr<bool> flag);
  void StartRequest(std::string url, float timeOut);
  HttpResponse TakeResponse();
  void Preselect(std::string_view countryCode);

  bool wanted_ = false;   // someone asked for the detection
  bool running_ = false;  // Start() has run: routines may start
  bool started_ = false;
  bool finished_ = false;
  std::vector<std::function<void()>> waiting_;
  std::thread worker_;
  std::shared_ptr<Pending> pending_;
  std::atomic<bool> cancel_{false};
};

class CountryDetection {
 public:
  // The services for this run (from the settings at start-up); tests set their own.
  static void Configure(CountryServiceDef def);
  static const CountryServiceDef& services();

  // Runs the detection (once per run) and calls onDone exactly once when it is over. Makes
  // the FakePlayerDataManager if there is none yet; without an engine it calls onDone at once.
  static void Start(std::function<void()> onDone);

  // The region of a locale name in lower case ("de_DE.UTF-8" → "de", "C" → "").
  static std::string LocaleRegion(std::string_view localeName);
  static std::string SystemLocaleName();
  // A dotted IPv4 or a plain IPv6 address, nothing around it.
  static bool IsIpAddress(std::string_view text);
  // Percent-encodes all but unreserved characters and ':' (a valid path segment).
  static std::string EncodePathSegment(std::string_view text);

 private:
  static inline CountryServiceDef def_;
};

}  // namespace tb
