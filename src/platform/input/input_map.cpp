#include "platform/input/input_map.h"

namespace tb {

InputMap InputMap::Default() {
  using K = KeyCode;
  using G = GamepadButton;
  InputMap m;
  m.axes.push_back({"Horizontal", {K::A, K::LeftArrow}, {K::D, K::RightArrow}, GamepadAxis::LeftX, G::DpadLeft,
                    G::DpadRight, 0.3f});
  m.axes.push_back({"Vertical", {K::S, K::DownArrow}, {K::W, K::UpArrow}, GamepadAxis::LeftY, G::DpadDown,
                    G::DpadUp, 0.3f});
  m.buttons.push_back({"Jump", {K::Space, K::W, K::UpArrow}, {G::South}});
  m.buttons.push_back({"Attack", {K::J}, {G::West}});
  m.buttons.push_back({"Throw", {K::K}, {G::North}});
  m.buttons.push_back({"Skill1", {K::Alpha1}, {G::LeftShoulder}});
  m.buttons.push_back({"Skill2", {K::Alpha2}, {G::RightShoulder}});
  m.buttons.push_back({"Submit", {K::Return}, {G::South}});
  m.buttons.push_back({"Cancel", {K::Escape}, {G::East}});
  m.buttons.push_back({"Pause", {K::Escape}, {G::Start}});
  // Moving the focus over a screen's widgets.
  m.buttons.push_back({"UiNext", {K::Tab}, {}});
  m.buttons.push_back({"UiLeft", {K::LeftArrow, K::A}, {G::DpadLeft}});
  m.buttons.push_back({"UiRight", {K::RightArrow, K::D}, {G::DpadRight}});
  m.buttons.push_back({"UiUp", {K::UpArrow, K::W}, {G::DpadUp}});
  m.buttons.push_back({"UiDown", {K::DownArrow, K::S}, {G::DpadDown}});
  return m;
}

int InputMap::FindAxis(std::string_view name) const {
  for (size_t i = 0; i < axes.size(); ++i)
    if (axes[i].name == name) return static_cast<int>(i);
  return -1;
}

int InputMap::FindButton(std::string_view name) const {
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace tb
