#pragma once
// HpEffectView: the floating number of a health change. Pooled; Show rises and fades the
// number, then hands the object back to the pool. A number starts just above the fighter's
// plate; numbers that show at the same time near one spot take different places side by side
// instead of printing over each other.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tb {

class Text;

class HpEffectView final : public Component {
 public:
  // Above the plate's anchor: clear of the plate's name line.
  static constexpr float kAbovePlate = 0.95f;
  // Neighbouring numbers within this distance take another place.
  static constexpr float kNear = 1.2f;

  Text* hpText = nullptr;

  // "-5" for a loss, "+3" for a gain, "0" for none. The object stands where the pool put it
  // (the fighter's plate anchor) and moves to its own place above it.
  void Show(int dt);
  int place() const { return place_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  Vector3 origin_{};  // where the pool put it
  int place_ = -1;    // -1: not showing
};

}  // namespace tb
