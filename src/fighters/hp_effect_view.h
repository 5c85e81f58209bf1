#pragma once
// HpEffectView: the floating number of a health change. Pooled; Show rises and fades the
// number, then hands the object back to the pool.

#include "platform/core/component.h"

namespace tb {

class Text;

class HpEffectView final : public Component {
 public:
  Text* hpText = nullptr;

  // "-5" for a loss, "+3" for a gain, "0" for none.
  void Show(int dt);
};

}  // namespace tb
