#include "fighters/hp_effect_view.h"

#include <string>

#include "common/object_pool.h"
#include "platform/core/engine.h"
#include "platform/tween/tween.h"
#include "platform/ui/text.h"

namespace tb {

void HpEffectView::Show(int dt) {
  if (!hpText) return;
  hpText->SetText(dt <= 0 ? std::to_string(dt) : "+" + std::to_string(dt));
  hpText->color = dt > 0 ? Color::FromRgb(0x6BE675) : Color::FromRgb(0xFF5A4E);
  Transform& t = hpText->transform();
  t.SetLocalPosition({0, 0, 0});
  hpText->SetAlpha(1);
  Tweens::Kill(gameObject());
  Ref<GameObject> self(gameObject());
  Sequence s = Tweens::CreateSequence();
  s.Append(Tweens::MoveLocal(t, {0, 60, 0}, 0.3f))
      .Append(Tweens::Fade(*hpText, 0.2f, 0.2f))
      .OnComplete([self] {
        if (GameObject* o = self.Get(); o && ObjectPool::Instance) ObjectPool::Instance->ReleaseObject(*o);
      })
      .SetTarget(gameObject());
}

}  // namespace tb
