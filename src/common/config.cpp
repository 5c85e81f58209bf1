/*
 * Serves bot skill delays from two short repeating tables and restores the shared settings,
 * rewinding both table counters so that each run begins with the same sequence.
 */
#include "common/config.h"

namespace tb {

int Config::GetFakeTimeSkill() {
  static constexpr int kTimes[] = {17, 2, 7, 12};  // by counter value modulo 4
  // Raised before the lookup, so after Reset the first call reads index 1 (2 seconds) and index 0
  // (17) comes fourth.
  ++fakeTimeSkillCounter_;
  return kTimes[fakeTimeSkillCounter_ % 4];
}

int Config::GetFakeTimeSkillInGame() {
  static constexpr int kTimes[] = {13, 5, 9};  // by counter value modulo 3
  ++fakeTimeSkillInGameCounter_;
  return kTimes[fakeTimeSkillInGameCounter_ % 3];
}

void Config::Reset(const WallClock& clock) {
  lastMap = 0;
  lastBg = -1;
  lastMusic = -1;
  BannerPlace.clear();
  playedMatchInSession = 0;
  oldColor = SkinColor::None;
  OpenAdFirstShow = true;
  OpenAdStart = DateTime();
  ShowingIntersAd = false;
  ShowingRewardedAd = false;
  CharNames.clear();
  PauseGame = false;
  NameFlagSprirePair.clear();
  WinContinuos = 0;
  LooseContinuos = 0;
  PauseBySkill = false;
  nMatchToGetChest = 10;
  winChestPoint = 1;
  showIntersAdLastime = clock.Now().AddSeconds(-100);
  totalSuccess = 0;
  fakeTimeSkillCounter_ = 0;
  fakeTimeSkillInGameCounter_ = 0;
}

}  // namespace tb
