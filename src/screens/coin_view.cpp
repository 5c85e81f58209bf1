/*
 * Rolls a displayed number towards the saved balance and keeps the two in step through an event.
 * AddCoin writes the purse, which posts CoinChange; an enabled counter answers by restarting both
 * its roll and its pulse. Update then moves the number while Pulse scales the label, side by side.
 * Write sets shown_ together with the text, so a later roll can start from it.
 */
#include "screens/coin_view.h"

#include <algorithm>
#include <climits>

#include "common/event_dispatcher.h"
#include "common/saturating.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/text.h"
#include "progression/my_util.h"
#include "progression/player_data.h"

namespace tb {

bool CoinView::AddCoin(int coin) {
  PlayerData& purse = PlayerData::instance();
  const int balance = purse.Coin();
  // Widened before the sign flips, because the smallest int has no positive int counterpart. With
  // 100 in the purse, -150 is refused and -100 goes through.
  if (coin < 0 && balance < -static_cast<long long>(coin)) return false;
  purse.SetCoin(SaturatingAdd(balance, coin, 0));  // posts CoinChange
  return true;
}

void CoinView::OnEnable() {
  target_ = from_ = PlayerData::instance().Coin();
  // Marks the roll as finished, so enabling shows the balance at once.
  rollElapsed_ = kRollSeconds;
  Write(target_);
  events_.Listen<EventID::CoinChange>(this, &CoinView::CoinChangeEvent);
}

void CoinView::OnDisable() {
  events_.RemoveAll();
  pulse_ = {};
  if (amountTxt) amountTxt->transform().SetLocalScale({1, 1, 1});
}

void CoinView::CoinChangeEvent() {
  // The roll starts from what the player sees, so a second change mid-roll does not jump.
  from_ = shown_;
  target_ = PlayerData::instance().Coin();
  rollElapsed_ = 0;
  if (pulse_) StopRoutine(pulse_);
  pulse_ = StartRoutine(Pulse());
}

void CoinView::Update() {
  if (rollElapsed_ >= kRollSeconds) return;
  rollElapsed_ = std::min(kRollSeconds, rollElapsed_ + Time::DeltaTime());
  const float t = rollElapsed_ / kRollSeconds;
  // Eases out: halfway through, 0.75 of the way is covered, so 100 to 200 shows 175. The last
  // frame writes target_ itself, without float rounding.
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
      // Up, then down: 0.125 s and 0.375 s both give k = 0.5, a scale of 1.25.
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
