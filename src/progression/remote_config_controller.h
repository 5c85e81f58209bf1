#pragma once
// RemoteConfigController: the balance and pacing values that can change without a new build
// (bot strength, rank-point payments, interstitial pacing). The fields start with built-in
// values and are overwritten once per run after a successful fetch and activation; readers
// read a field when they use it. With no service, or one that never answers, the built-in
// values stay. Main thread only.

#include <string_view>

namespace tb {

class RemoteConfigService;

class RemoteConfigController {
 public:
  static RemoteConfigController& instance();
  // A fresh instance with the built-in values (tests).
  static void ResetInstance();

  // The service Init and FetchData talk to (owned by the caller; null: none).
  static void SetService(RemoteConfigService* service);
  static RemoteConfigService* service();

  float enemyScaleAI = 1;
  float findPlayerRateBase = 10;
  float attackBotRateBase = 10;
  float avoidTrapLavaRateBase = 10;
  float avoidDieLayerRateBase = 10;
  float hpBonusRateBase = 0;
  float atkBonusRateBase = 0;
  float haveSkillRateBase = 0;
  float haveWeaponRateBase = 0;
  float findWeaponRateBase = 0;
  float findHpItemRateBase = 0;
  int killOneBotRp = 50;
  int winMatchRp = 100;
  int winStreakRp = 100;
  int timePlayToShowAd = 15;
  int timePlayToShowAdRecuce = 15;
  bool showInterOnGameComplete = true;

  // Registers the in-app defaults with the service.
  void Init();
  // Fetches the server values (cached ones up to 6 hours old will do); FetchComplete runs on
  // the main thread when the fetch ends.
  void FetchData();

 private:
  void FetchComplete();
  void ReadFields();
  // The key's value parsed in the device's number format, `defaultValue` when the service
  // does not know the key, 0 / false when the value does not parse.
  float GetFloat(std::string_view key, float defaultValue) const;
  int GetInt(std::string_view key, int defaultValue) const;
  bool GetBool(std::string_view key, bool defaultValue) const;
};

}  // namespace tb
