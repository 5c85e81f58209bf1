/*
 * Turns game moments into analytics events, and a few of them into attribution events as well.
 * Start asks the service to check itself and waits a limited time for the answer; success sets
 * inited, which opens the Log methods through CanSend and lets the remote config fetch and the
 * retention check run. Event texts pass through Send, which copies them into the parameter lists
 * kept in sent_. DeviceId supplies the install identifier that several events carry.
 */
#include "services/analytics_manager.h"

#include <cstdio>
#include <optional>
#include <random>

#include "platform/core/date_time.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/routine.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/services/analytics_service.h"
#include "platform/storage/player_prefs.h"
#include "progression/remote_config_controller.h"
#include "platform/core/run_singleton.h"

namespace tb {
namespace {

// Room for the usual event's texts: keys are short words, values a name or the install id.
constexpr size_t kKeyRoom = 32;
// Starting capacities, not limits: a longer text still goes out whole and makes its string grow.
constexpr size_t kValueRoom = 64;

}  // namespace

// A level of 0 or below leaves the Level parameter out. Otherwise the number is written on the
// stack, where 16 bytes hold even 2147483647 and its terminator.
void AnalyticsManager::SendWithLevel(std::string_view name, std::string_view nameKey, std::string_view eventName,
                                     int level) {
  if (level <= 0) {
    Send(name, {{nameKey, eventName}});
    return;
  }
  char text[16];
  std::snprintf(text, sizeof text, "%d", level);
  Send(name, {{nameKey, eventName}, {"Level", text}});
}

void AnalyticsManager::Awake() {
  KeepFirstForRun(*this, instance);
  // List n gets exactly n entries, so the resize in Send neither adds nor drops one and the
  // reserved strings survive. std::get needs a new value to hold a string already; with another
  // alternative it would throw.
  for (size_t n = 0; n < sent_.size(); ++n) {
    sent_[n].resize(n);
    for (auto& [key, value] : sent_[n]) {
      key.reserve(kKeyRoom);
      std::get<std::string>(value).reserve(kValueRoom);
    }
  }
}

void AnalyticsManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AnalyticsManager::Start() {
  if (instance != this) return;
  DeviceId();  // a first run makes it now, not in the frame of its first event
  StartRoutine([](AnalyticsManager* self) -> Routine {
    self->inited = false;
    if (analytics) {
      // The answer may come long after the routine gave up; it still opens the log operations.
      Ref<AnalyticsManager> me(self);
      // The callback holds a Ref instead of self, because the manager may be gone when the answer
      // comes; Get then returns null.
      analytics->CheckAndFixDependenciesAsync([me](DependencyStatus status) {
        AnalyticsManager* m = me.Get();
        if (!m) return;
        if (status == DependencyStatus::Available)
          m->inited = true;
        else
          Log::Error("Could not resolve all analytics dependencies: " + std::string(DependencyStatusName(status)));
      });
    }
    float waited = 0;
    // Polls once a frame. Init, FetchData and CheckRetention run in that order, and only after a
    // good answer. If the limit passes first they are skipped, though a late answer still sets
    // inited for CanSend. Testing inited before the limit lets an answer from the final frame
    // count.
    for (;;) {
      if (self->inited) {
        RemoteConfigController::instance().Init();
        RemoteConfigController::instance().FetchData();
        self->CheckRetention();
        co_return;
      }
      if (waited >= kStartLimitSeconds) co_return;
      co_await NextFrame();
      waited += Time::DeltaTime();
    }
  }(this));
}

bool AnalyticsManager::CanSend() const { return inited && Reachability::Reachable(); }

void AnalyticsManager::Send(std::string_view name, std::initializer_list<SentParam> params) {
  // Tests only that a service exists; being ready and online is for the caller to check.
  if (!analytics) return;
  // Each count of parameters has a list of its own, written in place: an event allocates
  // nothing while its texts fit the room made when the manager woke.
  EventParams& p = params.size() < sent_.size() ? sent_[params.size()] : overflow_;
  p.resize(params.size());
  size_t i = 0;
  for (const auto& [key, value] : params) {
    p[i].first.assign(key);
    // Assigning into the existing string reuses its capacity; an entry holding another type is
    // replaced by a new string.
    if (auto* text = std::get_if<std::string>(&p[i].second))
      text->assign(value);
    else
      p[i].second = std::string(value);
    ++i;
  }
  analytics->LogEvent(name, p);
}

void AnalyticsManager::Track(std::string_view name) {
  if (attribution) attribution->TrackEvent(name, {});
}

void AnalyticsManager::LogShowRewardedAd(const std::string& eventName) {
  if (eventName.empty() || !CanSend()) return;
  Send("ShowVideo", {{"Event", eventName}});
}

void AnalyticsManager::LogCallRewardedAd(const std::string& eventName) {
  if (eventName.empty() || !CanSend()) return;
  Send("af_rewarded_ad_eligible", {{"Event", eventName}});
}

void AnalyticsManager::LogRewardedAdAvailable(const std::string& eventName) {
  if (eventName.empty() || !CanSend()) return;
  Send("af_rewarded_api_called", {{"Event", eventName}});
}

void AnalyticsManager::LogRewardedAdDisplay(const std::string& eventName) {
  if (eventName.empty() || !CanSend()) return;
  Send("af_rewarded_ad_displayed", {{"Event", eventName}});
}

void AnalyticsManager::LogShowIntersAd(const std::string& eventName, int level) {
  if (eventName.empty() || !CanSend()) return;
  SendWithLevel("ShowIntersAd", "EventName", eventName, level);
}

void AnalyticsManager::LogCallIntersAd(const std::string& eventName, int level) {
  if (eventName.empty() || !CanSend()) return;
  SendWithLevel("af_inters_ad_eligible", "EventName", eventName, level);
}

void AnalyticsManager::LogIntersAdAvailable(const std::string& eventName, int level) {
  if (eventName.empty() || !CanSend()) return;
  SendWithLevel("af_inters_api_called", "EventName", eventName, level);
}

void AnalyticsManager::LogIntersAdDisplay(const std::string& eventName, int level) {
  if (eventName.empty() || !CanSend()) return;
  SendWithLevel("af_inters_ad_displayed", "EventName", eventName, level);
}

void AnalyticsManager::LogClickBanner(const std::string& place) {
  if (!CanSend()) return;
  Send("ClickBannerNew", {{"UniqueIdentifier", DeviceId()}, {"Place", place}});
}

void AnalyticsManager::LogRate(const std::string& eventName) {
  if (eventName.empty() || !CanSend()) return;
  Send("Rate", {{"Star", eventName}});
}

void AnalyticsManager::LogStartGame(int level) {
  if (!CanSend()) return;
  // Unlike SendWithLevel, this sends the level even when it is 0 or negative. The temporary
  // strings live until the Send statement ends, long enough to be copied into the list.
  Send("StartGame", {{"UniqueIdentifier", DeviceId()}, {"level", std::to_string(level)}});
  Track("start_game");
}

void AnalyticsManager::LogWin(int level) {
  if (!CanSend()) return;
  Send("Win", {{"UniqueIdentifier", DeviceId()}, {"level", std::to_string(level)}});
  Track("level_win");
}

void AnalyticsManager::LogLoose(int level) {
  if (!CanSend()) return;
  Send("Loose", {{"UniqueIdentifier", DeviceId()}, {"level", std::to_string(level)}});
  Track("level_lose");
}

void AnalyticsManager::LogShowOpenAd() {
  if (!CanSend()) return;
  Send("OpenAd", {{"UniqueIdentifier", DeviceId()}});
}

void AnalyticsManager::LogRetentionConversion(int days, int curLevel) {
  // Day 3 sends D3Retention to analytics and d3Retention to attribution; day 30 goes to
  // attribution alone, and days such as 0 or 2 send nothing.
  const bool analyticsDay = days == 1 || days == 3 || days == 5 || days == 7;
  if (analyticsDay) Send("D" + std::to_string(days) + "Retention", {{"Level", std::to_string(curLevel)}});
  if ((analyticsDay || days == 30) && attribution)
    attribution->TrackEvent("d" + std::to_string(days) + "Retention", {{"level", std::to_string(curLevel)}});
}

void AnalyticsManager::CheckRetention() {
  if (!Reachability::Reachable()) return;
  // Both sides are cut to the date, so calendar days are counted: a first login at 23:00 checked
  // at 01:00 the next day is day 1.
  const DateTime today = DateTime::Now().Date();
  // The first online check only stores the day; retention is measured from the next one on.
  if (!PlayerPrefs::HasKey(kFirstLoginKey)) {
    PlayerPrefs::SetString(kFirstLoginKey, FirstLoginText(today));
    return;
  }
  const std::string stored = PlayerPrefs::GetString(kFirstLoginKey, "");
  DateTime first;
  if (!ParseFirstLogin(stored, first)) {
    Log::Exception("FormatException: FirstLogin '" + stored + "' is not a date");
    return;
  }
  LogRetentionConversion((today - first.Date()).Days(), 1);
}

std::string AnalyticsManager::FirstLoginText(const DateTime& day) { return day.Format("yyyy-MM-dd"); }

// The day argument is written only on success, so a failed parse leaves the caller's value
// untouched.
bool AnalyticsManager::ParseFirstLogin(std::string_view text, DateTime& day) {
  // Stored culture-independently now; a profile from before still holds the short date.
  std::optional<DateTime> parsed = DateTime::TryParseExact(text, "yyyy-MM-dd");
  if (!parsed) parsed = DateTime::TryParseExact(text, "M/d/yyyy");
  if (!parsed) return false;
  day = *parsed;
  return true;
}

const std::string& AnalyticsManager::DeviceId() {
  static std::string id;
  static uint64_t readIn = ~uint64_t{0};
  // The cached id is reused only while the PlayerPrefs generation stays the same. After a change
  // it is read again, so the text behind the returned reference can change too.
  if (readIn == PlayerPrefs::generation() && !id.empty()) return id;
  readIn = PlayerPrefs::generation();
  id = PlayerPrefs::GetString(kInstallIdKey, "");
  if (!id.empty()) return id;
  // 128 random bits as a version-4 identifier: stable for this install, tied to nothing of the device.
  std::random_device source;
  unsigned char bytes[16];
  // Four 32-bit draws fill the 16 bytes, low byte first.
  for (int i = 0; i < 16; i += 4) {
    const uint32_t r = source();
    for (int k = 0; k < 4; ++k) bytes[i + k] = static_cast<unsigned char>(r >> (8 * k));
  }
  // The top four bits become 4, the version: 0xAB turns into 0x4B.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
  // The top two bits become binary 10: 0xFF turns into 0xBF, so this byte's first hex digit is 8,
  // 9, a or b.
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
  // 32 hex digits, 4 hyphens and the terminator make 37.
  char text[37];
  std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0],
                bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
  id = text;
  PlayerPrefs::SetString(kInstallIdKey, id);
  return id;
}

}  // namespace tb
