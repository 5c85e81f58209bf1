#pragma once
// CharUI: the plate above a fighter with its name, flag and health bar.

#include <string_view>

#include "platform/core/component.h"

namespace tb {

class Slider;
class Text;
class Image;
class Sprite;

class CharUI final : public Component {
 public:
  Slider* hpSlider = nullptr;
  Text* nameTxt = nullptr;
  Image* flagImg = nullptr;

  void ShowHpSlider(int hp, int currentHp);
  // The flag picture changes only when a flag is given.
  void ShowNameFlag(std::string_view name, const Sprite* flag);
};

}  // namespace tb
