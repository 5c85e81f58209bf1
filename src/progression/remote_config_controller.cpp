/*
 * Brings balance and pacing values from a remote service into plain fields. FetchData starts the
 * fetch, FetchComplete checks its status and asks for activation, and ReadFields then parses the
 * values and bounds the numeric ones. A fetch that does not succeed ends the chain early and
 * leaves the fields as they were. The controller and the service pointer sit in separate static
 * slots, so the service can be set before the controller exists.
 */
#include "progression/remote_config_controller.h"

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>

#include "platform/core/log.h"
#include "platform/services/number_format.h"
#include "platform/services/remote_config_service.h"
#include "progression/string_define.h"
#include "progression/tuning_ranges.h"

namespace tb {
namespace {

using RC = StringDefine::RemoteConfig;

std::unique_ptr<RemoteConfigController>& ControllerSlot() {
  static std::unique_ptr<RemoteConfigController> instance;
  return instance;
}

// Held outside the controller, so ResetInstance drops the field values but keeps the service. The
// pointer is not owned, so whoever sets it must clear it before destroying the service.
RemoteConfigService*& ServiceSlot() {
  static RemoteConfigService* service = nullptr;
  return service;
}

// A null service counts as one that knows no keys, which lets the getters fall back to their
// default with this single test.
bool Known(const RemoteConfigService* service, std::string_view key) {
  return service && service->keys().contains(key);
}

// The sane ranges of the tuning values.
using TuningRanges::kBonusMax;
using TuningRanges::kBonusMin;
using TuningRanges::kRateMax;
constexpr float kScaleMax = 10;          // times every bot chance and bonus
constexpr int kRankPointsMax = 100000;   // rank points of one payment
constexpr int kAdGapMaxSeconds = 86400;  // a day between two interstitials

// std::type_identity_t keeps lo and hi out of template deduction, so T comes from the value alone
// and a literal 0 can bound a float.
template <class T>
T InRange(std::string_view key, T value, std::type_identity_t<T> lo, std::type_identity_t<T> hi) {
  // Both bounds are themselves allowed. With 0 to 100000, a payment of 250000 is logged and
  // becomes 100000, and -5 becomes 0.
  if (value >= lo && value <= hi) return value;
  const T bound = value < lo ? lo : hi;
  std::ostringstream line;
  line << "RemoteConfigController: " << key << " " << value << " is outside " << lo << " to " << hi << "; using "
       << bound;
  Log::Error(line.str());
  return bound;
}

void ReportUnparsable(std::string_view key, const std::string& text) {
  Log::Error("RemoteConfigController: \"" + text + "\" of " + std::string(key) + " does not parse; using 0");
}

}  // namespace

RemoteConfigController& RemoteConfigController::instance() {
  // Taken by reference so that the new controller lands in the static slot and the next call finds
  // it.
  auto& slot = ControllerSlot();
  if (!slot) slot = std::make_unique<RemoteConfigController>();
  return *slot;
}

// References obtained from instance() dangle after this, so call instance() again instead of
// keeping one across a reset.
void RemoteConfigController::ResetInstance() { ControllerSlot().reset(); }
void RemoteConfigController::SetService(RemoteConfigService* service) { ServiceSlot() = service; }
RemoteConfigService* RemoteConfigController::service() { return ServiceSlot(); }

void RemoteConfigController::Init() {
  Log::Debug("RemoteConfigController Init");
  RemoteConfigService* svc = service();
  if (!svc) return;
  // These figures repeat the initial values of the fields in the header. Change both together, or
  // the built-in value and the registered default will disagree.
  const std::map<std::string, RemoteDefault> defaults = {
      {std::string(RC::ENEMY_SCALE_AI), int64_t{1}},
      {std::string(RC::FIND_PLAYER_RATE_BASE), int64_t{10}},
      {std::string(RC::ATTACK_BOT_RATE_BASE), int64_t{10}},
      {std::string(RC::AVOID_TRAP_LAVA_RATE_BASE), int64_t{10}},
      {std::string(RC::AVOID_DIE_LAYER_RATE_BASE), int64_t{10}},
      {std::string(RC::HP_BONUS_RATE_BASE), int64_t{0}},
      {std::string(RC::ATK_BONUS_RATE_BASE), int64_t{0}},
      {std::string(RC::HAVE_SKILL_RATE_BASE), int64_t{0}},
      {std::string(RC::HAVE_WEAPON_RATE_BASE), int64_t{0}},
      {std::string(RC::FIND_WEAPON_RATE_BASE), int64_t{0}},
      {std::string(RC::FIND_HP_ITEM_RATE_BASE), int64_t{0}},
      {std::string(RC::KILL_ONE_BOT_RP), int64_t{50}},
      {std::string(RC::WIN_MATCH_RP), int64_t{100}},
      {std::string(RC::WIN_STREAK_RP), int64_t{100}},
      {std::string(RC::TimePlayToShowAd), int64_t{15}},
      {std::string(RC::TimePlayToShowAdRecuce), int64_t{15}},
      {std::string(RC::ShowInterOnGameComplete), true},
  };
  svc->SetDefaultsAsync(defaults);
}

void RemoteConfigController::FetchData() {
  Log::Debug("RemoteConfigController FetchData");
  RemoteConfigService* svc = service();
  if (!svc) return;
  // The controller lives for the whole process, so `this` outlives the callback.
  svc->FetchAsync(TimeSpan::FromSeconds(6 * 3600), [this] { FetchComplete(); });
}

void RemoteConfigController::FetchComplete() {
  // The service is looked up afresh because SetService may have replaced or cleared it since the
  // fetch began.
  RemoteConfigService* svc = service();
  if (!svc) return;
  FetchStatus status = svc->lastFetchStatus();
  std::string name(FetchStatusName(status));
  Log::Debug("FetchComplete info.LastFetchStatus:" + name);
  if (status != FetchStatus::Success) return;
  // The fields are read inside the callback so that they are filled after activation, not before
  // it. The callback's flag is ignored, so ReadFields runs whatever it says. The name is captured
  // by copy because the local is gone if the callback runs after this method returns.
  svc->ActivateAsync([this, name](bool) {
    ReadFields();
    Log::Debug("FetchComplete info.LastFetchStatus:" + name + " complete");
  });
}

void RemoteConfigController::ReadFields() {
  // Each value within its sane range (docs/settings.md), so that the bots' chances, the rank
  // points and the ad pacing built from them stay far from overflowing.
  enemyScaleAI = InRange(RC::ENEMY_SCALE_AI, GetFloat(RC::ENEMY_SCALE_AI, 1), 0, kScaleMax);
  // Parsing comes before bounding, so text that does not parse reaches InRange as 0. For this
  // field that means a rate of 0, not the built-in 10, and only the parse error is logged because
  // 0 is in range.
  findPlayerRateBase = InRange(RC::FIND_PLAYER_RATE_BASE, GetFloat(RC::FIND_PLAYER_RATE_BASE, 10), 0, kRateMax);
  attackBotRateBase = InRange(RC::ATTACK_BOT_RATE_BASE, GetFloat(RC::ATTACK_BOT_RATE_BASE, 10), 0, kRateMax);
  avoidTrapLavaRateBase =
      InRange(RC::AVOID_TRAP_LAVA_RATE_BASE, GetFloat(RC::AVOID_TRAP_LAVA_RATE_BASE, 10), 0, kRateMax);
  avoidDieLayerRateBase =
      InRange(RC::AVOID_DIE_LAYER_RATE_BASE, GetFloat(RC::AVOID_DIE_LAYER_RATE_BASE, 10), 0, kRateMax);
  // The two bonuses take their lower bound from TuningRanges, unlike the chances around them,
  // whose floor is 0.
  hpBonusRateBase = InRange(RC::HP_BONUS_RATE_BASE, GetFloat(RC::HP_BONUS_RATE_BASE, 0), kBonusMin, kBonusMax);
  atkBonusRateBase = InRange(RC::ATK_BONUS_RATE_BASE, GetFloat(RC::ATK_BONUS_RATE_BASE, 0), kBonusMin, kBonusMax);
  haveSkillRateBase = InRange(RC::HAVE_SKILL_RATE_BASE, GetFloat(RC::HAVE_SKILL_RATE_BASE, 0), 0, kRateMax);
  haveWeaponRateBase = InRange(RC::HAVE_WEAPON_RATE_BASE, GetFloat(RC::HAVE_WEAPON_RATE_BASE, 0), 0, kRateMax);
  findWeaponRateBase = InRange(RC::FIND_WEAPON_RATE_BASE, GetFloat(RC::FIND_WEAPON_RATE_BASE, 0), 0, kRateMax);
  findHpItemRateBase = InRange(RC::FIND_HP_ITEM_RATE_BASE, GetFloat(RC::FIND_HP_ITEM_RATE_BASE, 0), 0, kRateMax);
  killOneBotRp = InRange(RC::KILL_ONE_BOT_RP, GetInt(RC::KILL_ONE_BOT_RP, 50), 0, kRankPointsMax);
  winMatchRp = InRange(RC::WIN_MATCH_RP, GetInt(RC::WIN_MATCH_RP, 100), 0, kRankPointsMax);
  winStreakRp = InRange(RC::WIN_STREAK_RP, GetInt(RC::WIN_STREAK_RP, 100), 0, kRankPointsMax);
  timePlayToShowAd = InRange(RC::TimePlayToShowAd, GetInt(RC::TimePlayToShowAd, 100), 0, kAdGapMaxSeconds);
  timePlayToShowAdRecuce =
      InRange(RC::TimePlayToShowAdRecuce, GetInt(RC::TimePlayToShowAdRecuce, 100), 0, kAdGapMaxSeconds);
  showInterOnGameComplete = GetBool(RC::ShowInterOnGameComplete, true);
}

float RemoteConfigController::GetFloat(std::string_view key, float defaultValue) const {
  const RemoteConfigService* svc = service();
  if (!Known(svc, key)) return defaultValue;
  std::string text = svc->GetValue(key);
  float value = 0;
  if (NumberFormat::Device().TryParseFloat(text, value)) return value;
  // The failure path returns a literal 0, so whatever the parser left in the local value never
  // reaches a field.
  ReportUnparsable(key, text);
  return 0;
}

int RemoteConfigController::GetInt(std::string_view key, int defaultValue) const {
  const RemoteConfigService* svc = service();
  if (!Known(svc, key)) return defaultValue;
  std::string text = svc->GetValue(key);
  int value = 0;
  if (NumberFormat::Device().TryParseInt(text, value)) return value;
  ReportUnparsable(key, text);
  return 0;
}

bool RemoteConfigController::GetBool(std::string_view key, bool defaultValue) const {
  const RemoteConfigService* svc = service();
  if (!Known(svc, key)) return defaultValue;
  std::string text = svc->GetValue(key);
  // The words true and false in any letter case, blanks around them allowed.
  size_t first = text.find_first_not_of(" \t\r\n");
  size_t last = text.find_last_not_of(" \t\r\n");
  // Text of blanks alone gives npos, which must be caught here because substr throws when its
  // start lies past the end. For two blanks, "True" and one more blank, first is 2 and last is 5,
  // so four characters are kept.
  std::string word = first == std::string::npos ? "" : text.substr(first, last - first + 1);
  // Folding just A to Z by hand avoids std::tolower, which depends on the locale and is undefined
  // for negative char values.
  for (char& c : word)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (word == "true") return true;
  // The word false passes silently, while "1", "yes" or an empty value gives the same result with
  // an error line.
  if (word != "false") Log::Error("RemoteConfigController: \"" + text + "\" of " + std::string(key) + " is not true or false; using false");
  return false;
}

}  // namespace tb
