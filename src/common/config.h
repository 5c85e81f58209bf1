#pragma once
// Config: process-wide settings and counters shared by the match, the menu and the ad
// pacing. Reset() puts every member back to its start-of-run value; the application calls
// it once its engine exists, so the times it sets come from the engine's wall clock (the
// simulated one in headless runs). Tests call it between cases.

#include <map>
#include <string>

#include "common/enums.h"
#include "platform/core/date_time.h"
#include "platform/core/time.h"

namespace tb {

class Sprite;

class Config {
 public:
  static inline int lastMap = 0;
  static inline int lastBg = -1;
  static inline int lastMusic = -1;
  static inline std::string BannerPlace;  // empty: no banner placement yet
  static inline int playedMatchInSession = 0;
  static inline SkinColor oldColor = SkinColor::None;
  static inline bool OpenAdFirstShow = true;
  static inline DateTime OpenAdStart{};
  static inline bool ShowingIntersAd = false;
  static inline bool ShowingRewardedAd = false;
  // Bot name pool; key and value are both the name.
  static inline std::map<std::string, std::string> CharNames;
  static inline bool PauseGame = false;
  // Flag pictures by flag name ("TeamLogo-Backgrounds-01_usa").
  static inline std::map<std::string, const Sprite*> NameFlagSprirePair;
  static inline int WinContinuos = 0;
  static inline int LooseContinuos = 0;
  static inline bool PauseBySkill = false;
  static inline int nMatchToGetChest = 10;
  static inline int winChestPoint = 1;
  static inline DateTime showIntersAdLastime{};
  static inline int totalSuccess = 0;

  // Staggered first skill times for bots: 2, 7, 12, 17, 2, 7, ...
  static int GetFakeTimeSkill();
  // 5, 9, 13, 5, 9, ...
  static int GetFakeTimeSkillInGame();

  // Back to the start-of-run values; showIntersAdLastime becomes the clock's now minus 100
  // seconds. The default is the current engine's clock (the system clock when none runs).
  static void Reset(const WallClock& clock = Time::Clock());

  // The two skill-stagger counters as they stand, and setting them (a replay starts its
  // match from the recorded ones).
  static void GetFakeTimeSkillCounters(int& skill, int& inGame) {
    skill = fakeTimeSkillCounter_;
    inGame = fakeTimeSkillInGameCounter_;
  }
  static void SetFakeTimeSkillCounters(int skill, int inGame) {
    fakeTimeSkillCounter_ = skill;
    fakeTimeSkillInGameCounter_ = inGame;
  }

 private:
  static inline int fakeTimeSkillCounter_ = 0;
  static inline int fakeTimeSkillInGameCounter_ = 0;
};

}  // namespace tb
