#pragma once
// OfferRewarded: a screen's offer of a rewarded advertisement. The ad facade lives for the
// whole run and may answer after the screen is gone (the scene was reloaded meanwhile), so
// the callbacks hold handles, never the screen itself: `earned` runs only when the ad paid
// and the screen is still there, and an ad that cannot be shown says so on the screen's
// toast ("No video right now").

#include <functional>
#include <string>
#include <utility>

#include "platform/core/object.h"
#include "screens/toast.h"
#include "services/ads_manager.h"

namespace tb {

inline constexpr const char* kNoVideoText = "No video right now, try again in a moment";

template <class Screen>
void OfferRewarded(Screen& screen, Toast* toast, const std::string& keyEvent, std::function<void(Screen&)> earned) {
  Ref<Screen> self(screen);
  Ref<Toast> note(toast);
  auto failed = [note] {
    if (Toast* t = note.Get()) t->Show(kNoVideoText);
  };
  AdsManager* ads = AdsManager::instance;
  if (!ads) {
    failed();
    return;
  }
  ads->ShowRewardedAd(
      [self, earned = std::move(earned)] {
        if (Screen* s = self.Get()) earned(*s);
      },
      failed, keyEvent, 0);
}

}  // namespace tb
