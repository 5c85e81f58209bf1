#pragma once
// An advertisement network for the screens' tests: it takes every rewarded request (unless
// told not to), counts them and ends each the way the test says.

#include <string>
#include <utility>

#include "services/ad_base.h"

namespace tb::test {

class ScriptedNetwork final : public AdBase {
 public:
  bool accepts = true;
  int shown = 0;
  std::string lastKey;
  bool ShowRewardedAd(Callback callback, const std::string& keyEvent, int lvl) override {
    if (!accepts) return false;
    ShowRewardedAdBase(std::move(callback), keyEvent, lvl);
    ++shown;
    lastKey = keyEvent;
    return true;
  }
  bool IsLoadedIntersAd(const std::string&, bool, int) override { return false; }
  void Earn() { OnUserEarnedReward(); }
  void Skip() { OnRewardedEndedWithoutReward(); }
};

}  // namespace tb::test
