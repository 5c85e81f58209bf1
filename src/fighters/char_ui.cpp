#include "fighters/char_ui.h"

#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace tb {

void CharUI::ShowHpSlider(int hp, int currentHp) {
  if (!hpSlider) return;
  hpSlider->minValue = 0;
  hpSlider->maxValue = static_cast<float>(hp);
  hpSlider->SetValueWithoutNotify(static_cast<float>(currentHp));
}

void CharUI::ShowNameFlag(std::string_view name, const Sprite* flag) {
  if (nameTxt) nameTxt->SetText(name);
  if (flag && flagImg) flagImg->sprite = flag;
}

}  // namespace tb
