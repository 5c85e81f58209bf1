#pragma once
// CoinView: a coin counter. It shows the saved balance and, at every CoinChange, rolls the
// number to the new balance and pulses (two beats of 1 -> 1.5 -> 1, 0.25 s each way). The
// saved balance is the only truth; the counter keeps none of its own.
//
// CoinView::AddCoin is the one way the screens change the balance with a check: a spend
// larger than the balance changes nothing and returns false.


#include "common/event_dispatcher.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace tb {

class Text;

class CoinView final : public Component {
 public:
  static constexpr float kBeatHalfSeconds = 0.25f;
  static constexpr float kBeatScale = 1.5f;
  static constexpr int kBeats = 2;
  static constexpr float kRollSeconds = 0.5f;

  Text* amountTxt = nullptr;

  // Changes the saved balance by `coin` and posts CoinChange; false (and nothing changed,
  // nothing posted) when a spend is larger than the balance. A sum past the largest int
  // stops there.
  static bool AddCoin(int coin);

  bool pulsing() const { return static_cast<bool>(pulse_); }

  void CoinChangeEvent();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  EventListeners events_;
  Routine Pulse();
  void Write(long long value);

  RoutineHandle pulse_;
  long long shown_ = 0;   // the number on screen
  long long from_ = 0;    // where the roll started
  long long target_ = 0;  // the balance it rolls to
  float rollElapsed_ = kRollSeconds;
};

}  // namespace tb
