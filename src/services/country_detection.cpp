/*
 * Preselects the player's flag from the device's likely country, found by two web requests in turn
 * or, without them, from the locale. CountryDetection::Start finds or makes the
 * FakePlayerDataManager and hands it the callback; DetectRoutine chooses the path, Preselect
 * writes the profile, and the waiting callbacks run last. Each request blocks a worker thread
 * while a routine on the main thread waits for its done flag, then joins the thread and takes the
 * response. There is a single worker_ and a single pending_, so requests must follow one another.
 */
#include "services/country_detection.h"

#include <arpa/inet.h>

#include <cctype>
#include <cstdlib>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/routine.h"
#include "platform/storage/player_prefs.h"
#include "platform/storage/settings.h"
#include "progression/catalogue_loader.h"
#include "progression/string_define.h"

namespace tb {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast is needed: tolower is undefined for negative values, which bytes above 0x7F are where
  // char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool TwoLetters(std::string_view code) {
  return code.size() == 2 && std::isalpha(static_cast<unsigned char>(code[0])) &&
         std::isalpha(static_cast<unsigned char>(code[1]));
}

std::string Trimmed(std::string_view text) {
  size_t first = text.find_first_not_of(" \t\r\n");
  // Blank text ends here; substr with npos as its start would throw.
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// A reply goes to the log on one line, with nothing in it that could pass for a line of ours.
std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Each control byte becomes one space, so the length stays the same. Bytes from 0x80 up pass,
  // which keeps UTF-8 names readable.
  for (char c : text) out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c;
  return out;
}

std::string StringField(const nlohmann::json& doc, const char* key) {
  auto it = doc.find(key);
  // The type is tested first because get would throw on a mismatch; a missing key gives an empty
  // string as well.
  return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
}

double NumberField(const nlohmann::json& doc, const char* key) {
  auto it = doc.find(key);
  return it != doc.end() && it->is_number() ? it->get<double>() : 0.0;
}

}  // namespace

std::optional<GeoData> GeoData::FromJson(std::string_view text) {
  // With exceptions switched off by the last argument, malformed text comes back as a discarded
  // value.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
  GeoData geo;
  geo.status = StringField(doc, "status");
  geo.country = StringField(doc, "country");
  geo.countryCode = StringField(doc, "countryCode");
  geo.region = StringField(doc, "region");
  geo.regionName = StringField(doc, "regionName");
  geo.city = StringField(doc, "city");
  geo.zip = StringField(doc, "zip");
  geo.lat = NumberField(doc, "lat");
  geo.lon = NumberField(doc, "lon");
  geo.timezone = StringField(doc, "timezone");
  geo.isp = StringField(doc, "isp");
  geo.org = StringField(doc, "org");
  geo.query = StringField(doc, "query");
  return geo;
}

CountryServiceDef CountryServiceDef::FromSettings(const Settings& settings) {
  CountryServiceDef def;
  def.ipServiceUrl = settings.GetString(kIpServiceKey, "");
  def.geoServiceUrl = settings.GetString(kGeoServiceKey, "");
  def.networkReachable = settings.GetBool("networkReachable", true);
  // True when exactly one of the two is set. It is only reported: asksServices() is then false and
  // detection falls back to the locale.
  if (def.ipServiceUrl.empty() != def.geoServiceUrl.empty())
    Log::Error("Settings: " + std::string(kIpServiceKey) + " and " + std::string(kGeoServiceKey) +
               " work together; with only one set no country is asked for");
  return def;
}

// ---- FakePlayerDataManager ----

void FakePlayerDataManager::Awake() {
  // instance may already point to this very object, since CountryDetection::Start sets it early;
  // that is no duplicate.
  if (instance && instance != this) {
    Destroy(gameObject());  // the first one keeps the run's detection
    return;
  }
  instance = this;
  DontDestroyOnLoad(gameObject());
  if (countryFlag.empty()) countryFlag = CatalogueLoader::LoadCountryFlags();
}

void FakePlayerDataManager::OnDestroy() {
  // The flag is raised before the join so that the request can end early. The join must finish
  // before the members die, because the worker holds a pointer to cancel_, and destroying a
  // joinable std::thread terminates the process.
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
  if (instance == this) instance = nullptr;
}

void FakePlayerDataManager::StartRequest(std::string url, float timeOut) {
  // Assigning to a thread that is still joinable would terminate the process. If an earlier
  // request is still running, this blocks until it ends.
  if (worker_.joinable()) worker_.join();
  pending_ = std::make_shared<Pending>();
  HttpRequest request{std::move(url), timeOut, CountryDetection::services().maxReplyBytes, &cancel_};
  worker_ = std::thread([request = std::move(request), pending = pending_] {
    pending->response = HttpGet(request);
    // Set last: once the main thread sees done, the response is completely written and the worker
    // no longer touches it.
    pending->done = true;
  });
}

WaitUntil FakePlayerDataManager::RequestFinished() {
  // The waiter holds its own reference to the Pending, so it does not depend on what pending_
  // points to later.
  return WaitUntil([pending = pending_] { return pending->done.load(); });
}

HttpResponse FakePlayerDataManager::TakeResponse() {
  if (worker_.joinable()) worker_.join();  // done is set: the thread is ending
  HttpResponse response = std::move(pending_->response);
  pending_.reset();
  return response;
}

void FakePlayerDataManager::DOGetPlayerLocation(std::function<void(const FakePlayerData&)> onDone, float timeOut) {
  StartRoutine(LocationRoutine(std::move(onDone), timeOut));
}

// Each path ends in one onDone call. A failed first request reports an empty result; a failed
// second one still reports the address. The callback is taken by value, so it lives in the
// routine's frame across the waits.
Routine FakePlayerDataManager::LocationRoutine(std::function<void(const FakePlayerData&)> onDone, float timeOut) {
  FakePlayerData result;
  const CountryServiceDef& def = CountryDetection::services();
  Log::Debug("Start get ip: " + def.ipServiceUrl);
  StartRequest(def.ipServiceUrl, timeOut);
  co_await RequestFinished();
  HttpResponse ipReply = TakeResponse();
  if (!ipReply.ok) {
    Log::Error("ipToGeoLocation: Error: " + ipReply.error);
    onDone(result);
    co_return;
  }
  // Echo services end the address with a line break.
  const std::string ip = Trimmed(ipReply.body);
  if (ip.empty()) {
    Log::Error("ipToGeoLocation: Error: the reply holds no address");
    onDone(result);
    co_return;
  }
  if (!CountryDetection::IsIpAddress(ip)) {
    // The reply may be as long as the size cap allows, so no more than 64 characters of it are
    // logged.
    Log::Error("ipToGeoLocation: Error: the reply is not an IP address: " + Printable(ip.substr(0, 64)));
    onDone(result);
    co_return;
  }
  result.ipAddress = ip;

  // Trailing slashes go, so that a base ending in "/" does not produce "//json/".
  std::string base = def.geoServiceUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  const std::string url = base + "/json/" + CountryDetection::EncodePathSegment(ip);
  Log::Debug("Start get data: " + url);
  StartRequest(url, timeOut);
  co_await RequestFinished();
  HttpResponse geoReply = TakeResponse();
  if (geoReply.ok) {
    const std::string text = Printable(geoReply.body);
    Log::Debug("GeoData:" + text);
    std::optional<GeoData> geo = GeoData::FromJson(geoReply.body);
    if (!geo) Log::Exception("GeoData: the reply is not a JSON object");
    // Success is judged by the country field; the reply's own status is not consulted.
    if (!geo || geo->country.empty()) {
      Log::Error("Unsuccessful GeoData request: " + text);
    } else {
      Log::Debug("User's Country: \"" + Printable(geo->country) + "\"; CountryCode: \"" + Printable(geo->countryCode) +
                "\"");
      result.country = Lower(geo->country);
      // Lower case, like the keys of countryFlag.
      result.countryCode = Lower(geo->countryCode);
    }
  } else {
    Log::Error(": Error: " + geoReply.error);
  }
  onDone(result);
}

void FakePlayerDataManager::Preselect(std::string_view countryCode) {
  if (TwoLetters(countryCode)) {
    auto it = countryFlag.find(Lower(countryCode));
    // An unknown code or an empty entry leaves the stored flag name as it is.
    if (it != countryFlag.end() && !it->second.empty())
      PlayerPrefs::SetString(StringDefine::PLAYER_FLAG_NAME, it->second);
  }
  // Once, found or not: a later run keeps whatever flag this one left.
  PlayerPrefs::SetInt(StringDefine::SELECTED_FLAG, 1);
}

void FakePlayerDataManager::Detect(std::function<void()> onDone) {
  if (onDone) waiting_.push_back(std::move(onDone));
  wanted_ = true;
  if (!running_) return;  // Start() begins it: a scene under construction runs no routine yet
  // A call during a running detection starts nothing, since that routine collects waiting_ at its
  // end. After the end, a new routine runs just to serve the late callback on a later frame.
  if (!started_ || finished_) StartRoutine(DetectRoutine());  // after the end: only the new waiters
  started_ = true;
}

void FakePlayerDataManager::Start() {
  running_ = true;
  // Picks up a Detect call that came before this component could run routines.
  if (wanted_ && !started_) {
    started_ = true;
    StartRoutine(DetectRoutine());
  }
}

// The flag is shared between this callback and the waiting condition, so it lives as long as
// either needs it.
std::function<void(const FakePlayerData&)> FakePlayerDataManager::AfterLocation(std::shared_ptr<bool> located) {
  return [this, located](const FakePlayerData& data) {
    Preselect(data.countryCode);
    *located = true;
  };
}

WaitUntil FakePlayerDataManager::Until(std::shared_ptr<bool> flag) {
  return WaitUntil([flag] { return *flag; });
}

Routine FakePlayerDataManager::DetectRoutine() {
  if (!finished_) {
    const CountryServiceDef& def = CountryDetection::services();
    if (PlayerPrefs::GetInt(StringDefine::SELECTED_FLAG, 0) != 0) {
      co_await NextFrame();  // a flag was chosen before: nothing to ask
    } else if (def.asksServices()) {
      auto located = std::make_shared<bool>(false);
      DOGetPlayerLocation(AfterLocation(located), def.timeOutSeconds);
      co_await Until(located);
    } else {
      co_await NextFrame();
      std::string locale = def.localeName.empty() ? CountryDetection::SystemLocaleName() : def.localeName;
      Preselect(CountryDetection::LocaleRegion(locale));
    }
    // Set before the callbacks run, so a callback that calls Detect again gets a routine of its
    // own.
    finished_ = true;
  } else {
    co_await NextFrame();
  }
  // The list is moved out first: a callback may add to waiting_, which would otherwise invalidate
  // the loop's iterators.
  std::vector<std::function<void()>> callbacks = std::move(waiting_);
  waiting_.clear();
  for (auto& callback : callbacks) callback();
}

// ---- CountryDetection ----

void CountryDetection::Configure(CountryServiceDef def) { def_ = std::move(def); }

const CountryServiceDef& CountryDetection::services() { return def_; }

void CountryDetection::Start(std::function<void()> onDone) {
  Engine* engine = Engine::CurrentOrNull();
  // Without an engine no routine can run, so the callback is called at once and nothing is
  // detected or stored.
  if (!engine) {
    if (onDone) onDone();
    return;
  }
  FakePlayerDataManager* manager = FakePlayerDataManager::instance;
  if (!manager) {
    manager = &engine->CreateObject("FakePlayerDataManager").AddComponent<FakePlayerDataManager>();
    FakePlayerDataManager::instance = manager;  // before its Awake when a scene is being built
  }
  manager->Detect(std::move(onDone));
}

// For "pt_BR.UTF-8" the cut is at 5, the name is "pt_BR" and the result "br". "zh_Hant_TW" leaves
// "Hant_TW", which is not two letters, and gives an empty string.
std::string CountryDetection::LocaleRegion(std::string_view localeName) {
  // language[_REGION][.codeset][@modifier]
  size_t cut = localeName.find_first_of(".@");
  std::string_view name = localeName.substr(0, cut);
  size_t underscore = name.find('_');
  if (underscore == std::string_view::npos) return {};
  std::string_view region = name.substr(underscore + 1);
  return TwoLetters(region) ? Lower(region) : std::string();
}

std::string CountryDetection::SystemLocaleName() {
  // In the order of precedence POSIX gives them; a variable that is set but empty is passed over.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return value;
  }
  return {};
}

bool CountryDetection::IsIpAddress(std::string_view text) {
  // 45 characters is the longest text form of an IPv6 address, the one with an embedded IPv4 part.
  if (text.empty() || text.size() > 45) return false;
  // inet_pton needs a terminated string, which a string_view does not promise.
  const std::string s(text);
  unsigned char buffer[16];
  return inet_pton(AF_INET, s.c_str(), buffer) == 1 || inet_pton(AF_INET6, s.c_str(), buffer) == 1;
}

std::string CountryDetection::EncodePathSegment(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~' || c == ':') {
      out += c;
    } else {
      out += '%';
      // High four bits first, then the low four: a space, 0x20, becomes "%20".
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

}  // namespace tb
