#include "screens/coin_view.h"

#include <algorithm>
#include <climits>

#include "common/event_dispatcher.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/text.h"
#include "progression/my_util.h"
#include "progression/string_define.h"

namespace tb {

bool CoinView::AddCoin(int coin) {
  const long long balance = PlayerPrefs::GetInt(StringDefine::COIN, 0);
  if (coin < 0 && balance < -static_cast<long long>(coin)) return false;
  const long long sum = std::clamp<long long>(balance + coin, INT_MIN, INT_MAX);
  PlayerPrefs::SetInt(StringDefine::COIN, static_cast<int>(sum));
  if (EventDispatcher::Instance) EventDispatcher::Instance->PostEvent(EventID::CoinChange, EventDispatcher::Instance);
  return true;
}

void CoinView::OnEnable() {
  target_ = from_ = PlayerPrefs::GetInt(StringDefine::COIN, 0);
  rollElapsed_ = kRollSeconds;
  Write(target_);
  EventDispatcherExtension::RegisterListener(*this, EventID::CoinChange,
                                             EventHandler::Bind(this, &CoinView::CoinChangeEvent));
}

void CoinView::OnDisable() {
  EventDispatcherExtension::RemoveListener(*this, EventID::CoinChange,
                                           EventHandler::Bind(this, &CoinView::CoinChangeEvent));
  pulse_ = {};
  if (amountTxt) amountTxt->transform().SetLocalScale({1, 1, 1});
}

void CoinView::CoinChangeEvent(Component*, const std::any&) {
  // The roll starts from what the player sees, so a second change mid-roll does not jump.
  from_ = shown_;
  target_ = PlayerPrefs::GetInt(StringDefine::COIN, 0);
  rollElapsed_ = 0;
  if (pulse_) StopRoutine(pulse_);
  pulse_ = StartRoutine(Pulse());
}

void CoinView::Update() {
  if (rollElapsed_ >= kRollSeconds) return;
  rollElapsed_ = std::min(kRollSeconds, rollElapsed_ + Time::DeltaTime());
  const float t = rollElapsed_ / kRollSeconds;
  const float eased = 1 - (1 - t) * (1 - t);
  Write(rollElapsed_ >= kRollSeconds ? target_ : from_ + static_cast<long long>((target_ - from_) * eased));
}

Routine CoinView::Pulse() {
  Transform* scaled = amountTxt ? &amountTxt->transform() : nullptr;
  for (int beat = 0; beat < kBeats; ++beat) {
    float t = 0;
    while (t < 2 * kBeatHalfSeconds) {
      co_await NextFrame();
      t += Time::DeltaTime();
      const float half = std::min(t, 2 * kBeatHalfSeconds);
      const float k = half <= kBeatHalfSeconds ? half / kBeatHalfSeconds : 2 - half / kBeatHalfSeconds;
      const float s = 1 + (kBeatScale - 1) * k;
      if (scaled) scaled->SetLocalScale({s, s, 1});
    }
    if (scaled) scaled->SetLocalScale({1, 1, 1});
  }
  pulse_ = {};
}

void CoinView::Write(long long value) {
  shown_ = value;
  if (amountTxt) amountTxt->SetText(MyUtil::FormatMoney(static_cast<int>(value)));
}

}  // namespace tb
